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

// One team's row of one season, its fields in the order of the table's
// columns.
struct StandingsRow {
  int sim;
  int team;
  int games;
  int true_wins;
  int losses;
  int ties;
  double wins;  // ties count half a win
  double pf;
  double pa;
  double win_pct;
  double div_pct;
  double conf_pct;
  double sov;
  double sos;
  int div_rank;
  int div_label;
  int conf_rank;
  int conf_label;
  int exit;
  int draft_rank;
  int draft_label;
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
  void append(const StandingsRow& row);
};

// Where the rows go as they are computed, so that a caller can write them
// straight into its own columns instead of receiving a second copy:
// `reserve` runs once, after the input has been validated, with room for
// every row the call can produce (32 per season); `append` runs once per
// season with that season's rows in table order (none for a season without
// games).
struct StandingsOutput {
  std::function<void(std::size_t)> reserve;
  std::function<void(std::span<const StandingsRow>)> append;
};

// Records, ranks and labels of every team of every season, ranked as far as
// options.ranking asks; a season in which some team has no game is not
// ranked. Rows come season by season, ordered by division and division rank
// (team id when unranked). check_interrupt runs every 1000 seasons. A ranking
// level or depth outside 0..3, seeds outside 0..16, statuses other than 0
// and 1, and conference ranks asked of a league whose divisions straddle the
// conferences throw EngineError.
void write_standings(const GamesInput& games, const League& league, const StandingsOptions& options,
                     RandomSource& random, const std::function<void()>& check_interrupt,
                     const StandingsOutput& output);

// The same rows collected into owned columns.
StandingsRows compute_standings(const GamesInput& games, const League& league,
                                const StandingsOptions& options, RandomSource& random,
                                const std::function<void()>& check_interrupt);

}  // namespace gridstat
