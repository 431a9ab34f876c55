/*
 * Checks the draft order that rank_draft derives from records, playoff exits, schedule strength
 * and ranks computed beforehand. The Draft fixture holds these inputs; a test fills it team by
 * team, adjusts single fields and calls rank(), which runs the ranking with a fresh toss script.
 * Pick 1 goes to the worst team, so comparisons run opposite to those in the standings. The
 * expected labels tell whether a tie fell to division rank, conference rank, a tiebreaking step or
 * a toss, and the recorded draw sizes show who was still in it.
 */
#include "standings/rank_draft.h"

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
constexpr int kByConference = kConferenceOrderLabel;
constexpr int kNone = kMissing;

// A season of 17-game records with the ranks and exits the draft reads, set
// team by team. Every team has the same strength of schedule unless a test
// changes it.
struct Draft {
  SeasonData season;
  std::array<int, kTeams> division_ranks = missing_per_team();
  std::array<int, kTeams> conference_ranks = missing_per_team();
  std::array<int, kTeams> exit{};

  // Wins and losses add up to 17, so there are no ties. Calling it again for the same team
  // replaces that team's values.
  void team(int t, int wins, int division_rank, int conference_rank, int exit_round = 0) {
    set_record(season, t, wins, 17 - wins);
    // Strengths are half wins over twice the games, so 272 half wins in 272 games is 272/544, an
    // even .500.
    season.schedule_half_wins[t] = 272;
    season.schedule_games[t] = 272;
    division_ranks[t] = division_rank;
    conference_ranks[t] = conference_rank;
    exit[t] = exit_round;
  }

  // The script starts from its beginning on each call, and sizes is overwritten rather than
  // extended, so one Draft can be ranked several times.
  RankResult rank(int depth, std::vector<int> script = {},
                  std::vector<int>* sizes = nullptr) const {
    ScriptedTosses tosses(script);
    RankResult r = rank_draft(season, standard_league(), division_ranks, conference_ranks, exit,
                              depth, tosses);
    if (sizes != nullptr) *sizes = tosses.sizes;
    return r;
  }
};

// Teams 3 and 0 have exit 0 and pick first, 3 wins before 12. Team 1 follows at third although its
// 5 wins are fewer than the 12 of team 0, and team 2 with exit 5 picks last.
TEST(RankDraft, PlayoffExitComesBeforeRecord) {
  Draft d;
  d.team(0, 12, 2, 6);
  d.team(1, 5, 1, 4, 1);
  d.team(2, 14, 1, 1, 5);
  d.team(3, 3, 4, 16);
  EXPECT_EQ(placed(d.rank(3), {0, 1, 2, 3}),
            (std::vector<Placed>{{0, 2, kNone}, {1, 3, kNone}, {2, 4, kNone}, {3, 1, kNone}}));
  EXPECT_EQ(placed(d.rank(3), {4}), (std::vector<Placed>{{4, kNone, kNone}}));
}

TEST(RankDraft, WeakerScheduleBreaksEqualRecords) {
  Draft d;
  d.team(0, 6, 3, 11);
  d.team(16, 6, 3, 11);
  // 250/544 is about .460 against .500 for team 0, which moves 16 ahead. Schedule strength belongs
  // to the basic order, so no label is set.
  d.season.schedule_half_wins[16] = 250;
  EXPECT_EQ(placed(d.rank(3), {0, 16}), (std::vector<Placed>{{0, 2, kNone}, {16, 1, kNone}}));
}

// Teams 1 and 2 share a division, where rank 3 picks before rank 2. Teams 20, 24 and 28 share only
// the conference, so ranks 14, 12 and 10 pick in that order. The 4-win group comes before the
// 6-win pair.
TEST(RankDraft, SharedDivisionOrSharedConferenceDecideByRankWorstFirst) {
  Draft d;
  d.team(1, 6, 2, 9);
  d.team(2, 6, 3, 12);
  d.team(20, 4, 2, 10);
  d.team(24, 4, 4, 14);
  d.team(28, 4, 3, 12);
  EXPECT_EQ(placed(d.rank(3), {1, 2, 20, 24, 28}), (std::vector<Placed>{{1, 5, kByDivision},
                                                                        {2, 4, kByDivision},
                                                                        {20, 3, kByConference},
                                                                        {24, 1, kByConference},
                                                                        {28, 2, kByConference}}));
}

TEST(RankDraft, ConferencesMeetThroughTheirWorstRankedTeams) {
  // 0 and 16 tie; 16 has the weaker strength of victory, so it picks first.
  Draft d;
  d.team(0, 8, 2, 8);
  d.team(16, 8, 3, 10);
  // Strength of victory is 60/272 for team 0 and 50/272 for team 16.
  d.season.victory_half_wins[0] = 60;
  d.season.victory_games[0] = 136;
  d.season.victory_half_wins[16] = 50;
  d.season.victory_games[16] = 136;
  EXPECT_EQ(placed(d.rank(2), {0, 16}), (std::vector<Placed>{{0, 2, kNone}, {16, 1, 62}}));
  // 1 and 4 of conference 0 (ranks 9 and 12) join the tie: 4 represents it.
  d.team(1, 8, 3, 9);
  d.team(4, 8, 3, 12);
  // The toss of 1 takes 16 from the pair {4, 16}. The teams left all belong to conference 0, so
  // conference ranks 12, 9 and 8 settle the rest without another draw.
  std::vector<int> sizes;
  EXPECT_EQ(
      placed(d.rank(1, {1}, &sizes), {0, 1, 4, 16}),
      (std::vector<Placed>{
          {0, 4, kByConference}, {1, 3, kByConference}, {4, 2, kByConference}, {16, 1, kToss}}));
  EXPECT_EQ(sizes, (std::vector<int>{2}));
  // Conference 0 comes first in the pair: a toss of 0 lets 4 pick, then 1
  // represents conference 0.
  EXPECT_EQ(placed(d.rank(1, {0, 0, 1}, &sizes), {0, 1, 4, 16}),
            (std::vector<Placed>{{0, 4, kNone}, {1, 2, kToss}, {4, 1, kToss}, {16, 3, kToss}}));
  // Each pick sets up a new pair: {4, 16}, {1, 16} and {0, 16}. The last toss, 1, takes 16, and 0
  // remains alone, so it has no label.
  EXPECT_EQ(sizes, (std::vector<int>{2, 2, 2}));
}

// Depth 0 passes over the rank rules too: 0 and 1 share a division, yet their places come from the
// toss.
TEST(RankDraft, DepthZeroShufflesTheTie) {
  Draft d;
  d.team(0, 8, 2, 8);
  d.team(1, 8, 3, 9);
  d.team(16, 8, 3, 10);
  std::vector<int> sizes;
  // {0, 1, 16} becomes {16, 1, 0}, then {1, 16, 0}.
  EXPECT_EQ(placed(d.rank(0, {0, 0}, &sizes), {0, 1, 16}),
            (std::vector<Placed>{{0, 3, kToss}, {1, 1, kToss}, {16, 2, kToss}}));
  EXPECT_EQ(sizes, (std::vector<int>{3, 2}));
}

TEST(RankDraft, EveryTeamWithGamesNeedsBothRanks) {
  // Each pass removes one of the two ranks of team 5, so a check that looked at only one array
  // would fail one of the passes.
  for (bool division : {true, false}) {
    // 0 and 16 would draw for the first picks if the check came late.
    Draft d;
    d.team(0, 8, 2, 8);
    d.team(16, 8, 3, 10);
    d.team(5, 12, 1, 2);
    (division ? d.division_ranks : d.conference_ranks)[5] = kMissing;
    ScriptedTosses tosses({});
    try {
      rank_draft(d.season, standard_league(), d.division_ranks, d.conference_ranks, d.exit, 0,
                 tosses);
      ADD_FAILURE() << "no error";
    } catch (const EngineError& e) {
      EXPECT_STREQ(e.what(), "Draft ranks need all division and conference ranks");
    }
    // No draw was made before the error, so a refused call does not use up the caller's tosses.
    EXPECT_TRUE(tosses.sizes.empty());
  }
  // Teams without games may lack ranks.
  Draft d;
  d.team(0, 8, 2, 8);
  EXPECT_EQ(d.rank(1).rank[0], 1);
}

}  // namespace
}  // namespace gridstat
