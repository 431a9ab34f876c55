#include "clinching/prove_tie_groups.h"

#include <gtest/gtest.h>

#include "clinching/scenario_runner.h"
#include "support/clinching_fixture.h"
#include "support/season_builder.h"

namespace gridstat {
namespace {

using testing::game;

// Team 0 and team 1 are 1-1 and team 0 won their meeting; teams 2 and 3 lost
// their only games, team 12 won both of its. Only a game of the other
// conference is still open.
std::unique_ptr<testing::OwnedSeason> settled_division() {
  return testing::owned_season({game(1, 0, 3), game(0, 4, 3), game(5, 1, 3), game(2, 7, 3),
                                game(3, 8, 3), game(13, 12, 3), game(14, 12, 3)},
                               {game(20, 21, 0)});
}

struct Proving {
  explicit Proving(const testing::OwnedSeason& s)
      : runner(s.played, s.remaining, s.league, s.season.seeds),
        status(s.season, 0, flow, runner, over, true) {
    status.proof_checks = 20000;
    status.proof_partitions = 2147483647;
    status.proof_retries = 128;
    status.proof_cases = 512;
  }

  Answer prove(Goal goal, bool reach) {
    Answer out;
    out.kind = Answer::kWitness;  // overwritten whatever the result
    prove_tie_groups(out, status, goal, reach);
    return out;
  }

  MaxFlow flow;
  ScenarioRunner runner;
  SeasonOver over;
  TeamStatus status;
};

TEST(ProveTieGroups, WithoutOpenRivalsOneLeafDecides) {
  const auto s = settled_division();
  Proving p(*s);
  // Level with team 1, X wins the tie: it cannot miss the title.
  p.status.proof_checks = 1;
  EXPECT_EQ(p.prove(Goal::kDivisionTitle, false).kind, Answer::kImpossible);
  p.status.proof_checks = 0;
  EXPECT_EQ(p.prove(Goal::kDivisionTitle, false).kind, Answer::kOpen);
  EXPECT_TRUE(p.status.proofs[1] != nullptr);
  EXPECT_TRUE(p.status.proofs[0] == nullptr);
}

TEST(ProveTieGroups, WitnessWithHomeWinsEndsTheSearch) {
  const auto s = settled_division();
  Proving p(*s);
  const Answer a = p.prove(Goal::kDivisionTitle, true);
  ASSERT_EQ(a.kind, Answer::kWitness);
  ASSERT_TRUE(a.scenario.has_value());
  EXPECT_EQ(*a.scenario, Completion{2});
}

TEST(ProveTieGroups, RivalSurelyAboveSkipsTheFirstSeedWithoutBudget) {
  const auto s = settled_division();
  Proving p(*s);
  p.status.proof_checks = 0;
  EXPECT_EQ(p.prove(Goal::kFirstSeed, true).kind, Answer::kImpossible);
  // The miss question has a node to visit and no budget for it.
  EXPECT_EQ(p.prove(Goal::kFirstSeed, false).kind, Answer::kOpen);
  p.status.proof_checks = 1;
  EXPECT_EQ(p.prove(Goal::kFirstSeed, false).kind, Answer::kWitness);
}

TEST(ProveTieGroups, TeamProofsAreBuiltOncePerIndex) {
  const auto s = settled_division();
  Proving p(*s);
  TieProof& wins = status_proof(p.status, 0);
  EXPECT_EQ(&status_proof(p.status, 0), &wins);
  EXPECT_EQ(wins.tie_level(0), 2);
  EXPECT_NE(&status_proof(p.status, 2), &wins);
  EXPECT_EQ(p.status.level_sides(Goal::kDivisionTitle, true, 1u << 1), 1u << 1);
}

}  // namespace
}  // namespace gridstat
