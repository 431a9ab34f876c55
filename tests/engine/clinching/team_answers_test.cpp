#include <gtest/gtest.h>

#include <string>

#include "clinching/team_status.h"
#include "season/engine_error.h"
#include "season/team_mask.h"
#include "support/clinching_fixture.h"
#include "support/season_builder.h"

namespace gridstat {
namespace {

using testing::game;

// Team 0 of a season and everything its analysis needs.
struct StatusFixture {
  StatusFixture(std::vector<Game> played, std::vector<Game> open, int x = 0, int seeds = 7)
      : owned(testing::owned_season(std::move(played), std::move(open), seeds)),
        runner(owned->played, owned->remaining, owned->league, seeds) {
    if (owned->remaining.empty()) over.build(owned->season, runner);
    status = std::make_unique<TeamStatus>(owned->season, x, flow, runner, over, false);
  }

  std::unique_ptr<testing::OwnedSeason> owned;
  MaxFlow flow;
  ScenarioRunner runner;
  SeasonOver over;
  std::unique_ptr<TeamStatus> status;
};

Answer answer_of(unsigned char kind, signed char mark) { return {kind, Completion{mark}, false}; }

// Reaching the first seed implies the division title, which implies a berth;
// an open answer takes the other goals' answers that imply it.
TEST(TeamAnswers, OpenAnswersFollowFromTheOtherGoals) {
  struct Case {
    Goal goal;
    Goal other;
    bool reach;
    unsigned char implied;
  };
  const Case cases[] = {
      {Goal::kDivisionTitle, Goal::kFirstSeed, true, Answer::kWitness},
      {Goal::kDivisionTitle, Goal::kPlayoffBerth, true, Answer::kImpossible},
      {Goal::kDivisionTitle, Goal::kFirstSeed, false, Answer::kImpossible},
      {Goal::kDivisionTitle, Goal::kPlayoffBerth, false, Answer::kWitness},
      {Goal::kPlayoffBerth, Goal::kFirstSeed, true, Answer::kWitness},
      {Goal::kPlayoffBerth, Goal::kDivisionTitle, true, Answer::kWitness},
      {Goal::kPlayoffBerth, Goal::kFirstSeed, false, Answer::kImpossible},
      {Goal::kPlayoffBerth, Goal::kDivisionTitle, false, Answer::kImpossible},
      {Goal::kFirstSeed, Goal::kDivisionTitle, true, Answer::kImpossible},
      {Goal::kFirstSeed, Goal::kPlayoffBerth, true, Answer::kImpossible},
      {Goal::kFirstSeed, Goal::kDivisionTitle, false, Answer::kWitness},
      {Goal::kFirstSeed, Goal::kPlayoffBerth, false, Answer::kWitness},
  };
  for (const Case& c : cases) {
    for (unsigned char kind : {Answer::kWitness, Answer::kImpossible}) {
      StatusFixture f({game(1, 0, 3)}, {game(3, 2, 0)});
      auto& memo = c.reach ? f.status->reach_answers : f.status->miss_answers;
      for (auto& slot : memo) slot = Answer{};
      memo[static_cast<int>(c.other)] = answer_of(kind, 2);
      const Answer a = f.status->answer(c.goal, c.reach);
      const bool adopted = kind == c.implied;
      EXPECT_EQ(a.kind, adopted ? kind : Answer::kOpen)
          << static_cast<int>(c.goal) << " from " << static_cast<int>(c.other);
      EXPECT_EQ(a.scenario.has_value(), adopted);
    }
  }
}

TEST(TeamAnswers, FirstSeedIsConsultedFirst) {
  StatusFixture f({game(1, 0, 3)}, {game(3, 2, 0)});
  auto& memo = f.status->reach_answers;
  memo[static_cast<int>(Goal::kPlayoffBerth)] = Answer{};
  memo[static_cast<int>(Goal::kFirstSeed)] = answer_of(Answer::kWitness, 0);
  memo[static_cast<int>(Goal::kDivisionTitle)] = answer_of(Answer::kWitness, 2);
  EXPECT_EQ(f.status->answer(Goal::kPlayoffBerth, true).scenario, Completion{0});
}

// With no rival able to end level, the flows alone decide: team 0 beat team
// 1 and faces team 2, which has played nothing, while teams 8 and 9 play.
TEST(TeamAnswers, FlowWitnessDecidesEveryGameItLeftFree) {
  StatusFixture f({game(1, 0, 3)}, {game(9, 8, 0), game(0, 2, 0)});
  const Answer reach = f.status->answer(Goal::kDivisionTitle, true);
  EXPECT_EQ(reach.kind, Answer::kWitness);
  EXPECT_EQ(reach.scenario, (Completion{2, 0}));
  EXPECT_FALSE(reach.coin_toss);
  const Answer miss = f.status->answer(Goal::kDivisionTitle, false);
  EXPECT_EQ(miss.kind, Answer::kWitness);
  EXPECT_EQ(miss.scenario, (Completion{2, 2}));  // team 2 wins and leads 1-0
  // Team 1 has lost its only game and has none left.
  StatusFixture g({game(1, 0, 3)}, {game(9, 8, 0), game(0, 2, 0)}, 1);
  EXPECT_EQ(g.status->answer(Goal::kDivisionTitle, true).kind, Answer::kImpossible);
}

TEST(TeamAnswers, FinishedSeasonAnswersComeFromItsRecord) {
  StatusFixture f({game(1, 0, 3), game(2, 0, 3)}, {});
  ASSERT_TRUE(f.over.complete);
  const Answer reach = f.status->answer(Goal::kFirstSeed, true);
  EXPECT_EQ(reach.kind, Answer::kWitness);
  EXPECT_EQ(reach.scenario, Completion{});
  EXPECT_EQ(f.status->answer(Goal::kFirstSeed, false).kind, Answer::kImpossible);
}

// Teams 0 and 1 can end level at 1-1: whichever wins the open game leads.
TEST(TeamAnswers, WitnessRunsAreRationed) {
  StatusFixture f({game(1, 0, 3)}, {game(0, 1, 0)});
  const unsigned mates = team_bit(1);
  f.status->scenario_budget = 0;
  EXPECT_EQ(f.status->gray_miss(Goal::kDivisionTitle, mates).kind, Answer::kOpen);
  EXPECT_EQ(f.status->scenario_budget, -1);
  f.status->scenario_budget = 2;
  const Answer a = f.status->gray_miss(Goal::kDivisionTitle, mates);
  EXPECT_EQ(a.kind, Answer::kWitness);
  EXPECT_EQ(a.scenario, Completion{2});
  EXPECT_EQ(f.status->scenario_budget, 1);
}

TEST(TeamAnswers, TryScenarioReportsTheCoinToss) {
  // A cycle of three in division 0 once team 2 beats team 0.
  StatusFixture f({game(1, 0, 3), game(2, 1, 3)}, {game(0, 2, 0)});
  const Answer tossed = f.status->try_scenario(Goal::kDivisionTitle, {2}, true);
  EXPECT_EQ(tossed.kind, Answer::kWitness);
  EXPECT_TRUE(tossed.coin_toss);
  const Answer plain = f.status->try_scenario(Goal::kDivisionTitle, {0}, true);
  EXPECT_EQ(plain.kind, Answer::kWitness);
  EXPECT_FALSE(plain.coin_toss);
  EXPECT_EQ(f.status->try_scenario(Goal::kDivisionTitle, {0}, false).kind, Answer::kOpen);
}

TEST(TeamAnswers, SelfCheckRejectsACompletionThatContradictsTheProof) {
  StatusFixture f({game(1, 0, 3)}, {game(0, 2, 0)});
  EXPECT_NO_THROW(f.status->verify_no(Goal::kDivisionTitle, true, {2}));
  try {
    f.status->verify_no(Goal::kDivisionTitle, true, {clinching::kFree});
    ADD_FAILURE() << "no error";
  } catch (const EngineError& e) {
    EXPECT_STREQ(e.what(), "A clinching proof failed its self-check");
  }
}

}  // namespace
}  // namespace gridstat
