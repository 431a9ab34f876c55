/*
 * Checks how rank_divisions orders teams by record inside their divisions and which label it
 * reports for each place. A test fills a SeasonData, either with bare records from set_record or
 * with real games from season_of, ranks it through rank() and compares team, rank and label
 * triples. Games are needed where a head-to-head result has to decide; bare records leave equal
 * teams to net wins or a toss. ScriptedTosses feeds the draws in script order and keeps the size
 * of each draw, so the tests also pin down how many draws are made and among how many teams.
 */
#include "standings/rank_divisions.h"

#include <gtest/gtest.h>

#include <vector>

#include "season/scripted_tosses.h"
#include "support/placements.h"
#include "support/season_builder.h"

namespace gridstat {
namespace {

using testing::game;
using testing::Placed;
using testing::placed;
using testing::season_of;
using testing::set_record;
using testing::standard_league;

constexpr int kToss = kCoinTossLabel;
constexpr int kNone = kMissing;

RankResult rank(const SeasonData& season, int depth, ScriptedTosses& tosses) {
  return rank_divisions(season, standard_league(), depth, tosses);
}

RankResult rank(const SeasonData& season, int depth = 3) {
  ScriptedTosses tosses({});
  return rank(season, depth, tosses);
}

// Percentages are .750 for 12-4, .625 for 10-6, 8.5/16 = .531 for 8-7-1 and .188 for 3-13, so no
// two teams tie and no place carries a label.
TEST(RankDivisions, DistinctRecordsNeedNoTieBreak) {
  SeasonData s;
  set_record(s, 0, 10, 6);
  set_record(s, 1, 12, 4);
  set_record(s, 2, 3, 13);
  set_record(s, 3, 8, 7, 1);
  const RankResult r = rank(s);
  EXPECT_EQ(placed(r, {0, 1, 2, 3}),
            (std::vector<Placed>{{0, 2, kNone}, {1, 1, kNone}, {2, 4, kNone}, {3, 3, kNone}}));
  // Divisions without games stay unranked.
  EXPECT_EQ(placed(r, {4, 31}), (std::vector<Placed>{{4, kNone, kNone}, {31, kNone, kNone}}));
}

TEST(RankDivisions, TiedPairSharesTheLabelOfItsPick) {
  // 0 beat 1; both are 1-1, then 2 at 1-2 and 3 at 0-1.
  const SeasonData s = season_of({game(1, 0, 3), game(0, 8, 3), game(9, 1, 3), game(13, 2, 3),
                                  game(2, 14, 3), game(2, 15, 3), game(3, 12, 3)});
  // Label 12 goes to the loser of the pair as well as to its winner, while 2 and 3 were never tied
  // and keep none.
  EXPECT_EQ(placed(rank(s), {0, 1, 2, 3}),
            (std::vector<Placed>{{0, 1, 12}, {1, 2, 12}, {2, 3, kNone}, {3, 4, kNone}}));
}

TEST(RankDivisions, EveryPlaceRestartsTheProcedure) {
  // All four are 3-3. Among them 0 won all three meetings, 1 beat 2, 2 beat 3.
  std::vector<Game> games{game(1, 0, 3), game(2, 0, 3), game(3, 0, 3), game(2, 1, 3),
                          game(3, 2, 3)};
  // These outside games only level the records. Team 1, for example, beats 2, 16 and 17 and loses
  // to 0, 18 and 19.
  for (int t : {8, 9, 10}) games.push_back(game(0, t, 3));
  for (int t : {16, 17}) games.push_back(game(t, 1, 3));
  for (int t : {18, 19}) games.push_back(game(1, t, 3));
  for (int t : {20, 21}) games.push_back(game(t, 2, 3));
  games.push_back(game(2, 22, 3));
  for (int t : {24, 25, 26}) games.push_back(game(t, 3, 3));
  games.push_back(game(3, 27, 3));
  // The labels show the restart: 0 is picked from four tied teams with 14, 1 from three with 13,
  // and 2 from the last two with 12, which 3 shares. Sorting all four once would give the same
  // order but not these labels.
  EXPECT_EQ(placed(rank(season_of(games)), {0, 1, 2, 3}),
            (std::vector<Placed>{{0, 1, 14}, {1, 2, 13}, {2, 3, 12}, {3, 4, 12}}));
}

TEST(RankDivisions, DepthZeroShufflesEachTieDivisionByDivision) {
  SeasonData s;
  set_record(s, 0, 5, 0);
  for (int t : {1, 2, 3, 4, 5}) set_record(s, t, 2, 3);
  // Each draw swaps the drawn team into the last open position: index 0 of three exchanges 1 and
  // 3, then index 0 of two exchanges 3 and 2. A tie of n teams therefore takes n - 1 draws.
  const std::vector<int> script{0, 0, 0};
  ScriptedTosses tosses(script);
  const RankResult r = rank(s, 0, tosses);
  // Division 0: 1, 2, 3 become 3, 2, 1 and then 2, 3, 1; division 1: 5, 4.
  EXPECT_EQ(placed(r, {0, 1, 2, 3, 4, 5}), (std::vector<Placed>{{0, 1, kNone},
                                                                {1, 4, kToss},
                                                                {2, 2, kToss},
                                                                {3, 3, kToss},
                                                                {4, 2, kToss},
                                                                {5, 1, kToss}}));
  EXPECT_EQ(tosses.sizes, (std::vector<int>{3, 2, 2}));
}

TEST(RankDivisions, CoinTossesPlaceOneTeamAtATime) {
  SeasonData s;
  for (int t : {0, 1, 2, 3}) set_record(s, t, 4, 4);
  // Index 2 of {0, 1, 2, 3} puts team 2 first, index 0 of {0, 1, 3} puts 0 second and index 1 of
  // {1, 3} puts 3 third. Team 1 is left over without a draw of its own but still gets the toss
  // label.
  const std::vector<int> script{2, 0, 1};
  ScriptedTosses tosses(script);
  const RankResult r = rank(s, 2, tosses);
  // Tosses over {0, 1, 2, 3}, then {0, 1, 3}, then {1, 3}.
  EXPECT_EQ(placed(r, {0, 1, 2, 3}),
            (std::vector<Placed>{{0, 2, kToss}, {1, 4, kToss}, {2, 1, kToss}, {3, 3, kToss}}));
  EXPECT_EQ(tosses.sizes, (std::vector<int>{4, 3, 2}));
}

// Team 2 leaves no gap: 3 is ranked third, not fourth.
TEST(RankDivisions, TeamWithoutGamesIsLeftOut) {
  SeasonData s;
  set_record(s, 0, 1, 2);
  set_record(s, 1, 2, 1);
  set_record(s, 3, 0, 3);
  EXPECT_EQ(placed(rank(s), {0, 1, 2, 3}),
            (std::vector<Placed>{{0, 2, kNone}, {1, 1, kNone}, {2, kNone, kNone}, {3, 3, kNone}}));
}

// 3-1 and 6-2 are both 75 %, but net wins are 2 and 4. That puts 1 ahead without a label while the
// season runs. Once it is done the two are truly tied, and the toss of 0 picks team 0.
TEST(RankDivisions, NetWinsSeparateEqualPercentagesOnlyWhileTheSeasonRuns) {
  SeasonData s;
  set_record(s, 0, 3, 1);
  set_record(s, 1, 6, 2);
  s.regular_season_done = false;
  EXPECT_EQ(placed(rank(s), {0, 1}), (std::vector<Placed>{{0, 2, kNone}, {1, 1, kNone}}));
  s.regular_season_done = true;
  const std::vector<int> script{0};
  ScriptedTosses tosses(script);
  EXPECT_EQ(placed(rank(s, 1, tosses), {0, 1}),
            (std::vector<Placed>{{0, 1, kToss}, {1, 2, kToss}}));
}

}  // namespace
}  // namespace gridstat
