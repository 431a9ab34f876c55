/*
 * Checks how a conference is put in order: division winners first, then everyone else by record,
 * with ties settled by division rank, tiebreaking steps or tosses. Conference sets up records and
 * division ranks team by team and ranks them with scripted tosses. Since each toss records the
 * size of the group it chose from, the tests can tell from the sizes which teams were compared, as
 * well as who won.
 */
#include "standings/rank_conferences.h"

#include <gtest/gtest.h>

#include <vector>

#include "season/scripted_tosses.h"
#include "support/placements.h"
#include "support/season_builder.h"

namespace gridstat {
namespace {

using testing::Placed;
using testing::placed;
using testing::set_record;
using testing::standard_league;

constexpr int kToss = kCoinTossLabel;
constexpr int kByDivision = kDivisionOrderLabel;
constexpr int kNone = kMissing;

// Conference 0 with its records and division ranks set team by team.
struct Conference {
  // Teams never passed to team() keep a missing division rank, which leaves the whole of
  // conference 1 unranked in these tests.
  SeasonData season;
  std::array<int, kTeams> division_ranks = missing_per_team();

  void team(int t, int wins, int division_rank) {
    set_record(season, t, wins, 16 - wins);
    division_ranks[t] = division_rank;
  }

  // The script answers the tosses in order, and sizes, when given, is overwritten with the group
  // size of each toss made.
  RankResult rank(int seeds, int depth, std::vector<int> script = {},
                  std::vector<int>* sizes = nullptr) const {
    ScriptedTosses tosses(script);
    RankResult r =
        rank_conferences(season, standard_league(), division_ranks, seeds, depth, tosses);
    if (sizes != nullptr) *sizes = tosses.sizes;
    return r;
  }
};

// Winners 0, 4, 8, 12; every other team with its own record, 1 the best of all.
Conference distinct_records() {
  Conference c;
  c.team(0, 12, 1);
  c.team(4, 11, 1);
  c.team(8, 10, 1);
  c.team(12, 7, 1);
  const int others[] = {1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 14, 15};
  const int wins[] = {16, 6, 2, 9, 5, 1, 8, 4, 0, 3, 7, 10};
  // Gives each division's other three teams the ranks 2 to 4: teams 1, 2 and 3 get 3, 4 and 2.
  // They need not match the wins, because with no two of these teams level the division rank is
  // not consulted.
  for (int i = 0; i < 12; ++i) c.team(others[i], wins[i], 2 + others[i] % 4 % 3);
  return c;
}

TEST(RankConferences, WinnersTakeTheFirstFourPlaces) {
  const RankResult all = distinct_records().rank(16, 3);
  // Team 12 won 7 games and team 1 won 16, yet 12 is fourth and 1 only fifth, because winning the
  // division outweighs the record.
  const int order[] = {0, 4, 8, 12, 1, 15, 5, 9, 14, 2, 6, 10, 13, 3, 7, 11};
  for (int place = 1; place <= 16; ++place) {
    EXPECT_EQ(placed(all, {order[place - 1]}),
              (std::vector<Placed>{{order[place - 1], place, kNone}}));
  }
  EXPECT_EQ(placed(all, {16, 31}), (std::vector<Placed>{{16, kNone, kNone}, {31, kNone, kNone}}));
  const RankResult seven = distinct_records().rank(7, 3);
  for (int place = 1; place <= 16; ++place) {
    EXPECT_EQ(seven.rank[order[place - 1]], place <= 7 ? place : kNone);
  }
}

TEST(RankConferences, TiedRivalsFollowDivisionRank) {
  Conference c = distinct_records();
  // All three belong to one division, so their division ranks 2, 3 and 4 settle places 6 to 8
  // without a toss. Team 1, with 16 wins, holds place 5.
  c.team(13, 11, 4);
  c.team(14, 11, 2);
  c.team(15, 11, 3);
  EXPECT_EQ(placed(c.rank(16, 3), {13, 14, 15, 5}),
            (std::vector<Placed>{
                {13, 8, kByDivision}, {14, 6, kByDivision}, {15, 7, kByDivision}, {5, 9, kNone}}));
}

TEST(RankConferences, EachPickComparesTheBestOfEveryDivision) {
  // 1 and 2 of division 0 (ranks 2 and 3) and 5 of division 1, level on every
  // step: the tosses show which teams each pick compared.
  Conference c = distinct_records();
  c.team(1, 9, 2);
  c.team(2, 9, 3);
  c.team(5, 9, 2);
  std::vector<int> sizes;
  // 1 beats 5, then 5 beats 2, who keeps no label.
  EXPECT_EQ(placed(c.rank(16, 1, {0, 1}, &sizes), {1, 2, 5}),
            (std::vector<Placed>{{1, 6, kToss}, {2, 8, kNone}, {5, 7, kToss}}));
  // Two tosses between two teams, never one among three: team 2 has to wait until its division
  // rival 1 is placed.
  EXPECT_EQ(sizes, (std::vector<int>{2, 2}));
  // 5 goes first; 1 and 2 then follow division rank.
  EXPECT_EQ(placed(c.rank(16, 1, {1}, &sizes), {1, 2, 5}),
            (std::vector<Placed>{{1, 7, kByDivision}, {2, 8, kByDivision}, {5, 6, kToss}}));
  EXPECT_EQ(sizes, (std::vector<int>{2}));
}

TEST(RankConferences, DepthZeroShufflesWithoutTheDivisionReduction) {
  Conference c = distinct_records();
  c.team(1, 9, 2);
  c.team(2, 9, 3);
  c.team(5, 9, 2);
  std::vector<int> sizes;
  // {1, 2, 5} becomes {5, 2, 1}, then {2, 5, 1}.
  EXPECT_EQ(placed(c.rank(16, 0, {0, 0}, &sizes), {1, 2, 5}),
            (std::vector<Placed>{{1, 8, kToss}, {2, 6, kToss}, {5, 7, kToss}}));
  // The shuffle puts team 2 two places ahead of team 1, although 1 ranks higher in their division.
  EXPECT_EQ(sizes, (std::vector<int>{3, 2}));
}

TEST(RankConferences, GroupStartingWithinTheSeedsIsRankedToItsEnd) {
  Conference c = distinct_records();
  // Places 6 to 8 are a three-team tie from three divisions; 9 and 10 tie.
  c.team(15, 9, 2);
  c.team(5, 9, 2);
  c.team(9, 9, 2);
  c.team(14, 6, 2);
  c.team(2, 6, 3);
  // With 7 seeds the tie over places 6 to 8 straddles the cut, so place 8 is filled as well. The
  // tie at 9 and 10 starts beyond it and stays missing, with no label either.
  const RankResult r = c.rank(7, 1);
  EXPECT_EQ(placed(r, {5, 9, 15}),
            (std::vector<Placed>{{5, 6, kToss}, {9, 7, kToss}, {15, 8, kNone}}));
  EXPECT_EQ(placed(r, {14, 2}), (std::vector<Placed>{{14, kNone, kNone}, {2, kNone, kNone}}));
}

TEST(RankConferences, DrawsRunConferenceByConferenceWinnersFirst) {
  SeasonData s;
  std::array<int, kTeams> division_ranks{};
  for (int t = 0; t < kTeams; ++t) {
    set_record(s, t, 8, 8);
    division_ranks[t] = t % 4 + 1;
  }
  ScriptedTosses tosses({});
  rank_conferences(s, standard_league(), division_ranks, 16, 0, tosses);
  // Per conference: four winners (3 draws), then twelve others (11 draws).
  std::vector<int> expected;
  // A shuffle of n teams draws from n, n - 1 and so on down to 2, which makes 3 + 11 = 14 draws
  // per conference. Ranking the conferences in another order, or the others before the winners,
  // would give the same seed different standings.
  for (int c = 0; c < kConferences; ++c) {
    for (int n : {4, 3, 2}) expected.push_back(n);
    for (int n = 12; n >= 2; --n) expected.push_back(n);
  }
  EXPECT_EQ(tosses.sizes, expected);
}

}  // namespace
}  // namespace gridstat
