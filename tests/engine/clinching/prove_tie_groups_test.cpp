#include "clinching/prove_tie_groups.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <vector>

#include "support/fixture_question.h"
#include "support/fixture_seasons.h"
#include "support/season_builder.h"
#include "support/seeded_random.h"
#include "support/simulated_states.h"
#include "support/status_fixture.h"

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

// Team 0's analysis of the settled division with self-checks, allowed
// `checks` flow checks in the tie-group search and a single season's other
// budgets.
std::unique_ptr<testing::StatusFixture> proving(int checks = 20000) {
  ProofBudgets budgets = ProofBudgets::single_season();
  budgets.checks = checks;
  return testing::status_of(settled_division(), 0, budgets, true);
}

Answer prove(TeamStatus& status, Goal goal, bool reach) {
  Answer out;
  out.kind = Answer::kWitness;  // overwritten whatever the result
  prove_tie_groups(out, status, goal, reach);
  return out;
}

TEST(ProveTieGroups, WithoutOpenRivalsOneLeafDecides) {
  // Level with team 1, X wins the tie: it cannot miss the title.
  const auto one = proving(1);
  EXPECT_EQ(prove(one->status, Goal::kDivisionTitle, false).kind, Answer::kImpossible);
  // The miss question works on the proof of X losing out only.
  EXPECT_GT(one->status.tie_proof(1).cached_answers(), 0u);
  EXPECT_EQ(one->status.tie_proof(0).cached_answers(), 0u);
  const auto none = proving(0);
  EXPECT_EQ(prove(none->status, Goal::kDivisionTitle, false).kind, Answer::kOpen);
}

TEST(ProveTieGroups, WitnessWithHomeWinsEndsTheSearch) {
  const auto p = proving();
  const Answer a = prove(p->status, Goal::kDivisionTitle, true);
  ASSERT_EQ(a.kind, Answer::kWitness);
  ASSERT_TRUE(a.scenario.has_value());
  EXPECT_EQ(*a.scenario, Completion{2});
}

// The season's pool lends an answer the checks its own budget lacks and
// keeps what that answer did not use; an empty pool lends nothing.
TEST(ProveTieGroups, SeasonPoolLendsChecksAndKeepsTheRest) {
  struct Case {
    int own_checks;
    int pool;
    unsigned char kind;
    int pool_after;
  };
  for (const Case& c : {Case{0, 5, Answer::kImpossible, 4}, Case{1, 5, Answer::kImpossible, 5},
                        Case{0, 0, Answer::kOpen, 0}}) {
    int pool = c.pool;
    ProofBudgets budgets = ProofBudgets::single_season();
    budgets.checks = c.own_checks;
    budgets.pool = &pool;
    const auto p = testing::status_of(settled_division(), 0, budgets, true);
    SCOPED_TRACE(::testing::Message() << "own " << c.own_checks << ", pool " << c.pool);
    EXPECT_EQ(prove(p->status, Goal::kDivisionTitle, false).kind, c.kind);
    EXPECT_EQ(pool, c.pool_after);
  }
}

TEST(ProveTieGroups, RivalSurelyAboveSkipsTheFirstSeedWithoutBudget) {
  const auto none = proving(0);
  EXPECT_EQ(prove(none->status, Goal::kFirstSeed, true).kind, Answer::kImpossible);
  // The miss question has a node to visit and no budget for it.
  EXPECT_EQ(prove(none->status, Goal::kFirstSeed, false).kind, Answer::kOpen);
  const auto one = proving(1);
  EXPECT_EQ(prove(one->status, Goal::kFirstSeed, false).kind, Answer::kWitness);
}

// Team 1 beat team 0 twice and ends level with it at worst; teams 4 and 5
// each play team 1 once and can end on any side of team 0, which wins its
// two games left against team 8.
std::unique_ptr<testing::OwnedSeason> beaten_twice() {
  return testing::owned_season({game(0, 1, 3), game(1, 0, -3)},
                               {game(0, 8, 0), game(8, 0, 0), game(1, 4, 0), game(5, 1, 0)});
}

// Level with team 1, team 0 loses the division's tie, so it is never first,
// whatever teams 4 and 5 do: the search's first node proves that for every
// partition beneath it, within one check; each partition on its own would
// need far more.
TEST(ProveTieGroups, OneNodeProvesTheFirstSeedForThePartitionsBeneathIt) {
  struct Case {
    int checks;
    unsigned char kind;
  };
  for (const Case& c : {Case{1, Answer::kImpossible}, Case{0, Answer::kOpen}}) {
    ProofBudgets budgets = ProofBudgets::single_season();
    budgets.checks = c.checks;
    const auto p = testing::status_of(beaten_twice(), 0, budgets, true);
    SCOPED_TRACE(::testing::Message() << c.checks << " checks");
    EXPECT_EQ(prove(p->status, Goal::kFirstSeed, true).kind, c.kind);
  }
}

// Season a after week 15: team 29 wins out to 8-8 with a division mate and
// two teams of one other division above it, so it needs the one wild card
// left; six rivals can end level with it or on one side. The tie proofs
// find it out of every such tie at the search's first node, whose
// partitions one by one take twenty checks.
std::unique_ptr<testing::OwnedSeason> one_wild_card_left() {
  std::vector<Game> played;
  std::vector<Game> open;
  for (const auto& g : testing::example_season("season_a").games) {
    if (g.game.type == kRegularSeason) (g.week <= 15 ? played : open).push_back(g.game);
  }
  return testing::owned_season(std::move(played), std::move(open), 6, testing::fixture_league());
}

TEST(ProveTieGroups, OneNodeProvesTheBerthForThePartitionsBeneathIt) {
  struct Case {
    int checks;
    unsigned char kind;
  };
  for (const Case& c : {Case{1, Answer::kImpossible}, Case{0, Answer::kOpen}}) {
    auto season = one_wild_card_left();
    ProofBudgets budgets = ProofBudgets::simulated_season(season->season.remaining_games[29]);
    budgets.checks = c.checks;
    const auto p = testing::status_of(std::move(season), 29, budgets, true);
    SCOPED_TRACE(::testing::Message() << c.checks << " checks");
    EXPECT_EQ(prove(p->status, Goal::kPlayoffBerth, true).kind, c.kind);
  }
}

// Season b after week 15, team 7's first seed: its witness is the
// completion of a partition that the search meets after the first one its
// tie proofs leave open. With room to defer only that one, the search can
// no longer prove the answer, and must still try the completions of the
// partitions after it; with room for all, it finds the same witness.
TEST(ProveTieGroups, ASearchThatCanNoLongerProveStillTriesLaterPartitions) {
  for (const int cases : {1, 512}) {
    ProofBudgets budgets = ProofBudgets::single_season();
    budgets.cases = cases;
    budgets.retries = 0;
    budgets.branches = 0;
    budgets.lean_ties = false;
    const auto p = testing::status_of(testing::fixture_state("season_b", 7, 15), 7, budgets, true);
    SCOPED_TRACE(::testing::Message() << "room for " << cases << " deferred partitions");
    const Answer a = p->status.answer(Goal::kFirstSeed, true);
    ASSERT_EQ(a.kind, Answer::kWitness);
    ASSERT_TRUE(a.scenario.has_value());
    int shown = 0;
    int rankings = 0;
    p->runner.run(*a.scenario, 4096,
                  [&](const RankResult& division, const RankResult& conference, bool) {
                    ++rankings;
                    shown += goal_reached(Goal::kFirstSeed, 7, division, conference, 7);
                    return false;
                  });
    EXPECT_TRUE(a.coin_toss ? shown > 0 : shown == rankings);
  }
}

// Simulated season a after week 12, sim 340 of data/simulated_after_week_12.csv:
// team 9 cannot take the first seed, but its tie-group search needs a retry
// carrying facts at more partitions than the 32 that the old caps of a
// later try allowed (with 16 deferred partitions). Without count caps the
// checks a short try lends prove it, replayed on the completions of its
// partitions and on random completions of its groups; charged for all its
// work, that proof draws more of them than one counting its flows only.
std::unique_ptr<testing::OwnedSeason> many_retried_partitions() {
  const testing::SimulatedState s = testing::simulated_state(
      std::filesystem::path(__FILE__).parent_path() / "data" / "simulated_after_week_12.csv",
      "season_a sim 340");
  return testing::owned_season(s.played, s.open, 6, testing::fixture_league());
}

TEST(ProveTieGroups, WithoutCountCapsTheChecksLentProveWhatTheCapsLeftOpen) {
  struct Case {
    bool counts_all_work;
    int retries;
    int cases;
    unsigned char kind;
  };
  constexpr int kNoCap = std::numeric_limits<int>::max();
  std::vector<int> spent;
  for (const Case& c :
       {Case{true, kNoCap, kNoCap, Answer::kImpossible},
        Case{false, kNoCap, kNoCap, Answer::kImpossible}, Case{false, 32, 16, Answer::kOpen}}) {
    int lent = ProofBudgets::kShortTry;
    ProofBudgets budgets = ProofBudgets::open_answer(&lent);
    budgets.counts_all_work = c.counts_all_work;
    budgets.retries = c.retries;
    budgets.cases = c.cases;
    const auto p = testing::status_of(many_retried_partitions(), 9, budgets, true);
    SCOPED_TRACE(::testing::Message() << "all work " << c.counts_all_work << ", " << c.retries
                                      << " retries, " << c.cases << " cases");
    EXPECT_EQ(p->status.answer(Goal::kFirstSeed, true).kind, c.kind);
    spent.push_back(ProofBudgets::kShortTry - lent);
    if (c.kind != Answer::kImpossible) continue;
    testing::SeededRandom random(340);
    EXPECT_TRUE(p->status.check_no(Goal::kFirstSeed, true, 4, random, [] {}));
  }
  EXPECT_GT(spent[0], spent[1]);
}

// The tie proofs' retries carrying facts make most of that state's work:
// a try charged for all its work pays for what they ran at the stated rate,
// while one counting its flows only spends less than that on the same proof.
TEST(ProveTieGroups, ATryChargedForAllItsWorkPaysForItsTieProofs) {
  for (const bool counts_all_work : {true, false}) {
    int lent = ProofBudgets::kMostPerOpenAnswer;
    ProofBudgets budgets = ProofBudgets::open_answer(&lent);
    budgets.counts_all_work = counts_all_work;
    const auto p = testing::status_of(many_retried_partitions(), 9, budgets, false);
    const std::uint64_t before = p->status.tie_proof_work();
    SCOPED_TRACE(::testing::Message() << "all work " << counts_all_work);
    ASSERT_EQ(prove(p->status, Goal::kFirstSeed, true).kind, Answer::kImpossible);
    const auto paid = static_cast<std::uint64_t>(ProofBudgets::kMostPerOpenAnswer - lent) *
                      ProofBudgets::kProofWorkPerCheck;
    const std::uint64_t work = p->status.tie_proof_work() - before;
    EXPECT_GT(work, 0u);
    EXPECT_EQ(paid >= work, counts_all_work) << paid << " paid for " << work;
  }
}

TEST(ProveTieGroups, TeamProofsAreBuiltOncePerIndex) {
  const auto p = proving();
  TieProof& wins = p->status.tie_proof(0);
  EXPECT_EQ(&p->status.tie_proof(0), &wins);
  EXPECT_EQ(wins.tie_level(0), 2);
  EXPECT_NE(&p->status.tie_proof(2), &wins);
  EXPECT_EQ(wins.division_sides(1u << 1), 1u << 1);
}

}  // namespace
}  // namespace gridstat
