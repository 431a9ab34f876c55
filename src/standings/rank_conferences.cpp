#include "standings/rank_conferences.h"

#include "standings/group_placement.h"
#include "standings/pick_first.h"
#include "standings/record_order.h"
#include "standings/sort_teams.h"

namespace gridstat {
namespace {

// Division winners hold the first places of a conference, one per division.
constexpr int kDivisionsPerConference = kDivisions / kConferences;

struct ConferenceRanking {
  const SeasonData& season;
  const League& league;
  const std::array<int, kTeams>& division_ranks;
  int seeds;
  int depth;
  RandomSource& random;
  RankResult& result;

  // One team per division of the group: the one no division rival of the
  // group outranks, in group order.
  TeamSet best_of_each_division(const TeamSet& group) const {
    TeamSet reduced;
    for (int t : group) {
      bool outranked = false;
      for (int u : group) {
        outranked = outranked || (league.team_division[u] == league.team_division[t] &&
                                  division_ranks[u] < division_ranks[t]);
      }
      if (!outranked) reduced.add(t);
    }
    return reduced;
  }

  void break_tie(TeamSet group, int first) {
    int place = first;
    while (!one_division(group, league)) {
      const TeamSet reduced = best_of_each_division(group);
      const Pick pick = pick_first(season, reduced, TieProcedure::kWildCard, depth, random);
      result.rank[pick.team] = place++;
      result.label[pick.team] = pick.label;
      group.erase(pick.team);
      if (group.size() == 1) {
        result.rank[group[0]] = place;
        return;
      }
    }
    sort_teams(group, [&](int a, int b) { return division_ranks[a] < division_ranks[b]; });
    place_in_order(group, place, kDivisionOrderLabel, result);
  }

  // Ranks one sorted list whose places start after `offset`.
  void rank_list(TeamSet& list, int offset) {
    sort_teams(list, [&](int a, int b) { return record_before(season, a, b); });
    for_each_tie_group(
        list, [&](int a, int b) { return records_equal(season, a, b); },
        [&](int p, const TeamSet& group) {
          const int first = p + offset + 1;
          if (first > seeds) return;
          if (group.size() == 1) {
            result.rank[group[0]] = first;
          } else if (depth < 1) {
            place_in_random_order(group, first, random, result);
          } else {
            break_tie(group, first);
          }
        });
  }
};

}  // namespace

RankResult rank_conferences(const SeasonData& season, const League& league,
                            const std::array<int, kTeams>& division_ranks, int seeds, int depth,
                            RandomSource& random) {
  RankResult result;
  ConferenceRanking ranking{season, league, division_ranks, seeds, depth, random, result};
  for (int c = 0; c < kConferences; ++c) {
    TeamSet winners;
    TeamSet others;
    for (int t = 0; t < kTeams; ++t) {
      if (league.team_conference[t] != c || season.games[t] == 0) continue;
      (division_ranks[t] == 1 ? winners : others).add(t);
    }
    // The others' places start at 5 however many division winners have games.
    ranking.rank_list(winners, 0);
    ranking.rank_list(others, kDivisionsPerConference);
  }
  return result;
}

}  // namespace gridstat
