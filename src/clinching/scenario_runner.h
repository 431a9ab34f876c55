#pragma once

#include <array>
#include <functional>
#include <span>
#include <vector>

#include "clinching/answer.h"
#include "clinching/season.h"
#include "season/games_input.h"
#include "season/league.h"
#include "season/scripted_tosses.h"
#include "season/season_data.h"
#include "standings/tiebreak.h"

namespace gridstat {

// Whether team reached the goal in one ranking of a finished season.
bool goal_reached(Goal goal, int team, const RankResult& division, const RankResult& conference,
                  int seeds);

// Plays one completion of a season's open games and ranks it exactly as the
// standings engine does, once for every way its coin tosses can fall.
class ScenarioRunner {
 public:
  // Receives each ranking and whether it drew a coin toss; true stops the run.
  using Callback = std::function<bool(const RankResult&, const RankResult&, bool)>;

  static constexpr int kStopped = 0;    // the callback returned true
  static constexpr int kAllRanked = 1;  // every coin-toss branch was ranked
  static constexpr int kLimited = 2;    // the limit was reached with branches left

  ScenarioRunner(std::span<const Game> played, std::span<const Game> open, const League& league,
                 int seeds);
  ScenarioRunner(PlayedAggregates played, std::span<const Game> open, const League& league,
                 int seeds);

  // The completion must decide every open game (no kFree entry).
  int run(const Completion& completion, int limit, const Callback& callback);

 private:
  // Pushes every alternative of each toss made past the script's end.
  void push_branches(const ScriptedTosses& tosses);

  PlayedAggregates played_;  // summed once: each completion adds only the open games
  std::vector<Game> open_;   // the open games, with the completion's results
  const League* league_;
  int seeds_;
  SeasonData data_;
  // The coin-toss scripts still to rank, end to end, and where each ends:
  // kept from run to run so that a completion allocates nothing.
  std::vector<int> scripts_;
  std::vector<std::size_t> script_ends_;
  std::vector<int> script_;  // the script being ranked
};

// Per goal, team and direction, what a season without open games gives: the
// rankings of all its coin-toss branches decide every answer.
struct SeasonOver {
  bool complete = false;  // every branch was examined
  // [goal][team][0] reach answer, [1] miss answer
  std::array<std::array<std::array<Answer, 2>, kTeams>, kGoals> answers{};

  void build(const clinching::Season& season, ScenarioRunner& runner);
};

}  // namespace gridstat
