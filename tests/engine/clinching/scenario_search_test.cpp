#include "clinching/scenario_search.h"

#include <gtest/gtest.h>

#include "support/clinching_fixture.h"
#include "support/season_builder.h"

namespace gridstat {
namespace {

using testing::game;

// Division 0: team 0 has beaten team 1, which has beaten team 2; team 3 has
// lost to team 8. Team 0 still plays at team 2.
std::unique_ptr<testing::OwnedSeason> late_season(std::vector<Game> open) {
  return testing::owned_season({game(1, 0, 3), game(2, 1, 3), game(3, 8, 3)}, std::move(open));
}

TEST(ScenarioSearch, OneOpenGameNeedsAtMostThreeEvaluations) {
  const auto owned = late_season({game(0, 2, 0)});
  MaxFlow flow;
  const std::function<void()> interrupt = [] {};
  ScenarioSearch search(owned->season, 2, Goal::kDivisionTitle, flow, false, interrupt);
  // Team 2 takes a share of the title only by beating team 0, and then
  // only by a coin toss among the three.
  const Answer reach = search.search(0, true);
  EXPECT_EQ(reach.kind, Answer::kWitness);
  EXPECT_EQ(reach.scenario, Completion{2});
  EXPECT_TRUE(reach.coin_toss);
  EXPECT_EQ(search.evaluations, 2);
  EXPECT_EQ(search.completion, Completion{clinching::kFree});

  ScenarioSearch miss(owned->season, 1, Goal::kFirstSeed, flow, false, interrupt);
  EXPECT_EQ(miss.search(0, false).kind, Answer::kWitness);
  // Team 3 has lost its only game and cannot pass the others.
  ScenarioSearch never(owned->season, 3, Goal::kDivisionTitle, flow, false, interrupt);
  EXPECT_EQ(never.search(0, true).kind, Answer::kImpossible);
  EXPECT_EQ(never.evaluations, 4);
}

TEST(ScenarioSearch, FixedGamesKeepTheirResultsInTheWitness) {
  const auto owned = late_season({game(3, 2, 0), game(0, 2, 0)});
  MaxFlow flow;
  const std::function<void()> interrupt = [] {};
  ScenarioSearch search(owned->season, 2, Goal::kDivisionTitle, flow, false, interrupt);
  EXPECT_EQ(search.choose(owned->season, owned->remaining, true), 0u);
  const Answer a = search.search(0, true);
  ASSERT_EQ(a.kind, Answer::kWitness);
  EXPECT_EQ(a.scenario, (Completion{2, 2}));
}

TEST(ScenarioSearch, ExhaustedBudgetLeavesTheAnswerOpen) {
  const auto owned = late_season({game(0, 2, 0)});
  MaxFlow flow;
  const std::function<void()> interrupt = [] {};
  ScenarioSearch search(owned->season, 3, Goal::kDivisionTitle, flow, false, interrupt);
  search.evaluations = ScenarioSearch::kEvaluations;
  EXPECT_EQ(search.search(0, true).kind, Answer::kOpen);
  EXPECT_EQ(search.evaluations, ScenarioSearch::kEvaluations + 1);
}

}  // namespace
}  // namespace gridstat
