#include <gtest/gtest.h>

#include "tieproof/proof_season.h"
#include "tieproof/tie_proof.h"

namespace gridstat {
namespace {

using testing::game;
using testing::ProofSeason;
using testing::teams;

// Teams 0 and 1 finish 1-1 and team 1 won their meeting.
ProofSeason beaten_by_rival() {
  return ProofSeason({game(0, 1, 3), game(2, 0, 3), game(1, 3, 3)}, {});
}

TEST(BerthOutcomes, TeamAloneWithNothingAboveGetsEveryBerth) {
  const ProofSeason s = beaten_by_rival();
  TieProof p = s.proof(0, true);
  EXPECT_EQ(p.division_outcome(0, 0), kAlways);
  EXPECT_EQ(p.playoff_outcome(0, 0, 1), kAlways);
  EXPECT_EQ(p.first_seed_outcome(0, 0), kAlways);
}

TEST(BerthOutcomes, TeamsAboveSettleWhatTheyCan) {
  const ProofSeason s = beaten_by_rival();
  TieProof p = s.proof(0, true);
  EXPECT_EQ(p.division_outcome(teams({2}), 0), kNever);
  EXPECT_EQ(p.division_outcome(teams({2}), teams({1})), kNever);
  EXPECT_EQ(p.first_seed_outcome(teams({9}), 0), kNever);
  EXPECT_EQ(p.division_outcome(0, teams({1})), kNever);  // team 1 wins the tie
  // Without a wild card to take, X beaten to the title gets no berth.
  EXPECT_EQ(p.playoff_outcome(0, teams({1}), 0), kNever);
}

TEST(BerthOutcomes, TwoTeamsOfOneDivisionAboveTakeAWildCard) {
  const ProofSeason s = beaten_by_rival();
  TieProof p = s.proof(0, true);
  const unsigned above = teams({4, 5});
  // Alone in its division X wins it; the one wild card goes to 4 or 5.
  EXPECT_EQ(p.playoff_outcome(above, 0, 1), kAlways);
  // Beaten for the division by team 1, X needs a wild card: none is left.
  EXPECT_EQ(p.playoff_outcome(above, teams({1}), 1), kNever);
  // With two wild cards X takes the second.
  EXPECT_EQ(p.playoff_outcome(above, teams({1}), 2), kAlways);
}

TEST(BerthOutcomes, FirstSeedAmongLevelDivisionWinners) {
  // Teams 0 and 4 lead their divisions level; team 0 wins the wild-card
  // tie on strength of victory.
  const ProofSeason s({game(8, 0, 3), game(9, 0, -3), game(10, 0, -3), game(12, 0, 3),
                       game(8, 4, -3), game(9, 4, 3), game(10, 4, 3), game(13, 4, -3),
                       game(20, 12, 3), game(21, 12, 3), game(22, 12, 3)},
                      {});
  TieProof x = s.proof(0, true);
  EXPECT_EQ(x.first_seed_outcome(0, teams({4})), kAlways);
  x.set_context(0, teams({4}), 0);
  x.carry_facts(true, false);
  EXPECT_EQ(x.first_seed_outcome(0, teams({4})), kAlways);
  TieProof other = s.proof(4, true);
  EXPECT_EQ(other.first_seed_outcome(0, teams({0})), kNever);
}

}  // namespace
}  // namespace gridstat
