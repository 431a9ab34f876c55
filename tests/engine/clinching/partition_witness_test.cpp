// Answers whose witness needs the games outside a tie played one particular
// way: the fixture seasons at the states where the flow's completion, filled
// with home wins or away wins, keeps the tie but breaks it the wrong way.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "clinching/witness_hunt.h"
#include "support/fixture_question.h"
#include "support/simulated_states.h"
#include "support/status_fixture.h"

namespace gridstat {
namespace {

using Question = testing::FixtureQuestion;
using testing::fixture_state;

// The question's team with self-checks and a single season's budgets, but
// `witness_runs` retries and leaning completions, room for `cases` deferred
// partitions, no games fixed in turn and no tries with the ties leaned, so
// that only leaning completions can show the answer.
std::unique_ptr<testing::StatusFixture> asking(const Question& q, int witness_runs,
                                               int cases = 512) {
  ProofBudgets budgets = ProofBudgets::single_season();
  budgets.retries = witness_runs;
  budgets.cases = cases;
  budgets.branches = 0;
  budgets.lean_ties = false;
  return testing::status_of(fixture_state(q), q.team, budgets, true);
}

// Every ranking of the completion shows the answer, or some ranking does when
// the witness says it needs a coin toss.
bool replays(ScenarioRunner& runner, const Answer& a, const Question& q, int seeds) {
  int shown = 0;
  int rankings = 0;
  runner.run(*a.scenario, 4096,
             [&](const RankResult& division, const RankResult& conference, bool) {
               ++rankings;
               shown += goal_reached(q.goal, q.team, division, conference, seeds) == q.reach;
               return false;
             });
  return a.coin_toss ? shown > 0 : shown == rankings;
}

class PartitionWitness : public ::testing::TestWithParam<Question> {};

TEST_P(PartitionWitness, LeaningCompletionShowsTheAnswer) {
  const Question& q = GetParam();
  const auto f = asking(q, 128);
  const Answer a = f->status.answer(q.goal, q.reach);
  ASSERT_EQ(a.kind, Answer::kWitness);
  ASSERT_TRUE(a.scenario.has_value());
  EXPECT_TRUE(replays(f->runner, a, q, q.seeds));
}

// With no room to defer a partition, its witness is looked for at once.
TEST_P(PartitionWitness, WithoutDeferralTheWitnessIsSoughtAtOnce) {
  const Question& q = GetParam();
  const auto f = asking(q, 128, 0);
  const Answer a = f->status.answer(q.goal, q.reach);
  ASSERT_EQ(a.kind, Answer::kWitness);
  EXPECT_TRUE(replays(f->runner, a, q, q.seeds));
}

TEST_P(PartitionWitness, WithoutRunsLeftTheAnswerStaysOpen) {
  const Question& q = GetParam();
  const auto f = asking(q, 0);
  EXPECT_EQ(f->status.answer(q.goal, q.reach).kind, Answer::kOpen);
}

// Answers that the flows and witness runs of the analysis leave open when
// its tie-group proof has no budget at all: the hunt climbs from the
// completion leaning the team's way to one that shows the answer.
class HuntWitness : public ::testing::TestWithParam<Question> {};

// The question's team of the season once the analysis with `budgets` left
// the answer open, and the hunt of `runs` rankings, whose witness must
// replay.
void expect_hunt_finds(std::unique_ptr<testing::OwnedSeason> season, const Question& q,
                       const ProofBudgets& budgets, int runs) {
  const auto f = testing::status_of(std::move(season), q.team, budgets, true);
  ASSERT_EQ(f->status.answer(q.goal, q.reach).kind, Answer::kOpen);
  const Answer a = hunt_witness(f->status, f->runner, q.goal, q.reach, runs);
  ASSERT_EQ(a.kind, Answer::kWitness);
  ASSERT_TRUE(a.scenario.has_value());
  EXPECT_TRUE(replays(f->runner, a, q, q.seeds));
  EXPECT_EQ(hunt_witness(f->status, f->runner, q.goal, q.reach, 0).kind, Answer::kOpen);
}

// The same once the analysis without any budget left the answer open.
void expect_hunt_finds(const Question& q, int runs) {
  ProofBudgets none = ProofBudgets::single_season();
  none.scenarios = none.checks = none.retries = none.cases = none.branches = 0;
  expect_hunt_finds(fixture_state(q), q, none, runs);
}

TEST_P(HuntWitness, ClimbsToTheAnswerTheProofsLeaveOpen) {
  expect_hunt_finds(GetParam(), ProofBudgets::kHuntRuns);
}

INSTANTIATE_TEST_SUITE_P(
    FixtureStates, HuntWitness,
    ::testing::Values(Question{"season_a", 6, 12, 8, Goal::kFirstSeed, true},
                      Question{"season_b", 7, 13, 20, Goal::kFirstSeed, true},
                      Question{"season_a", 6, 15, 26, Goal::kDivisionTitle, true},
                      Question{"season_a", 6, 16, 23, Goal::kPlayoffBerth, true}));

// Answers whose witness the hunt reaches in a handful of rankings, where
// climbing a game at a time from the same start does not reach it at all:
// a rival ranked ahead of the team at its record loses its division to a
// mate raised to that record (division title, first seed), or the start
// holds the rivals of a berth as the flow allows (X's division or a set of
// the wild cards').
class HuntInFewRuns : public ::testing::TestWithParam<Question> {};

constexpr int kFewRuns = 4;  // two starts, each ranked and one move tried

TEST_P(HuntInFewRuns, FindsTheWitnessTheClimbMisses) { expect_hunt_finds(GetParam(), kFewRuns); }

INSTANTIATE_TEST_SUITE_P(
    FixtureStates, HuntInFewRuns,
    ::testing::Values(Question{"season_a", 6, 10, 14, Goal::kDivisionTitle, true},
                      Question{"season_b", 7, 12, 27, Goal::kFirstSeed, true},
                      Question{"season 6", 6, 11, 23, Goal::kFirstSeed, true},
                      Question{"season 9", 7, 12, 23, Goal::kFirstSeed, true},
                      Question{"season_a", 6, 15, 19, Goal::kPlayoffBerth, true},
                      Question{"season_b", 7, 13, 14, Goal::kPlayoffBerth, true},
                      Question{"season 2", 6, 12, 19, Goal::kPlayoffBerth, true}));

// Simulated seasons after week 12 where the analysis of one of many seasons
// leaves an answer open that the hunt shows: the flow holds strictly below
// a rival X loses the tie to only once another is let level, or X wins
// only a tie larger than the flow leaves (head to head then needs a sweep,
// and the later steps weigh the whole group). Its `name` is the state's in
// data/simulated_after_week_12.csv; the answer is always to reach.
class HuntOfSimulatedSeason : public ::testing::TestWithParam<Question> {};

// The same for a simulated season of data/simulated_after_week_12.csv
// once the analysis with the many-season budgets left the answer open.
void expect_hunt_finds_simulated(const Question& q) {
  const testing::SimulatedState s = testing::simulated_state(
      std::filesystem::path(__FILE__).parent_path() / "data" / "simulated_after_week_12.csv",
      q.name);
  ASSERT_FALSE(s.open.empty());
  auto season = testing::owned_season(s.played, s.open, q.seeds, testing::fixture_league());
  const ProofBudgets budgets =
      ProofBudgets::simulated_season(season->season.remaining_games[q.team]);
  expect_hunt_finds(std::move(season), q, budgets, ProofBudgets::kHuntRuns);
}

TEST_P(HuntOfSimulatedSeason, ShowsWhatTheManySeasonBudgetsLeaveOpen) {
  expect_hunt_finds_simulated(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    SimulatedStates, HuntOfSimulatedSeason,
    ::testing::Values(Question{"season_a sim 597", 6, 12, 16, Goal::kPlayoffBerth, true},
                      Question{"season_a sim 635", 6, 12, 10, Goal::kFirstSeed, true},
                      Question{"season_b sim 412", 7, 12, 31, Goal::kFirstSeed, true},
                      Question{"season_b sim 760", 7, 12, 1, Goal::kFirstSeed, true},
                      Question{"season_a sim 229", 6, 12, 7, Goal::kFirstSeed, true}));

// Simulated seasons where neither the starts nor the steering of the hunt
// reach the first seed: the nearest completion keeps level with X a mate
// that beats it on the tie-break, and only another split of the conference
// shows the answer, that mate pushed below X or mates from below raised to
// its record (sim 913: one that beat X head to head, whom the steps after
// it place behind X in the larger tie).
class HuntOfOtherSplit : public ::testing::TestWithParam<Question> {};

TEST_P(HuntOfOtherSplit, ChoosesASplitTheSteeringMisses) {
  expect_hunt_finds_simulated(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    SimulatedStates, HuntOfOtherSplit,
    ::testing::Values(Question{"season_b sim 942", 7, 12, 4, Goal::kFirstSeed, true},
                      Question{"season_b sim 973", 7, 12, 24, Goal::kFirstSeed, true},
                      Question{"season_b sim 913", 7, 12, 11, Goal::kFirstSeed, true}));

// Simulated seasons whose first seed X takes only in a wide tie: X wins
// out, mates that X's tie with the nearest completion's level mates left
// below are raised to its record, and among the division winners of that
// tie their conference records and strengths, leaned X's way, are steered
// until X comes first (sim 296: only after a dozen rounds, the winners'
// tie turned a step at a time).
class HuntOfWideTie : public ::testing::TestWithParam<Question> {};

TEST_P(HuntOfWideTie, SteersTheDivisionWinnersOfAWideTie) {
  expect_hunt_finds_simulated(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    SimulatedStates, HuntOfWideTie,
    ::testing::Values(Question{"season_a sim 53", 6, 12, 22, Goal::kFirstSeed, true},
                      Question{"season_b sim 361", 7, 12, 29, Goal::kFirstSeed, true},
                      Question{"season_b sim 296", 7, 12, 3, Goal::kFirstSeed, true}));

// Answers the analysis proves impossible: the hunt, whose witnesses are all
// ranked, finds none.
class HuntOfImpossible : public ::testing::TestWithParam<Question> {};

TEST_P(HuntOfImpossible, FindsNoWitness) {
  const Question& q = GetParam();
  const auto f = asking(q, 128);
  EXPECT_EQ(hunt_witness(f->status, f->runner, q.goal, q.reach, ProofBudgets::kHuntRuns).kind,
            Answer::kOpen);
  EXPECT_EQ(f->status.answer(q.goal, q.reach).kind, Answer::kImpossible);
}

INSTANTIATE_TEST_SUITE_P(FixtureStates, HuntOfImpossible,
                         ::testing::Values(Question{"season_b", 7, 15, 25, Goal::kFirstSeed, true},
                                           Question{"season_a", 6, 13, 4, Goal::kFirstSeed, true}));

INSTANTIATE_TEST_SUITE_P(
    FixtureStates, PartitionWitness,
    ::testing::Values(Question{"season_b", 7, 15, 8, Goal::kDivisionTitle, false},
                      Question{"season_b", 7, 15, 25, Goal::kDivisionTitle, true},
                      Question{"season_b", 7, 15, 8, Goal::kPlayoffBerth, false},
                      Question{"season_a", 6, 15, 13, Goal::kPlayoffBerth, false},
                      Question{"season_a", 6, 13, 4, Goal::kPlayoffBerth, true}));

}  // namespace
}  // namespace gridstat
