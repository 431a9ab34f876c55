#pragma once

#include <array>
#include <cstdint>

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
  std::int64_t victory_half_wins = 0;
  std::int64_t victory_games = 0;
  std::int64_t schedule_half_wins = 0;
  std::int64_t schedule_games = 0;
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

// Half-wins over twice the games, 0 without games: the percentages of a
// row. Counts of records fit an int, strengths of victory and schedule need
// 64 bits; both convert to double exactly below 2^53.
inline double percentage(std::int64_t half_wins, std::int64_t games) {
  return games > 0 ? static_cast<double>(half_wins) * 0.5 / static_cast<double>(games) : 0.0;
}

// The row of season `sim` that a line stands for.
inline StandingsRow standings_row(int sim, const TeamLine& l) {
  return {.sim = sim,
          .team = l.team,
          .games = l.games,
          .wins = l.half_wins * 0.5,
          .true_wins = l.true_wins,
          .losses = l.losses,
          .ties = l.ties,
          .pf = l.points_for,
          .pa = l.points_against,
          .win_pct = percentage(l.half_wins, l.games),
          .div_pct = percentage(l.division_half_wins, l.division_games),
          .conf_pct = percentage(l.conference_half_wins, l.conference_games),
          .sov = percentage(l.victory_half_wins, l.victory_games),
          .sos = percentage(l.schedule_half_wins, l.schedule_games),
          .div_rank = l.div_rank,
          .div_label = l.div_label,
          .conf_rank = l.conf_rank,
          .conf_label = l.conf_label,
          .exit = l.exit,
          .draft_rank = l.draft_rank,
          .draft_label = l.draft_label};
}

}  // namespace gridstat
