#pragma once

#include <array>

#include "season/league.h"
#include "season/season_data.h"
#include "season/team_set.h"
#include "standings/rank_result.h"
#include "standings/standings_driver.h"

namespace gridstat {

// A team's row of the standings before its percentages are worked out: the
// counts every percentage is a quotient of, the points and the ranks. A
// table can travel as lines and be turned into rows where it is needed,
// with the same percentages to the bit.
struct TeamLine {
  int team = 0;
  int games = 0;
  int true_wins = 0;
  int losses = 0;
  int ties = 0;
  int half_wins = 0;
  int division_games = 0;
  int division_half_wins = 0;
  int conference_games = 0;
  int conference_half_wins = 0;
  int victory_half_wins = 0;
  int victory_games = 0;
  int schedule_half_wins = 0;
  int schedule_games = 0;
  int div_rank = kMissing;
  int div_label = kMissing;
  int conf_rank = kMissing;
  int conf_label = kMissing;
  int exit = 0;
  int draft_rank = kMissing;
  int draft_label = kMissing;
  double points_for = 0;
  double points_against = 0;
};

// The ranks of one season, as far as they were computed.
struct SeasonRanks {
  RankResult division;
  RankResult conference;
  RankResult draft;
};

// The teams with games in table order: by division, then division rank, and
// by team id where no ranks were computed (within a season either every team
// has a division rank or none has).
TeamSet table_order(const SeasonData& season, const League& league,
                    const std::array<int, kTeams>& division_rank);

// Team t's line; a conference rank after place seed_limit is left out.
TeamLine team_line(const SeasonData& season, int t, const SeasonRanks& ranks, int seed_limit);

// The row of season `sim` that a line stands for.
StandingsRow standings_row(int sim, const TeamLine& line);

}  // namespace gridstat
