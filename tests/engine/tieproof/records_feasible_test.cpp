#include <gtest/gtest.h>

#include <vector>

#include "tieproof/proof_season.h"
#include "tieproof/tie_proof.h"

namespace gridstat {
namespace {

using testing::game;
using testing::ProofSeason;
using testing::teams;

// Team 1 still meets teams 2, 3 and 4 once each; team 0 has played once.
ProofSeason three_open_games() {
  return ProofSeason({game(5, 0, 3)}, {game(1, 2, 0), game(3, 1, 0), game(1, 4, 0)});
}

TEST(RecordsFeasible, FactsAgainstTeamsWithoutOpenGames) {
  const ProofSeason s = three_open_games();
  TiePicks p = s.picks(0, true);
  p.set_context(0, 0, 0);
  const PairBounds& b = p.bounds();
  EXPECT_TRUE(p.jointly_feasible(b, {}, {}));
  const std::vector<Fact> none_open = {{1, teams({6}), 0, 0}};
  EXPECT_TRUE(p.jointly_feasible(b, none_open, {}));
  const std::vector<Fact> needs_more = {{1, teams({6}), 1, 1}};
  EXPECT_FALSE(p.jointly_feasible(b, {}, needs_more));
}

TEST(RecordsFeasible, FactsOnOneSetAreIntersected) {
  const ProofSeason s = three_open_games();
  TiePicks p = s.picks(0, true);
  p.set_context(0, 0, 0);
  // Winning both of {2, 3} and winning at most one of them.
  const std::vector<Fact> first = {{1, teams({2, 3}), 4, 4}};
  const std::vector<Fact> second = {{1, teams({2, 3, 9}), 0, 2}};
  EXPECT_TRUE(p.jointly_feasible(p.bounds(), first, {}));
  EXPECT_TRUE(p.jointly_feasible(p.bounds(), second, {}));
  EXPECT_FALSE(p.jointly_feasible(p.bounds(), first, second));
  // Facts of different teams compete for one game.
  const std::vector<Fact> both_win = {{1, teams({2}), 2, 2}, {2, teams({1}), 1, 2}};
  EXPECT_FALSE(p.jointly_feasible(p.bounds(), both_win, {}));
}

TEST(RecordsFeasible, CrossingSetsAreTestedInTwoPasses) {
  const ProofSeason s = three_open_games();
  TiePicks p = s.picks(0, true);
  p.set_context(0, 0, 0);
  const PairBounds& b = p.bounds();
  // {2, 3} and {3, 4} cross. The second set alone contradicts the total.
  const std::vector<Fact> facts = {
      {1, teams({2, 3, 4}), 0, 2}, {1, teams({2, 3}), 0, 4}, {1, teams({3, 4}), 4, 4}};
  EXPECT_FALSE(p.jointly_feasible(b, facts, {}));
  const std::vector<Fact> loose = {
      {1, teams({2, 3, 4}), 0, 2}, {1, teams({2, 3}), 0, 4}, {1, teams({3, 4}), 0, 2}};
  EXPECT_TRUE(p.jointly_feasible(b, loose, {}));

  std::vector<RecordBound> records = {
      {1, teams({2, 3, 4}), 0, 2, true, false}, {1, teams({2, 3}), 0, 4, false, false},
      {1, teams({3, 4}), 4, 4, false, false},   {2, teams({1}), 0, 2, true, false},
      {3, teams({1}), 0, 2, true, false},       {4, teams({1}), 0, 2, true, false}};
  EXPECT_TRUE(p.records_feasible(b, records, false));
  EXPECT_FALSE(records[1].crossing);
  EXPECT_TRUE(records[2].crossing);
  EXPECT_FALSE(p.records_feasible(b, records, true));
  EXPECT_TRUE(records[2].crossing);  // the second pass keeps the flags
}

TEST(RecordsFeasible, RecordBeyondItsGamesIsInfeasible) {
  const ProofSeason s = three_open_games();
  TiePicks p = s.picks(0, true);
  p.set_context(0, 0, 0);
  const std::vector<Fact> three_from_one = {{1, teams({2}), 3, 3}};
  EXPECT_FALSE(p.jointly_feasible(p.bounds(), three_from_one, {}));
  const std::vector<Fact> two_from_one = {{1, teams({2}), 2, 2}};
  EXPECT_TRUE(p.jointly_feasible(p.bounds(), two_from_one, {}));
}

TEST(RecordsFeasible, PairBoundsOfTheContextHold) {
  const ProofSeason s = three_open_games();
  TiePicks p = s.picks(0, true);
  // Team 1 at 0-0 with three games left is level with X's 1-0 only by
  // winning all three, so team 2 takes nothing from its game with team 1.
  p.set_context(0, teams({1}), 0);
  ASSERT_TRUE(p.bounds().feasible);
  const std::vector<Fact> short_of_two = {{1, teams({2}), 0, 1}};
  EXPECT_FALSE(p.jointly_feasible(p.bounds(), short_of_two, {}));
  const std::vector<Fact> two = {{1, teams({2, 3}), 4, 4}};
  EXPECT_TRUE(p.jointly_feasible(p.bounds(), two, {}));
}

}  // namespace
}  // namespace gridstat
