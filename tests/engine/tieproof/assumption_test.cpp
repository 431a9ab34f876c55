#include "tieproof/assumption.h"

#include <gtest/gtest.h>

#include "support/season_builder.h"

namespace gridstat {
namespace {

using testing::game;
using testing::season_of;

// Team 0 beat team 1 and still plays teams 2 and 3; teams 2 and 3 also meet.
struct Remaining {
  SeasonData data = season_of({game(1, 0, 3)});
  std::vector<Game> games = {game(0, 2, 0), game(3, 0, 0), game(2, 3, 0)};
};

TEST(Assumption, OwnGamesAreDecidedAndTheOthersStayOpen) {
  const Remaining r;
  const Assumption wins = Assumption::of(r.data, r.games, 0, true);
  EXPECT_EQ(wins.target, 6);
  EXPECT_EQ(wins.low[0], 6);  // X's range is its final value
  EXPECT_EQ(wins.high[0], 6);
  EXPECT_EQ(wins.low[2], 0);
  EXPECT_EQ(wins.high[2], 2);  // only the game against team 3 is open
  EXPECT_EQ(wins.total_games[2], 2);
  EXPECT_EQ(wins.total_games[0], 3);

  const Assumption loses = Assumption::of(r.data, r.games, 0, false);
  EXPECT_EQ(loses.target, 2);
  EXPECT_EQ(loses.low[3], 2);  // its game against X is a win
  EXPECT_EQ(loses.high[3], 4);
  EXPECT_EQ(loses.low[1], 0);
  EXPECT_EQ(loses.high[1], 0);
}

// Losing out, X ends with 2 of the 6 half-wins of its three games: a team of
// two games is level at 4/3 half-wins and one of one game at 2/3, which no
// record reaches.
TEST(Assumption, ThresholdsScaleXsPercentageToEveryScheduleLength) {
  const Remaining r;
  const Assumption loses = Assumption::of(r.data, r.games, 0, false);
  EXPECT_EQ(loses.threshold(2).value, 1);
  EXPECT_FALSE(loses.threshold(2).exact);
  EXPECT_EQ(loses.threshold(1).value, 0);
  EXPECT_FALSE(loses.threshold(1).exact);
  EXPECT_EQ(loses.threshold(0).value, 2);
  EXPECT_TRUE(loses.threshold(0).exact);
  const Assumption wins = Assumption::of(r.data, r.games, 0, true);
  EXPECT_EQ(wins.threshold(2).value, 4);  // 6 / 3 * 2: level with two wins
  EXPECT_TRUE(wins.threshold(2).exact);
}

}  // namespace
}  // namespace gridstat
