#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <vector>

#include "season/games_input.h"
#include "season/league.h"
#include "season/random_source.h"

namespace gridstat {

struct StandingsOptions {
  int ranking = 0;                     // 0 none, 1 divisions, 2 also conferences, 3 also the draft
  int seeds = 0;                       // conference places reported; ranking 3 ranks all 16
  int depth = 0;                       // tie-breaking depth, 0 settles every tie at random
  std::span<const int> season_status;  // per season, nonzero once its regular season is done
};

// One row per team with games per season, column by column.
struct StandingsRows {
  std::vector<int> sim;
  std::vector<int> team;
  std::vector<int> games;
  std::vector<int> true_wins;
  std::vector<int> losses;
  std::vector<int> ties;
  std::vector<double> wins;  // ties count half a win
  std::vector<double> pf;
  std::vector<double> pa;
  std::vector<double> win_pct;
  std::vector<double> div_pct;
  std::vector<double> conf_pct;
  std::vector<double> sov;
  std::vector<double> sos;
  std::vector<int> div_rank;
  std::vector<int> div_label;
  std::vector<int> conf_rank;
  std::vector<int> conf_label;
  std::vector<int> exit;
  std::vector<int> draft_rank;
  std::vector<int> draft_label;

  void reserve(std::size_t n);
};

// Records, ranks and labels of every team of every season, ranked as far as
// options.ranking asks; a season in which some team has no game is not
// ranked. Rows come season by season, ordered by division and division rank
// (team id when unranked). check_interrupt runs every 1000 seasons.
StandingsRows compute_standings(const GamesInput& games, const League& league,
                                const StandingsOptions& options, RandomSource& random,
                                const std::function<void()>& check_interrupt);

}  // namespace gridstat
