/*
 * Splits the teams with games into division winners and others per conference, sorts each list by
 * record and hands its runs of equal records to the placement helpers, which write into one shared
 * RankResult. Division ranks must be final before the call: they decide who is a winner, who
 * stands for a division in a tie and the order within a single division. The conferences share one
 * random source, so the loop order affects which tie gets which draw.
 */
#include "standings/rank_conferences.h"

#include "standings/group_placement.h"
#include "standings/pick_first.h"
#include "standings/record_order.h"
#include "standings/sort_teams.h"

namespace gridstat {
namespace {

// Division winners hold the first places of a conference, one per division.
constexpr int kDivisionsPerConference = kDivisions / kConferences;

// Holds references to the caller's arguments, so it must not outlive them. The aggregate
// initialization leaves out `records`, which is then computed once from `season`, declared before
// it.
struct ConferenceRanking {
  const SeasonData& season;
  const League& league;
  const std::array<int, kTeams>& division_ranks;
  int seeds;
  int depth;
  RandomSource& random;
  RankResult& result;
  std::array<TieValue, kTeams> records = record_values(season);

  // One team per division of the group: the one no division rival of the
  // group outranks, in group order.
  TeamSet best_of_each_division(const TeamSet& group) const {
    TeamSet reduced;
    for (int t : group) {
      // With division ranks 2 and 3 from one division and 2 from another, the rank 3 team drops
      // out.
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
    // Each pass reduces the group as it stands, so after a placement the next team of that
    // division can step in.
    while (!one_division(group, league)) {
      const TeamSet reduced = best_of_each_division(group);
      const Pick pick = pick_first(season, reduced, TieProcedure::kWildCard, depth, random);
      if (place_pick(pick, group, place, result)) return;
    }
    sort_teams(group, [&](int a, int b) { return division_ranks[a] < division_ranks[b]; });
    place_in_order(group, place, kDivisionOrderLabel, result);
  }

  // Ranks one sorted list whose places start after `offset`.
  void rank_list(TeamSet& list, int offset) {
    sort_teams(list, [&](int a, int b) { return better(records[a], records[b]); });
    for_each_tie_group(
        list, [&](int a, int b) { return records[a] == records[b]; },
        [&](int p, std::span<const int> run) {
          // p counts from 0 within the list: the third of the others has p = 2 and takes place 2 +
          // 4 + 1 = 7.
          const int first = p + offset + 1;
          // Only the start of a run is tested, so a run that starts at the last seed is still
          // placed whole.
          if (first > seeds) return;
          place_run(run, first, depth, random, result,
                    [&](TeamSet group, int place) { break_tie(group, place); });
        });
  }
};

}  // namespace

RankResult rank_conferences(const SeasonData& season, const League& league,
                            const std::array<int, kTeams>& division_ranks, int seeds, int depth,
                            RandomSource& random) {
  RankResult result;
  ConferenceRanking ranking{season, league, division_ranks, seeds, depth, random, result};
  std::array<TeamSet, kConferences> winners;
  std::array<TeamSet, kConferences> others;
  for (int t = 0; t < kTeams; ++t) {
    const int c = league.team_conference[t];
    // The cast turns a negative conference into a huge number, so one comparison rejects both ends
    // of the range.
    if (season.games[t] == 0 || static_cast<unsigned>(c) >= kConferences) continue;
    (division_ranks[t] == 1 ? winners : others)[c].add(t);
  }
  // The others' places start at 5 however many division winners have games.
  for (int c = 0; c < kConferences; ++c) {
    // Separate lists keep a division winner ahead of a non-winner with a better record.
    ranking.rank_list(winners[c], 0);
    ranking.rank_list(others[c], kDivisionsPerConference);
  }
  return result;
}

}  // namespace gridstat
