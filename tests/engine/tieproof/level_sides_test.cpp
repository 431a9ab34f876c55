#include <gtest/gtest.h>

#include <vector>

#include "tieproof/proof_season.h"
#include "tieproof/tie_proof.h"

namespace gridstat {
namespace {

using testing::game;
using testing::ProofSeason;
using testing::teams;

// Division 0 all at 2-2: 0 beat 1 and 3, 2 beat 0 and 1, 3 beat 2 twice.
ProofSeason ordered_division() {
  return ProofSeason(
      {game(1, 0, 3), game(0, 2, 3), game(3, 0, 3), game(1, 2, 3), game(2, 3, 3), game(2, 3, 3),
       game(0, 20, 3), game(21, 1, 3), game(22, 1, 3), game(3, 23, 3)},
      {});
}

std::uint64_t sides(unsigned ahead, unsigned behind) {
  return ahead | (static_cast<std::uint64_t>(behind) << 32);
}

TEST(LevelSides, DivisionRivalsOnEitherSideOrNeither) {
  const ProofSeason s = ordered_division();
  TieProof p = s.proof(0, true);
  // Team 1 loses to X in every sub-tie, team 2 beats X in every one.
  EXPECT_EQ(p.division_sides(teams({1})), sides(teams({1}), 0));
  EXPECT_EQ(p.division_sides(teams({2})), sides(0, teams({2})));
  EXPECT_EQ(p.division_sides(teams({1, 2})), sides(teams({1}), teams({2})));
  // X beats team 3 alone, but with team 2 level team 3 comes first.
  EXPECT_EQ(p.division_sides(teams({3})), sides(teams({3}), 0));
  EXPECT_EQ(p.division_sides(teams({2, 3})), sides(0, teams({2})));
  EXPECT_EQ(p.division_sides(teams({4, 5})), 0u);
}

TEST(LevelSides, ConferenceSidesWithoutOutsideRivalsAreTheDivisionSides) {
  const ProofSeason s = ordered_division();
  TieProof p = s.proof(0, true);
  const std::uint64_t division = p.division_sides(teams({1, 2}));
  EXPECT_EQ(p.conference_sides(teams({1, 2}), true), division);
  EXPECT_EQ(p.conference_sides(teams({1, 2}), false), division);
  // X wins every division tie with team 1 and none with team 2.
  EXPECT_EQ(p.division_outcome(0, teams({1})), kAlways);
  EXPECT_EQ(p.division_outcome(0, teams({2})), kNever);
}

TEST(LevelSides, RepresentativeSetsTakeOneTeamPerDivision) {
  const ProofSeason s = ordered_division();
  const TiePicks p = s.picks(0, true);
  const std::vector<unsigned> expected = {teams({4}), teams({5}), teams({8}), teams({4, 8}),
                                          teams({5, 8})};
  EXPECT_EQ(p.representative_sets(teams({1, 4, 5, 8})), expected);
  EXPECT_TRUE(p.representative_sets(teams({1, 2})).empty());
}

}  // namespace
}  // namespace gridstat
