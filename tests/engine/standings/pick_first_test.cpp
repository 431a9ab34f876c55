#include "standings/pick_first.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "season/scripted_tosses.h"
#include "standings/rank_result.h"
#include "support/season_builder.h"

namespace gridstat {
namespace {

using testing::game;
using testing::season_of;
using testing::team_set;
using testing::teams_of;

struct Picked {
  int team;
  int label;
  std::vector<int> toss_sizes;
  bool operator==(const Picked&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Picked& p) {
  os << "team " << p.team << " label " << p.label << " tosses";
  for (int n : p.toss_sizes) os << " " << n;
  return os;
}

Picked pick(const SeasonData& season, std::initializer_list<int> group, TieProcedure procedure,
            int depth, std::vector<int> script = {}) {
  ScriptedTosses tosses(script);
  const Pick p = pick_first(season, team_set(group), procedure, depth, tosses);
  return {p.team, p.label, tosses.sizes};
}

constexpr auto kDivision = TieProcedure::kDivision;
constexpr auto kWildCard = TieProcedure::kWildCard;
constexpr auto kInterconference = TieProcedure::kInterconference;

TEST(PickFirst, DepthZeroTossesOnceWithoutAnyStep) {
  // Team 0 swept the others, which depth 0 ignores.
  const SeasonData s = season_of({game(1, 0, 3), game(2, 0, 3)});
  EXPECT_EQ(pick(s, {0, 1, 2}, kDivision, 0, {2}), (Picked{2, kCoinTossLabel, {3}}));
  EXPECT_EQ(pick(s, {0, 1, 2}, kDivision, 1), (Picked{0, 13, {}}));
}

TEST(PickFirst, SplitRivalsGoOnToTheDivisionRecord) {
  const SeasonData s = season_of({game(0, 1, 3), game(1, 0, 3), game(2, 0, 3), game(1, 3, 3)});
  EXPECT_EQ(pick(s, {1, 0}, kDivision, 1), (Picked{0, 32, {}}));
}

TEST(PickFirst, EveryReductionRestartsAtTheFirstStep) {
  // Among 0, 1 and 2 everyone is 2-2; team 2 also lost to 3, so the division
  // record drops it, and head-to-head between 0 and 1 decides afresh.
  const SeasonData s =
      season_of({game(1, 0, 3), game(1, 0, 3), game(2, 1, 3), game(2, 1, 3), game(0, 2, 3),
                 game(0, 2, 3), game(3, 0, 3), game(3, 1, 3), game(2, 3, 3)});
  EXPECT_EQ(pick(s, {2, 1, 0}, kDivision, 1), (Picked{0, 12, {}}));
  EXPECT_EQ(pick(s, {2, 1}, kDivision, 1), (Picked{1, 12, {}}));
}

TEST(PickFirst, SweepLoserDropsOutAndThePairStartsOver) {
  // 8 lost to 0 and 4, who split their meetings; 0 has the better conference
  // record (it also beat 12).
  const SeasonData s = season_of(
      {game(8, 0, 3), game(8, 4, 3), game(0, 4, 3), game(4, 0, 3), game(12, 0, 3), game(4, 12, 3)});
  EXPECT_EQ(pick(s, {8, 4, 0}, kWildCard, 1), (Picked{0, 52, {}}));
}

TEST(PickFirst, ConferenceProceduresSkipCommonGamesWithFewerThanFourOpponents) {
  // 0 and 4 share the non-conference opponents 16, 17 and 18. 0 beat all
  // three, 4 lost to 16; but 4 also beat 24, whose record lifts 4's strength
  // of victory above 0's.
  std::vector<Game> games{game(16, 0, 3), game(17, 0, 3), game(18, 0, 3), game(4, 16, 3),
                          game(17, 4, 3), game(18, 4, 3), game(24, 4, 3)};
  for (int t : {20, 21, 22}) games.push_back(game(t, 17, 3));
  for (int t : {25, 26, 27, 28, 29}) games.push_back(game(t, 24, 3));
  const SeasonData three = season_of(games);
  EXPECT_EQ(pick(three, {0, 4}, kWildCard, 1, {1}), (Picked{4, kCoinTossLabel, {2}}));
  EXPECT_EQ(pick(three, {0, 4}, kWildCard, 2), (Picked{4, 62, {}}));
  EXPECT_EQ(pick(three, {0, 4}, kDivision, 1), (Picked{0, 42, {}}));
  // A fourth common opponent brings common games back.
  games.push_back(game(19, 0, 3));
  games.push_back(game(19, 4, 3));
  EXPECT_EQ(pick(season_of(games), {0, 4}, kWildCard, 1), (Picked{0, 42, {}}));
}

TEST(PickFirst, DivisionProcedureCountsASingleCommonOpponent) {
  const SeasonData s = season_of({game(8, 0, 3), game(1, 8, 3)});
  EXPECT_EQ(pick(s, {1, 0}, kDivision, 1), (Picked{0, 42, {}}));
}

TEST(PickFirst, InterconferencePicksTheTeamThatWouldLose) {
  SeasonData s;
  s.victory_half_wins[0] = 10;
  s.victory_games[0] = 20;
  s.victory_half_wins[16] = 8;
  s.victory_games[16] = 20;
  EXPECT_EQ(pick(s, {0, 16}, kInterconference, 2), (Picked{16, 62, {}}));
  EXPECT_EQ(pick(s, {0, 16}, kWildCard, 2), (Picked{0, 62, {}}));
  // A tie on every step: the toss indexes the pair as given.
  EXPECT_EQ(pick(s, {0, 16}, kInterconference, 1, {0}), (Picked{0, kCoinTossLabel, {2}}));
}

TEST(PickFirst, NanNetPointsAreTheWorstValue) {
  // Equal on every step before net points.
  SeasonData s;
  s.points_for[0] = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(pick(s, {0, 1}, kDivision, 3), (Picked{1, 122, {}}));
  EXPECT_EQ(pick(s, {0, 16}, kInterconference, 3), (Picked{0, 122, {}}));
}

TEST(PickFirst, TossIndexesTheGroupAfterReductions) {
  // 2 lost to 0 and 1, who are level on everything else at depth 1.
  const SeasonData s = season_of({game(2, 0, 3), game(2, 1, 3)});
  EXPECT_EQ(pick(s, {2, 0, 1}, kDivision, 1, {1}), (Picked{1, kCoinTossLabel, {2}}));
  EXPECT_EQ(pick(s, {2, 0, 1}, kDivision, 1, {0}), (Picked{0, kCoinTossLabel, {2}}));
}

TEST(ShuffleTeams, DrawsFromTheBack) {
  TeamSet teams = team_set({10, 11, 12, 13});
  const std::vector<int> script{0, 1, 0};
  ScriptedTosses tosses(script);
  shuffle_teams(teams, tosses);
  // Swaps of positions 3 and 0, 2 and 1, 1 and 0.
  EXPECT_EQ(teams_of(teams), (std::vector<int>{12, 13, 11, 10}));
  EXPECT_EQ(tosses.sizes, (std::vector<int>{4, 3, 2}));
  TeamSet one = team_set({5});
  shuffle_teams(one, tosses);
  EXPECT_EQ(tosses.sizes.size(), 3u);
}

}  // namespace
}  // namespace gridstat
