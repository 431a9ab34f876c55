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
  for (int d = 0; d < kDivisions; ++d) {
    TeamSet teams;
    for (int t = 0; t < kTeams; ++t) {
      if (league.team_division[t] == d && season.games[t] > 0) teams.add(t);
    }
    sort_teams(teams, [&](int a, int b) { return record_before(season, a, b); });
    for_each_tie_group(
        teams, [&](int a, int b) { return records_equal(season, a, b); },
        [&](int p, const TeamSet& group) {
          if (group.size() == 1) {
            result.rank[group[0]] = p + 1;
          } else if (depth < 1) {
            place_in_random_order(group, p + 1, random, result);
          } else {
            break_division_tie(season, group, p + 1, depth, random, result);
          }
        });
  }
  return result;
}

}  // namespace gridstat
