/*
 * Orders all teams with games into one draft list by exit, record and schedule strength, then
 * places each run of draft-equal teams. Ties lean on the finished division and conference ranks,
 * so both rankings must have run before. Since the draft favours the weaker team, the rank
 * comparisons here run opposite to those of the other rankings. break_tie keeps picking between
 * two conference representatives until the rest share a division or conference.
 */
#include "standings/rank_draft.h"

#include "season/engine_error.h"
#include "standings/group_placement.h"
#include "standings/pick_first.h"
#include "standings/record_order.h"
#include "standings/sort_teams.h"

namespace gridstat {
namespace {

struct DraftRanking {
  const SeasonData& season;
  const League& league;
  const std::array<int, kTeams>& division_ranks;
  const std::array<int, kTeams>& conference_ranks;
  const std::array<int, kTeams>& exit;
  int depth;
  RandomSource& random;
  RankResult& result;
  std::array<TieValue, kTeams> records = record_values(season);
  std::array<TieValue, kTeams> schedules = schedule_strengths(season);

  // Static because it runs as a default member initializer, while the object is still being built.
  static std::array<TieValue, kTeams> schedule_strengths(const SeasonData& season) {
    std::array<TieValue, kTeams> values;
    for (int t = 0; t < kTeams; ++t) {
      values[t] = share(season.schedule_half_wins[t], season.schedule_games[t]);
    }
    return values;
  }

  // Negative when a picks before b, 0 when they are draft-equal.
  int compare_order(int a, int b) const {
    if (exit[a] != exit[b]) return exit[a] < exit[b] ? -1 : 1;
    // The sign is passed on unchanged, so the lower value picks first, where the other rankings
    // put the better record in front.
    const int record = compare(records[a], records[b]);
    if (record != 0) return record;
    return compare(schedules[a], schedules[b]);
  }

  // The conference's team of the group with the worst conference rank, the
  // first in group order among equals.
  int representative(const TeamSet& group, int conference) const {
    int chosen = kMissing;
    for (int t : group) {
      if (league.team_conference[t] != conference) continue;
      // A larger rank number is worse: of conference ranks 9 and 14, the team at 14 is chosen. The
      // strict comparison keeps the earlier team among equals.
      if (chosen == kMissing || conference_ranks[t] > conference_ranks[chosen]) chosen = t;
    }
    return chosen;
  }

  void break_tie(TeamSet group, int first) {
    int place = first;
    for (;;) {
      // The division test must come before the conference test: teams of one division normally
      // share a conference too, and would then be ordered and labelled by conference.
      if (one_division(group, league)) {
        sort_teams(group, [&](int a, int b) { return division_ranks[a] > division_ranks[b]; });
        place_in_order(group, place, kDivisionOrderLabel, result);
        return;
      }
      if (one_conference(group, league)) {
        sort_teams(group, [&](int a, int b) { return conference_ranks[a] > conference_ranks[b]; });
        place_in_order(group, place, kConferenceOrderLabel, result);
        return;
      }
      // Conference 0's representative comes first, so a toss of 0 gives it
      // the earlier pick.
      TeamSet pair;
      // The group spans both conferences here. For a conference without a team, representative
      // would return kMissing, which is no team to compare.
      pair.add(representative(group, 0));
      pair.add(representative(group, 1));
      const Pick pick = pick_first(season, pair, TieProcedure::kInterconference, depth, random);
      if (place_pick(pick, group, place, result)) return;
    }
  }
};

}  // namespace

RankResult rank_draft(const SeasonData& season, const League& league,
                      const std::array<int, kTeams>& division_ranks,
                      const std::array<int, kTeams>& conference_ranks,
                      const std::array<int, kTeams>& exit, int depth, RandomSource& random) {
  TeamSet teams;
  for (int t = 0; t < kTeams; ++t) {
    if (season.games[t] == 0) continue;
    // break_tie reads these ranks as places, so a gap would distort the order. The conference
    // ranking must therefore have been run with enough seeds to cover every team.
    if (division_ranks[t] == kMissing || conference_ranks[t] == kMissing) {
      throw EngineError("Draft ranks need all division and conference ranks");
    }
    teams.add(t);
  }
  RankResult result;
  DraftRanking ranking{season, league, division_ranks, conference_ranks,
                       exit,   depth,  random,         result};
  // The sort and the grouping share compare_order, which puts draft-equal teams next to each
  // other, as for_each_tie_group needs.
  sort_teams(teams, [&](int a, int b) { return ranking.compare_order(a, b) < 0; });
  for_each_tie_group(
      teams, [&](int a, int b) { return ranking.compare_order(a, b) == 0; },
      [&](int p, std::span<const int> run) {
        place_run(run, p + 1, depth, random, result,
                  [&](TeamSet group, int first) { ranking.break_tie(group, first); });
      });
  return result;
}

}  // namespace gridstat
