#include "season/season_data.h"

#include <gtest/gtest.h>

#include "support/season_builder.h"

namespace gridstat {
namespace {

using testing::game;
using testing::playoff;
using testing::scored;
using testing::season_of;

TEST(SeasonData, ScoredWinCountsRecordPointsAndHeadToHead) {
  const SeasonData s = season_of({scored(7, 3, 17, 24)}, true);
  EXPECT_EQ(s.games[3], 1);
  EXPECT_EQ(s.half_wins[3], 2);
  EXPECT_EQ(s.wins[3], 1);
  EXPECT_EQ(s.points_for[3], 24.0);
  EXPECT_EQ(s.points_against[3], 17.0);
  EXPECT_EQ(s.half_wins[7], 0);
  EXPECT_EQ(s.losses[7], 1);
  EXPECT_EQ(s.points_for[7], 17.0);
  EXPECT_EQ(s.points_against[7], 24.0);
  EXPECT_EQ(s.net_points_vs[3][7], 7.0);
  EXPECT_EQ(s.net_points_vs[7][3], -7.0);
  // Teams 3 and 7 share a conference but not a division.
  EXPECT_EQ(s.division_games[3], 0);
  EXPECT_EQ(s.conference_games[3], 1);
  EXPECT_EQ(s.conference_net_points[7], -7.0);
  EXPECT_EQ(s.victory_half_wins[3], 0);
  EXPECT_EQ(s.victory_games[3], 1);
  EXPECT_EQ(s.schedule_games[7], 1);
}

TEST(SeasonData, WithoutScoresEverySideScoresThree) {
  const SeasonData s = season_of({scored(7, 3, 17, 24)}, false);
  EXPECT_EQ(s.points_for[3], 3.0);
  EXPECT_EQ(s.points_for[7], 3.0);
  EXPECT_EQ(s.points_against[3], -4.0);
  EXPECT_EQ(s.points_against[7], 10.0);
}

TEST(SeasonData, TieGivesHalfWinsAndNoStrengthOfVictory) {
  const SeasonData s = season_of({game(0, 1, 0.0), game(2, 0, -3.0)});
  EXPECT_EQ(s.ties[0], 1);
  EXPECT_EQ(s.ties[1], 1);
  EXPECT_EQ(s.half_wins[1], 1);
  EXPECT_EQ(s.victory_games[1], 0);
  EXPECT_EQ(s.division_half_wins[0], 1);
  // Strengths use the final records: team 2 beat team 0, which ends 0-1-1.
  EXPECT_EQ(s.victory_half_wins[2], 1);
  EXPECT_EQ(s.victory_games[2], 2);
  EXPECT_EQ(s.schedule_half_wins[0], 1 + 2);
  EXPECT_EQ(s.schedule_games[0], 1 + 1);
}

TEST(SeasonData, PlayoffGamesSetOnlyTheExitRound) {
  const SeasonData s = season_of({game(0, 1, 3.0), playoff(0, 1, 1, 3.0), playoff(2, 1, 2, -3.0),
                                  playoff(4, 5, 4, -3.0), playoff(6, 7, 4, 0.0)});
  EXPECT_EQ(s.exit[0], 1);
  EXPECT_EQ(s.exit[1], 2);
  EXPECT_EQ(s.exit[4], 5);
  EXPECT_EQ(s.exit[5], 4);
  EXPECT_EQ(s.exit[6], 5);  // a tied final goes to the away team
  EXPECT_EQ(s.exit[7], 4);
  EXPECT_EQ(s.games[1], 1);
  EXPECT_EQ(s.games[4], 0);
  EXPECT_EQ(s.games_vs[0][1], 1);
  EXPECT_EQ(s.points_for[2], 0.0);
}

TEST(SeasonData, PointsRanksSkipTeamsWithoutGames) {
  // Team 31 has no game; teams 0 and 16 score the same, so they share the rank.
  const SeasonData s = season_of({scored(0, 1, 20, 10), scored(16, 17, 20, 30)}, true);
  EXPECT_FALSE(s.all_played());
  EXPECT_EQ(s.league_points_rank[31], 0);
  EXPECT_EQ(s.conference_points_rank[31], 0);
  // Points for: 17 (30), then 0 and 16 (20), then 1 (10); points against:
  // 0 (10), then 1 and 17 (20), then 16 (30).
  EXPECT_EQ(s.league_points_rank[17], 1 + 2);
  EXPECT_EQ(s.league_points_rank[0], 2 + 1);
  EXPECT_EQ(s.league_points_rank[16], 2 + 4);
  EXPECT_EQ(s.league_points_rank[1], 4 + 2);
  EXPECT_EQ(s.conference_points_rank[0], 1 + 1);
  EXPECT_EQ(s.conference_points_rank[1], 2 + 2);
}

TEST(SeasonData, AllPlayedNeedsEveryTeam) {
  std::vector<Game> games;
  for (int t = 0; t < kTeams; t += 2) games.push_back(game(t, t + 1, 1.0));
  EXPECT_TRUE(season_of(games).all_played());
  games.pop_back();
  EXPECT_FALSE(season_of(games).all_played());
}

TEST(SeasonData, RebuildForgetsThePreviousSeason) {
  SeasonData s = season_of({game(0, 1, 3.0)}, false, false);
  s.build({}, testing::standard_league(), false, true);
  EXPECT_EQ(s.games[0], 0);
  EXPECT_EQ(s.games_vs[0][1], 0);
  EXPECT_TRUE(s.regular_season_done);
}

}  // namespace
}  // namespace gridstat
