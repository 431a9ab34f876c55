/*
 * Computes, for one tie-breaking step, a comparable value for each member of a tied group, where
 * higher is better. step_values dispatches on the step: head-to-head and common-opponent steps
 * depend on who is in the group, so their values go stale when it changes, while the other steps
 * read season totals of each team. Values are stored by position in the group, not by team id, and
 * entries past the group's size are not written.
 */
#include "standings/step_values.h"

#include <climits>
#include <cmath>

#include "season/engine_error.h"
#include "season/team_mask.h"
#include "standings/record_order.h"

namespace gridstat {
namespace {

// The bottom of the int range stays free, so that the interconference
// procedure can negate every value without overflow.
constexpr int kNanPoints = INT_MIN + 1;
constexpr int kMinusInfinitePoints = INT_MIN + 2;
constexpr int kPlusInfinitePoints = INT_MAX;
// The finite limits lie one inside the infinities, so a clamped total never equals an infinite
// one. A double holds these integers exactly.
constexpr double kLowestFinite = static_cast<double>(INT_MIN + 3);
constexpr double kHighestFinite = static_cast<double>(INT_MAX - 1);

// A team without conference games ranks below every team with one.
constexpr int kNoConferenceNetPoints = -1000000000;

using Values = std::array<TieValue, kTeams>;

// Sets bit t for team t, so teams 2 and 5 give 4 + 32 = 36. The shift needs 1u because team ids
// reach bit 31.
unsigned members_mask(const TeamSet& group) {
  unsigned mask = 0;
  for (int t : group) mask |= 1u << t;
  return mask;
}

// Teams outside the group that every member has played.
unsigned common_opponents(const SeasonData& season, const TeamSet& group) {
  const unsigned members = members_mask(group);
  // Starting from the non-members keeps the group itself out. If team 0 has met 1, 4 and 7 and
  // team 1 has met 0, 4 and 9, only 4 remains.
  unsigned common = ~members;
  for (int m : group) {
    unsigned met = 0;
    for (int j = 0; j < kTeams; ++j) met |= static_cast<unsigned>(season.games_vs[m][j] > 0) << j;
    common &= met;
  }
  return common;
}

void head_to_head(const SeasonData& season, const TeamSet& group, bool sweep, Values& values) {
  for (int i = 0; i < group.size(); ++i) {
    const int t = group[i];
    int half_wins = 0;
    int games = 0;
    bool met_all = true;
    for (int u : group) {
      if (u == t) continue;
      half_wins += season.half_wins_vs[t][u];
      games += season.games_vs[t][u];
      met_all = met_all && season.games_vs[t][u] > 0;
    }
    if (!sweep) {
      values[i] = share(half_wins, games);
    } else {
      // Two wins in two games give 4 == 2 * 2, a sweep; a win and a tie give 3 and the middle
      // value 1. Without met_all, a team that played nobody in the group would pass both tests
      // with 0 == 0.
      const bool won_all = met_all && half_wins == 2 * games;
      const bool won_none = met_all && half_wins == 0;
      values[i] = TieValue{won_all ? 2 : (won_none ? 0 : 1), 1, 0};
    }
  }
}

void common_games(const SeasonData& season, const TeamSet& group, unsigned common, Values& values) {
  for (int i = 0; i < group.size(); ++i) {
    const int t = group[i];
    // Games are pooled over the opponents, so one met twice weighs twice.
    int half_wins = 0;
    int games = 0;
    for_each_team(common, [&](int j) {
      half_wins += season.half_wins_vs[t][j];
      games += season.games_vs[t][j];
    });
    values[i] = share(half_wins, games);
  }
}

void common_net_points(const SeasonData& season, const TeamSet& group, unsigned common,
                       Values& values) {
  for (int i = 0; i < group.size(); ++i) {
    double net = 0.0;
    // Summed in ascending order of the opponents, which fixes the double sum.
    for_each_team(common, [&](int j) { net += season.net_points_vs[group[i]][j]; });
    // Rounding once, after the sum, keeps small floating-point errors from separating totals such
    // as 14 and 13.9999999. Without common opponents every member gets 0 and the step separates
    // nobody.
    values[i] = TieValue{points_value(net), 1, 0};
  }
}

// Fills values with f(team) for every member.
template <class PerTeam>
void per_team(const TeamSet& group, Values& values, PerTeam f) {
  for (int i = 0; i < group.size(); ++i) values[i] = f(group[i]);
}

}  // namespace

int points_value(double points) {
  // NaN has to be caught first: it fails every comparison below and would reach the integer
  // conversion, which is undefined for it.
  if (std::isnan(points)) return kNanPoints;
  if (std::isinf(points)) return points > 0 ? kPlusInfinitePoints : kMinusInfinitePoints;
  const double rounded = std::round(points);
  // The clamp must precede the cast, since converting a double outside the int range is undefined.
  if (rounded < kLowestFinite) return static_cast<int>(kLowestFinite);
  if (rounded > kHighestFinite) return static_cast<int>(kHighestFinite);
  return static_cast<int>(rounded);
}

bool step_values(const SeasonData& s, const TeamSet& group, Step step, TieProcedure procedure,
                 Values& values) {
  switch (step) {
    case Step::kHeadToHead:
    case Step::kHeadToHeadSweep:
      head_to_head(s, group, step == Step::kHeadToHeadSweep, values);
      return true;
    case Step::kDivisionRecord:
      // record_share adds wins minus losses as a second key while the regular season runs; the
      // strength steps below use the plain share.
      per_team(group, values, [&](int t) {
        return record_share(s, s.division_half_wins[t], s.division_games[t]);
      });
      return true;
    case Step::kCommonGames: {
      const unsigned common = common_opponents(s, group);
      // With three common opponents the division procedure goes on, while the others skip the step
      // and leave values untouched.
      if (!compares_common_games(procedure, team_count(common))) return false;
      common_games(s, group, common, values);
      return true;
    }
    case Step::kConferenceRecord:
      per_team(group, values, [&](int t) {
        return record_share(s, s.conference_half_wins[t], s.conference_games[t]);
      });
      return true;
    case Step::kStrengthOfVictory:
      per_team(group, values,
               [&](int t) { return share(s.victory_half_wins[t], s.victory_games[t]); });
      return true;
    case Step::kStrengthOfSchedule:
      per_team(group, values,
               [&](int t) { return share(s.schedule_half_wins[t], s.schedule_games[t]); });
      return true;
    case Step::kConferencePointsRank:
      // Negated because rank 1 is best: -1 beats -5.
      per_team(group, values, [&](int t) { return TieValue{-s.conference_points_rank[t], 1, 0}; });
      return true;
    case Step::kLeaguePointsRank:
      per_team(group, values, [&](int t) { return TieValue{-s.league_points_rank[t], 1, 0}; });
      return true;
    case Step::kCommonNetPoints:
      common_net_points(s, group, common_opponents(s, group), values);
      return true;
    case Step::kConferenceNetPoints:
      per_team(group, values, [&](int t) {
        const int net = s.conference_games[t] > 0 ? points_value(s.conference_net_points[t])
                                                  : kNoConferenceNetPoints;
        return TieValue{net, 1, 0};
      });
      return true;
    case Step::kNetPoints:
      per_team(group, values, [&](int t) {
        return TieValue{points_value(s.points_for[t] - s.points_against[t]), 1, 0};
      });
      return true;
  }
  // The switch has no default, so a code cast from outside the enum ends up here.
  throw EngineError("Unknown tiebreaking step");
}

}  // namespace gridstat
