/*
 * Replays completions of a five-team season through the runner and counts the rankings its
 * callback receives, then asks the same questions of finished seasons. Two completions of the same
 * two open games drive the tests: one leaves ties for coin tosses, the other leaves none. For the
 * finished seasons, those completions are first written into the games as results, so the runner
 * has nothing left to play and the answers rest on the rankings alone.
 */
#include "clinching/scenario_runner.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "season/engine_error.h"
#include "support/clinching_fixture.h"
#include "support/season_builder.h"

namespace gridstat {
namespace {

using testing::game;

// Teams 0-2 of division 0 and teams 16-17 of division 4 are the only teams
// with games. Home wins in both open games make a three-team cycle in
// division 0 and a split pair in division 4: ties that no step at depth 2
// breaks, so every ranking tosses among 3 teams and then among 2.
const std::vector<Game> kPlayed = {game(1, 0, 3), game(2, 1, 3), game(17, 16, 3)};
const std::vector<Game> kOpen = {game(0, 2, 0), game(16, 17, 0)};
const League kLeague = testing::standard_league();
const Completion kTies = {2, 2};
// Away wins in both games leave team 0 at 2-0, team 1 at 1-1 and team 2 at 0-2, with team 16 at
// 2-0 over team 17, so records alone decide both divisions.
const Completion kNoTies = {0, 0};

struct Counter {
  int rankings = 0;
  int tossed = 0;
  std::set<std::pair<int, int>> winners;
  // The count is at least 1 when compared with this, so -1 lets a run go on to its end.
  int stop_at = -1;

  // The returned function writes through this object, so the counter must stay alive and in place
  // while the runner uses it.
  ScenarioRunner::Callback callback() {
    return [this](const RankResult& division, const RankResult&, bool coin_toss) {
      ++rankings;
      tossed += coin_toss ? 1 : 0;
      int first = -1;
      int second = -1;
      for (int t = 0; t < kTeams; ++t) {
        if (division.rank[t] == 1 && t < 4) first = t;
        if (division.rank[t] == 1 && t >= 16) second = t;
      }
      winners.insert({first, second});
      return rankings == stop_at;
    };
  }
};

// Three possible winners in division 0 times two in division 4 give six rankings; six distinct
// winner pairs show that none was repeated.
TEST(ScenarioRunner, RanksEveryCoinTossBranchOnce) {
  ScenarioRunner runner(kPlayed, kOpen, kLeague, 7);
  Counter counter;
  EXPECT_EQ(runner.run(kTies, 64, counter.callback()), ScenarioRunner::kAllRanked);
  EXPECT_EQ(counter.rankings, 6);
  EXPECT_EQ(counter.tossed, 6);
  EXPECT_EQ(counter.winners.size(), 6u);
}

TEST(ScenarioRunner, LimitsAndStopsTheBranches) {
  ScenarioRunner runner(kPlayed, kOpen, kLeague, 7);
  struct Case {
    int limit;
    int stop_at;
    int result;
    int rankings;
  };
  // A limit equal to the six branches still counts as all ranked, while five cuts the run short. A
  // limit of 0 ranks nothing, and a callback returning true on the third ranking ends the run
  // there.
  const Case cases[] = {
      {6, -1, ScenarioRunner::kAllRanked, 6},
      {5, -1, ScenarioRunner::kLimited, 5},
      {0, -1, ScenarioRunner::kLimited, 0},
      {64, 3, ScenarioRunner::kStopped, 3},
  };
  for (const Case& c : cases) {
    Counter counter;
    counter.stop_at = c.stop_at;
    EXPECT_EQ(runner.run(kTies, c.limit, counter.callback()), c.result) << c.limit;
    EXPECT_EQ(counter.rankings, c.rankings) << c.limit;
  }
}

TEST(ScenarioRunner, CompletionWithoutTiesIsRankedOnce) {
  ScenarioRunner runner(kPlayed, kOpen, kLeague, 7);
  Counter counter;
  EXPECT_EQ(runner.run(kNoTies, 64, counter.callback()), ScenarioRunner::kAllRanked);
  EXPECT_EQ(counter.rankings, 1);
  EXPECT_EQ(counter.tossed, 0);
  EXPECT_EQ(counter.winners, (std::set<std::pair<int, int>>{{0, 16}}));
}

TEST(ScenarioRunner, CompletionOfTheWrongLengthRanksNothing) {
  ScenarioRunner runner(kPlayed, kOpen, kLeague, 7);
  for (const Completion& wrong : {Completion{2}, Completion{2, 2, 2}}) {
    Counter counter;
    try {
      runner.run(wrong, 64, counter.callback());
      ADD_FAILURE() << "no error";
    } catch (const EngineError& e) {
      EXPECT_STREQ(e.what(), "A completion needs one result per remaining game");
    }
    // The length is checked before any ranking, so the callback has not run when the error
    // arrives.
    EXPECT_EQ(counter.rankings, 0);
  }
}

std::vector<Game> played_out(const Completion& completion) {
  std::vector<Game> games = kPlayed;
  for (std::size_t i = 0; i < kOpen.size(); ++i) {
    Game g = kOpen[i];
    // Completion entries 0 and 2 become results -1 and 1, an away and a home win.
    g.result = completion[i] - 1;
    games.push_back(g);
  }
  return games;
}

TEST(SeasonOver, TiesThatOnlyCoinTossesBreakAllowBothOutcomes) {
  const auto owned = testing::owned_season(played_out(kTies), {});
  ScenarioRunner runner(owned->played, owned->remaining, owned->league, 7);
  SeasonOver over;
  over.build(owned->season, runner);
  EXPECT_TRUE(over.complete);
  // Answers are indexed by goal, team, then 0 for reaching the goal and 1 for missing it.
  const auto& division = over.answers[static_cast<int>(Goal::kDivisionTitle)];
  for (int t : {0, 1, 2, 16, 17}) {
    EXPECT_EQ(division[t][0].kind, Answer::kWitness) << t;
    EXPECT_EQ(division[t][1].kind, Answer::kWitness) << t;
    EXPECT_TRUE(division[t][0].coin_toss) << t;
    ASSERT_TRUE(division[t][0].scenario.has_value());
    // With no games left, a witness is a completion that is present but has no entries.
    EXPECT_TRUE(division[t][0].scenario->empty());
  }
  // Every team with games is seeded: only three in conference 0, two in 1.
  const auto& berth = over.answers[static_cast<int>(Goal::kPlayoffBerth)];
  EXPECT_EQ(berth[1][0].kind, Answer::kWitness);
  EXPECT_EQ(berth[1][1].kind, Answer::kImpossible);
}

TEST(SeasonOver, FinishedSeasonWithoutTiesDecidesEveryGoal) {
  const auto owned = testing::owned_season(played_out(kNoTies), {}, 5);
  ScenarioRunner runner(owned->played, owned->remaining, owned->league, 5);
  SeasonOver over;
  over.build(owned->season, runner);
  EXPECT_TRUE(over.complete);
  const auto& seed = over.answers[static_cast<int>(Goal::kFirstSeed)];
  EXPECT_EQ(seed[0][0].kind, Answer::kWitness);
  EXPECT_FALSE(seed[0][0].coin_toss);
  EXPECT_EQ(seed[0][1].kind, Answer::kImpossible);
  EXPECT_EQ(seed[1][0].kind, Answer::kImpossible);
  EXPECT_EQ(seed[1][1].kind, Answer::kWitness);
  EXPECT_FALSE(seed[1][1].coin_toss);
}

}  // namespace
}  // namespace gridstat
