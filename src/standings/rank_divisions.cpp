/*
 * Groups the teams with games by division, sorts each group by record and places it run by run,
 * with break_division_tie as the callback for runs that need the procedure. Divisions are handled
 * in index order and draw on one random source, so changing that order can change which tie gets
 * which draw.
 */
#include "standings/rank_divisions.h"

#include "standings/group_placement.h"
#include "standings/pick_first.h"
#include "standings/record_order.h"
#include "standings/sort_teams.h"

namespace gridstat {
namespace {

// Places one team at a time, each pick starting the procedure afresh with the
// teams left; the last team shares the label of the pick that left it alone.
void break_division_tie(const SeasonData& season, TeamSet group, int first, int depth,
                        RandomSource& random, RankResult& result) {
  // The group must not be empty, since group[0] is read after the loop. Three teams tied from
  // place 2 get 2 and 3 by picks, and the last one gets 4.
  int place = first;
  int label = kMissing;
  while (group.size() > 1) {
    const Pick pick = pick_first(season, group, TieProcedure::kDivision, depth, random);
    result.rank[pick.team] = place++;
    result.label[pick.team] = label = pick.label;
    group.erase(pick.team);
  }
  result.rank[group[0]] = place;
  result.label[group[0]] = label;
}

}  // namespace

RankResult rank_divisions(const SeasonData& season, const League& league, int depth,
                          RandomSource& random) {
  RankResult result;
  const auto records = record_values(season);
  std::array<TeamSet, kDivisions> divisions;
  for (int t = 0; t < kTeams; ++t) {
    const int d = league.team_division[t];
    // The unsigned cast also rejects negative divisions, which would index outside the array.
    if (season.games[t] > 0 && static_cast<unsigned>(d) < kDivisions) divisions[d].add(t);
  }
  for (TeamSet& teams : divisions) {
    sort_teams(teams, [&](int a, int b) { return better(records[a], records[b]); });
    for_each_tie_group(
        teams, [&](int a, int b) { return records[a] == records[b]; },
        [&](int p, std::span<const int> run) {
          place_run(run, p + 1, depth, random, result, [&](TeamSet group, int first) {
            break_division_tie(season, group, first, depth, random, result);
          });
        });
  }
  return result;
}

}  // namespace gridstat
