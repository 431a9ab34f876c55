/*
 * Checks the value that step_values gives each tied team for one tiebreaking step, and how
 * points_value maps point totals to ints. values_of runs a step on a group and returns one
 * TieValue per member in group order, or an empty list when the step does not apply. Records are
 * stored as half wins over twice the games, so ties stay whole numbers: a win and a tie are 3/4.
 * Higher values are better, which is why ranks appear negated. The last tests push infinities and
 * NaN through the same path and check that they still have a fixed order.
 */
#include "standings/step_values.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

#include "support/season_builder.h"

namespace gridstat {

// Googletest finds PrintTo through the namespace of the argument type, so it has to stand in
// gridstat itself and not in the unnamed namespace below.
void PrintTo(const TieValue& v, std::ostream* os) {
  *os << v.num << "/" << v.den << " (" << v.secondary << ")";
}

namespace {

using testing::game;
using testing::scored;
using testing::season_of;
using testing::team_set;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::vector<TieValue> values_of(const SeasonData& season, const TeamSet& group, Step step,
                                TieProcedure procedure = TieProcedure::kDivision) {
  std::array<TieValue, kTeams> values;
  if (!step_values(season, group, step, procedure, values)) return {};
  // Only the first group.size() entries are returned; the array has room for every team.
  return {values.begin(), values.begin() + group.size()};
}

TEST(StepValues, HeadToHeadCountsOnlyGamesAmongTheGroup) {
  // 0 and 1 split their two meetings, 2 beat 0 and tied 1; 3 is outside.
  const SeasonData s =
      season_of({game(0, 1, 3), game(1, 0, 3), game(2, 0, -3), game(1, 2, 0), game(0, 3, -7)});
  EXPECT_EQ(values_of(s, team_set({0, 1}), Step::kHeadToHead),
            (std::vector<TieValue>{{2, 4}, {2, 4}}));
  // Team 0 has one win in three games, 2/6; 1 has a win and a tie in three, 3/6; 2 has a win and a
  // tie in two, 3/4.
  EXPECT_EQ(values_of(s, team_set({0, 1, 2}), Step::kHeadToHead),
            (std::vector<TieValue>{{2, 6}, {3, 6}, {3, 4}}));
  // A team without games against the others counts as 0/1.
  EXPECT_EQ(values_of(s, team_set({1, 5}), Step::kHeadToHead),
            (std::vector<TieValue>{{0, 1}, {0, 1}}));
}

// In a group of three, 2 means a team beat all the others, 0 that it lost to all of them and 1
// anything else. Team 0 beat 1 but never met 3, so in {0, 1, 3} it gets only 1.
TEST(StepValues, SweepNeedsEveryOtherMemberMet) {
  // 0 beat 1 and 2, 1 beat 2; 3 has met nobody.
  const SeasonData s = season_of({game(1, 0, 3), game(2, 0, 3), game(2, 1, 3), game(3, 8, 3)});
  EXPECT_EQ(values_of(s, team_set({0, 1, 2}), Step::kHeadToHeadSweep),
            (std::vector<TieValue>{{2, 1}, {1, 1}, {0, 1}}));
  EXPECT_EQ(values_of(s, team_set({0, 1, 3}), Step::kHeadToHeadSweep),
            (std::vector<TieValue>{{1, 1}, {1, 1}, {1, 1}}));
  // Between two teams the sweep is plain head-to-head.
  EXPECT_EQ(values_of(s, team_set({2, 1}), Step::kHeadToHeadSweep),
            (std::vector<TieValue>{{0, 1}, {2, 1}}));
}

TEST(StepValues, RecordStepsKeepNetWinsWhileTheSeasonRuns) {
  // Team 0 is 3-1 in its division, team 1 6-2: both 75 %.
  std::vector<Game> games{game(0, 2, -1), game(0, 3, -1), game(2, 0, 1), game(3, 0, -1)};
  // Six wins and two losses give 12 half wins of 16 and 4 net wins, against 6 of 8 and 2 for team
  // 0. All opponents are in the same division, so the division and conference steps see the same
  // games.
  for (int i = 0; i < 3; ++i) {
    games.push_back(game(1, 2, -1));
    games.push_back(game(1, 3, -1));
  }
  games.push_back(game(1, 2, 1));
  games.push_back(game(1, 3, 1));
  const TeamSet group = team_set({0, 1});
  for (Step step : {Step::kDivisionRecord, Step::kConferenceRecord}) {
    EXPECT_EQ(values_of(season_of(games, false, false), group, step),
              (std::vector<TieValue>{{6, 8, 2}, {12, 16, 4}}));
    // A finished season drops the net wins, and the two 75 % records then compare equal.
    const auto done = values_of(season_of(games, false, true), group, step);
    EXPECT_EQ(done[0].secondary, 0);
    EXPECT_EQ(done[0], done[1]);
  }
}

TEST(StepValues, CommonGamesNeedFourOpponentsInTheConferenceProcedures) {
  // 0 beat 4, 5, 6 and 7, 1 lost to them, 2 tied 4, 5 and 6.
  std::vector<Game> games;
  for (int j : {4, 5, 6, 7}) {
    games.push_back(game(0, j, -3));
    games.push_back(game(1, j, 3));
  }
  // Team 2 never meets 7, so adding it to the group cuts the common opponents from four to three.
  for (int j : {4, 5, 6}) games.push_back(game(2, j, 0));
  const SeasonData s = season_of(games);
  EXPECT_EQ(values_of(s, team_set({0, 1}), Step::kCommonGames, TieProcedure::kWildCard),
            (std::vector<TieValue>{{8, 8}, {0, 8}}));
  // With 2 in the group only three common opponents are left.
  const TeamSet three = team_set({0, 1, 2});
  EXPECT_TRUE(values_of(s, three, Step::kCommonGames, TieProcedure::kWildCard).empty());
  EXPECT_TRUE(values_of(s, three, Step::kCommonGames, TieProcedure::kInterconference).empty());
  // The division procedure has no minimum of four: three wins, three losses and three ties give
  // 6/6, 0/6 and 3/6.
  EXPECT_EQ(values_of(s, three, Step::kCommonGames, TieProcedure::kDivision),
            (std::vector<TieValue>{{6, 6}, {0, 6}, {3, 6}}));
  // Common net points have no minimum in any procedure.
  EXPECT_EQ(values_of(s, three, Step::kCommonNetPoints, TieProcedure::kWildCard),
            (std::vector<TieValue>{{9, 1}, {-9, 1}, {0, 1}}));
  // Members of the group are never common opponents.
  EXPECT_EQ(values_of(season_of({game(0, 1, 3), game(2, 1, 3), game(0, 2, 3)}), team_set({0, 2}),
                      Step::kCommonGames),
            (std::vector<TieValue>{{0, 2}, {0, 2}}));
}

TEST(StepValues, TeamFieldSteps) {
  SeasonData s;
  s.victory_half_wins[0] = 9;
  s.victory_games[0] = 10;
  s.schedule_half_wins[1] = 30;
  s.schedule_games[1] = 32;
  s.conference_points_rank = {3, 7};
  s.league_points_rank = {12, 2};
  s.conference_games[0] = 2;
  s.conference_net_points[0] = -10.5;
  s.points_for = {20.5, 14.0};
  s.points_against = {10.0, 24.49};
  const TeamSet group = team_set({0, 1});
  struct Case {
    Step step;
    std::vector<TieValue> expected;
  };
  const Case cases[] = {
      {Step::kStrengthOfVictory, {{9, 20}, {0, 1}}},
      {Step::kStrengthOfSchedule, {{0, 1}, {30, 64}}},
      {Step::kConferencePointsRank, {{-3, 1}, {-7, 1}}},
      {Step::kLeaguePointsRank, {{-12, 1}, {-2, 1}}},
      {Step::kConferenceNetPoints, {{-11, 1}, {-1000000000, 1}}},
      {Step::kNetPoints, {{11, 1}, {-10, 1}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(values_of(s, group, c.step), c.expected) << static_cast<int>(c.step);
  }
}

TEST(StepValues, UnknownStepIsRejected) {
  const SeasonData s;
  std::array<TieValue, kTeams> values;
  // An enum class can hold codes that name none of its steps, so the function has to refuse them
  // itself.
  for (int code : {0, 13}) {
    EXPECT_THROW(
        {
          try {
            step_values(s, team_set({0, 1}), static_cast<Step>(code), TieProcedure::kDivision,
                        values);
          } catch (const EngineError& e) {
            EXPECT_STREQ(e.what(), "Unknown tiebreaking step");
            throw;
          }
        },
        EngineError);
  }
}

TEST(PointsValue, RoundsHalfAwayFromZero) {
  EXPECT_EQ(points_value(10.5), 11);
  // Adding a half and rounding down would give -10 here and 0 for -0.5, so the negative cases fix
  // the direction.
  EXPECT_EQ(points_value(-10.5), -11);
  EXPECT_EQ(points_value(2.4999), 2);
  EXPECT_EQ(points_value(-0.5), -1);
  EXPECT_EQ(points_value(0.0), 0);
}

TEST(PointsValue, NonFiniteAndHugeTotalsHaveFixedPlaces) {
  // Strictly increasing: NaN is the worst, infinities lie beyond every finite
  // total, and finite totals outside the int range keep their order.
  const double ordered[] = {kNaN, -kInf, -1e300, -1e9, -2.5, 2.5, 1e9, 1e300, kInf};
  // Comparing neighbours is enough, since a strict order between each pair in turn orders the
  // whole list.
  for (std::size_t i = 1; i < std::size(ordered); ++i) {
    EXPECT_LT(points_value(ordered[i - 1]), points_value(ordered[i])) << ordered[i];
  }
  // Every value can be negated by the interconference procedure.
  EXPECT_GT(points_value(kNaN), INT_MIN);
}

TEST(StepValues, NonFiniteTotalsFromGamesAreOrdered) {
  // An infinite margin and a NaN score pass validation.
  const Game nan_score{5, 4, 0, 3.0, kNaN, 10.0};
  const SeasonData s = season_of(
      {game(0, 1, kInf), game(0, 2, 3), game(3, 0, kInf), nan_score, game(6, 7, 3)}, true);
  // Team 0: +inf and -inf against common opponents sum to NaN.
  EXPECT_TRUE(std::isnan(s.points_for[5]));
  const auto net = values_of(s, team_set({0, 4, 5, 6}), Step::kNetPoints);
  // Team 0 lost one game and won another by an infinite margin, and the two cancel to NaN, not to
  // zero. Team 5 gets NaN from its own score, while 6 keeps its ordinary -3.
  EXPECT_EQ(net[0].num, points_value(kNaN));
  EXPECT_EQ(net[2].num, points_value(kNaN));
  EXPECT_EQ(net[3].num, -3);
  // Teams 1 and 3 each have a single infinite game, a win and a loss, so their totals stay
  // infinite and take the places above and below every finite one.
  const auto conference = values_of(s, team_set({1, 3, 6}), Step::kConferenceNetPoints);
  EXPECT_EQ(conference,
            (std::vector<TieValue>{{points_value(kInf), 1}, {points_value(-kInf), 1}, {-3, 1}}));
  SeasonData common;
  // Teams 0 and 1 have both met 2 and 3, which makes these the common opponents. Only the rows of
  // the group's members are filled in, as the step needs no others.
  common.games_vs[0][2] = common.games_vs[0][3] = common.games_vs[1][2] = common.games_vs[1][3] = 1;
  common.net_points_vs[0][2] = kInf;
  common.net_points_vs[0][3] = -kInf;
  const auto common_net = values_of(common, team_set({0, 1}), Step::kCommonNetPoints);
  EXPECT_EQ(common_net, (std::vector<TieValue>{{points_value(kNaN), 1}, {0, 1}}));
}

}  // namespace
}  // namespace gridstat
