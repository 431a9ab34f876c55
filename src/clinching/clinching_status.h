#pragma once

#include <array>
#include <functional>
#include <span>
#include <vector>

#include "clinching/answer.h"
#include "season/games_input.h"
#include "season/league.h"
#include "season/random_source.h"
#include "season/season_data.h"

namespace gridstat {

struct StatusOptions {
  std::array<bool, kGoals> goals{};  // per goal, whether its status is computed
  bool scenarios = false;            // record witness scenarios
  bool search = false;               // search answers the proofs left open
  bool self_check = false;           // replay proved answers on a completion
  int group_checks = 0;              // random completions per group-check leaf; 0 for none
  RandomSource* random = nullptr;    // needed when group_checks >= 1
  std::span<const int> seeds;        // playoff seeds per season
  unsigned teams = ~0u;              // the teams whose rows are computed
};

// Status codes of a goal.
inline constexpr int kClinched = 1;
inline constexpr int kStillOpen = 2;
inline constexpr int kEliminated = 3;
inline constexpr int kUndetermined = 4;

// One entry per team row, per scenario row or per open game of a scenario.
struct StatusRows {
  std::vector<int> sim;
  std::vector<int> team;
  std::vector<int> wins;
  std::vector<int> losses;
  std::vector<int> ties;
  std::vector<int> games_left;
  std::array<std::vector<int>, kGoals> status;  // kMissing where not requested
  std::vector<int> scenario_sim;
  std::vector<int> scenario_team;
  std::vector<int> scenario_goal;
  std::vector<int> scenario_proves;  // 1 reaches the goal, 2 misses it
  std::vector<int> scenario_coin_toss;
  std::vector<int> scenario_result;  // -1 away win, 0 tie, 1 home win
  int group_checks = 0;
  int group_checks_incomplete = 0;
};

// Clinching and elimination status of every team of every season, for the
// requested goals, over every completion of the open games.
StatusRows compute_clinching_status(const GamesInput& played, const GamesInput& open,
                                    const League& league, const StatusOptions& options,
                                    const std::function<void()>& interrupt);

// The same for one season whose played games the caller has summed once, so
// that many questions about one season need not sum them again: `played`
// holds those games, then the ones `sums` was extended with.
StatusRows season_clinching_status(const PlayedAggregates& sums, std::span<const Game> played,
                                   std::span<const Game> open, const League& league,
                                   const StatusOptions& options,
                                   const std::function<void()>& interrupt);

}  // namespace gridstat
