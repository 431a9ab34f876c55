/*
 * Selects and orders the teams of one season's table, then gathers each team's totals, ranks and
 * labels into a TeamLine.
 */
#include "standings/team_line.h"

#include "standings/sort_teams.h"

namespace gridstat {

TeamSet table_order(const SeasonData& season, const League& league,
                    const std::array<int, kTeams>& division_rank) {
  TeamSet listed;
  // Teams are added by ascending id and the sort is stable, so equal division ranks, including all
  // missing ones, leave a division in id order.
  for (int t = 0; t < kTeams; ++t) {
    if (season.games[t] > 0) listed.add(t);
  }
  sort_teams(listed, [&](int a, int b) {
    if (league.team_division[a] != league.team_division[b]) {
      return league.team_division[a] < league.team_division[b];
    }
    return division_rank[a] < division_rank[b];
  });
  return listed;
}

TeamLine team_line(const SeasonData& s, int t, const SeasonRanks& r, int seed_limit) {
  // A tie group that starts within the seeds may run past them.
  const int conf_rank = r.conference.rank[t];
  // The values are matched to fields by position, so their order must follow TeamLine; two swapped
  // ints would still compile. With a seed limit of 7, a conference rank of 8 becomes kMissing.
  return {t,
          s.games[t],
          s.wins[t],
          s.losses[t],
          s.ties[t],
          s.half_wins[t],
          s.division_games[t],
          s.division_half_wins[t],
          s.conference_games[t],
          s.conference_half_wins[t],
          s.victory_half_wins[t],
          s.victory_games[t],
          s.schedule_half_wins[t],
          s.schedule_games[t],
          r.division.rank[t],
          r.division.label[t],
          conf_rank > seed_limit ? kMissing : conf_rank,
          r.conference.label[t],
          s.exit[t],
          r.draft.rank[t],
          r.draft.label[t],
          s.points_for[t],
          s.points_against[t]};
}

}  // namespace gridstat
