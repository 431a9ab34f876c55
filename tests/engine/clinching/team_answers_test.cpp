#include <gtest/gtest.h>

#include <array>
#include <string>

#include "clinching/team_status.h"
#include "season/engine_error.h"
#include "support/season_builder.h"
#include "support/status_fixture.h"

namespace gridstat {
namespace {

using testing::game;
using testing::owned_season;
using testing::status_of;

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
      std::array<Answer, kGoals> answers{};
      answers[static_cast<int>(c.other)] = answer_of(kind, 2);
      const Answer a =
          implied_answer(c.goal, c.reach, answers[static_cast<int>(c.goal)],
                         [&](Goal m) -> const Answer& { return answers[static_cast<int>(m)]; });
      const bool adopted = kind == c.implied;
      EXPECT_EQ(a.kind, adopted ? kind : Answer::kOpen)
          << static_cast<int>(c.goal) << " from " << static_cast<int>(c.other);
      EXPECT_EQ(a.scenario.has_value(), adopted);
    }
  }
}

TEST(TeamAnswers, FirstSeedIsConsultedFirst) {
  std::array<Answer, kGoals> answers{};
  answers[static_cast<int>(Goal::kFirstSeed)] = answer_of(Answer::kWitness, 0);
  answers[static_cast<int>(Goal::kDivisionTitle)] = answer_of(Answer::kWitness, 2);
  std::string asked;
  const Answer a =
      implied_answer(Goal::kPlayoffBerth, true, Answer{}, [&](Goal m) -> const Answer& {
        asked += std::to_string(static_cast<int>(m));
        return answers[static_cast<int>(m)];
      });
  EXPECT_EQ(a.scenario, Completion{0});
  EXPECT_EQ(asked, "2");  // a settled answer asks no further
}

// With no rival able to end level, the flows alone decide: team 0 beat team
// 1 and faces team 2, which has played nothing, while teams 8 and 9 play.
TEST(TeamAnswers, FlowWitnessDecidesEveryGameItLeftFree) {
  const auto f = status_of(owned_season({game(1, 0, 3)}, {game(9, 8, 0), game(0, 2, 0)}), 0);
  const Answer reach = f->status.answer(Goal::kDivisionTitle, true);
  EXPECT_EQ(reach.kind, Answer::kWitness);
  EXPECT_EQ(reach.scenario, (Completion{2, 0}));
  EXPECT_FALSE(reach.coin_toss);
  const Answer miss = f->status.answer(Goal::kDivisionTitle, false);
  EXPECT_EQ(miss.kind, Answer::kWitness);
  EXPECT_EQ(miss.scenario, (Completion{2, 2}));  // team 2 wins and leads 1-0
  // Team 1 has lost its only game and has none left.
  const auto g = status_of(owned_season({game(1, 0, 3)}, {game(9, 8, 0), game(0, 2, 0)}), 1);
  EXPECT_EQ(g->status.answer(Goal::kDivisionTitle, true).kind, Answer::kImpossible);
}

TEST(TeamAnswers, FinishedSeasonAnswersComeFromItsRecord) {
  const auto f = status_of(owned_season({game(1, 0, 3), game(2, 0, 3)}, {}), 0);
  ASSERT_TRUE(f->over.complete);
  const Answer reach = f->status.answer(Goal::kFirstSeed, true);
  EXPECT_EQ(reach.kind, Answer::kWitness);
  EXPECT_EQ(reach.scenario, Completion{});
  EXPECT_EQ(f->status.answer(Goal::kFirstSeed, false).kind, Answer::kImpossible);
}

// Teams 0 and 1 can end level at 1-1: whichever wins the open game leads.
// That team 0 can miss the title only a witness run shows (the flows leave
// the tie to be broken); without a run, and with no budget for the
// tie-group proof, the answer stays open.
TEST(TeamAnswers, WitnessRunsAreRationed) {
  const auto none = status_of(owned_season({game(1, 0, 3)}, {game(0, 1, 0)}), 0, {.scenarios = 0});
  EXPECT_EQ(none->status.answer(Goal::kDivisionTitle, false).kind, Answer::kOpen);
  const auto one = status_of(owned_season({game(1, 0, 3)}, {game(0, 1, 0)}), 0, {.scenarios = 1});
  const Answer a = one->status.answer(Goal::kDivisionTitle, false);
  EXPECT_EQ(a.kind, Answer::kWitness);
  EXPECT_EQ(a.scenario, Completion{2});
}

TEST(TeamAnswers, TryScenarioReportsTheCoinToss) {
  // A cycle of three in division 0 once team 2 beats team 0.
  const auto f = status_of(owned_season({game(1, 0, 3), game(2, 1, 3)}, {game(0, 2, 0)}), 0);
  const Answer tossed = f->status.try_scenario(Goal::kDivisionTitle, {2}, true);
  EXPECT_EQ(tossed.kind, Answer::kWitness);
  EXPECT_TRUE(tossed.coin_toss);
  const Answer plain = f->status.try_scenario(Goal::kDivisionTitle, {0}, true);
  EXPECT_EQ(plain.kind, Answer::kWitness);
  EXPECT_FALSE(plain.coin_toss);
  EXPECT_EQ(f->status.try_scenario(Goal::kDivisionTitle, {0}, false).kind, Answer::kOpen);
}

TEST(TeamAnswers, SelfCheckRejectsACompletionThatContradictsTheProof) {
  const auto f = status_of(owned_season({game(1, 0, 3)}, {game(0, 2, 0)}), 0);
  EXPECT_NO_THROW(f->status.verify_no(Goal::kDivisionTitle, true, {2}));
  try {
    f->status.verify_no(Goal::kDivisionTitle, true, {clinching::kFree});
    ADD_FAILURE() << "no error";
  } catch (const EngineError& e) {
    EXPECT_STREQ(e.what(), "A clinching proof failed its self-check");
  }
}

}  // namespace
}  // namespace gridstat
