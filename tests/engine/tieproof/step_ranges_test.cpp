#include <gtest/gtest.h>

#include "season/engine_error.h"
#include "tieproof/proof_season.h"
#include "tieproof/tie_proof.h"

namespace gridstat {
namespace {

using testing::game;
using testing::ProofSeason;
using testing::teams;
using Procedure = TieProcedure;

bool same_range(const ValueRange& a, const ValueRange& b) {
  return a.low_num == b.low_num && a.low_den == b.low_den && a.high_num == b.high_num &&
         a.high_den == b.high_den;
}

// Teams 1 and 2 still meet twice; team 0 has played once.
ProofSeason two_open_meetings() {
  return ProofSeason({game(4, 0, 3)}, {game(1, 2, 0), game(2, 1, 0)});
}

TEST(PairBounds, TightenMovesBothDirectionsOfOnePair) {
  const ProofSeason s = two_open_meetings();
  const TiePicks p = s.picks(0, true);
  PairBounds b;
  b.high[1][2] = b.high[2][1] = 4;
  EXPECT_EQ(p.tighten(b, 1, teams({2}), 3, 4), teams({1, 2}));
  EXPECT_EQ(b.low[1][2], 3);
  EXPECT_EQ(b.high[1][2], 4);
  EXPECT_EQ(b.low[2][1], 0);
  EXPECT_EQ(b.high[2][1], 1);
  EXPECT_TRUE(b.feasible);
  EXPECT_EQ(p.tighten(b, 1, teams({2}), 3, 4), 0u);  // nothing left to move

  // Without open games against the set only a need of zero can be met.
  EXPECT_EQ(p.tighten(b, 1, teams({5}), 0, 0), 0u);
  EXPECT_TRUE(b.feasible);
  p.tighten(b, 1, 0, 1, 2);
  EXPECT_FALSE(b.feasible);
  EXPECT_EQ(p.tighten(b, 1, teams({2}), 0, 4), 0u);
}

TEST(PairBounds, ContextPropagatesThroughChainsOfPairs) {
  // Team 0 is 1-1. Team 1 (0-2, two open games) is level only by winning
  // both; team 2 (1-0) then lost to team 1 and needs a tie against team 3.
  const ProofSeason s({game(4, 0, 3), game(0, 5, 3), game(1, 5, 3), game(1, 6, 3), game(7, 2, 3)},
                      {game(1, 2, 0), game(1, 9, 0), game(2, 3, 0)});
  TiePicks p = s.picks(0, true);
  EXPECT_EQ(p.tie_level(1), 4);
  EXPECT_EQ(p.tie_level(2), 3);
  p.set_context(0, teams({1, 2}), 0);
  EXPECT_TRUE(p.bounds().feasible);
  EXPECT_EQ(p.bounds().low[1][2], 2);
  EXPECT_EQ(p.bounds().low[1][9], 2);
  EXPECT_EQ(p.bounds().high[2][1], 0);
  EXPECT_EQ(p.bounds().low[2][3], 1);
  EXPECT_EQ(p.bounds().high[2][3], 1);
  EXPECT_EQ(p.bounds().high[3][2], 1);

  const HalfWins h = p.bounded_half_wins(p.bounds(), 1, teams({2, 5}));
  EXPECT_EQ(h.games, 2);
  EXPECT_EQ(h.decided, 0);
  EXPECT_EQ(h.low, 2);
  EXPECT_EQ(h.high, 2);
  // Without the context's bounds, team 1 pinned at its level must still win.
  const HalfWins pinned = p.half_wins_range(1, teams({2}), teams({1}), nullptr);
  EXPECT_EQ(pinned.low, 2);
  EXPECT_EQ(pinned.high, 2);

  // Team 3 (one game) is level through the same tie; below X it would have
  // to lose to team 2, which then ends above the level.
  EXPECT_EQ(p.tie_level(3), 1);
  p.set_context(0, teams({1, 2, 3}), 0);
  EXPECT_TRUE(p.bounds().feasible);
  p.set_context(0, teams({1, 2}), teams({3}));
  EXPECT_FALSE(p.bounds().feasible);
}

TEST(StepRanges, EqualRecordsMeetAtTheirCommonPercentage) {
  TeamArray<HalfWins> r{};
  r[3] = {4, 0, 2, 6};
  r[7] = {2, 0, 0, 2};
  EXPECT_TRUE(equal_records(teams({3, 7}), r));
  EXPECT_EQ(r[3].low, 2);
  EXPECT_EQ(r[3].high, 4);
  EXPECT_EQ(r[7].low, 1);
  EXPECT_EQ(r[7].high, 2);

  r[3] = {4, 0, 4, 4};
  r[7] = {2, 0, 0, 1};
  EXPECT_FALSE(equal_records(teams({3, 7}), r));

  // A member without games stands at zero and holds the others there.
  r[3] = {4, 0, 0, 3};
  r[7] = {0, 0, 0, 0};
  EXPECT_TRUE(equal_records(teams({3, 7}), r));
  EXPECT_EQ(r[3].high, 0);

  r[3] = {4, 0, 1, 6};
  EXPECT_TRUE(at_half(teams({3}), r));
  EXPECT_EQ(r[3].low, 4);
  EXPECT_EQ(r[3].high, 4);
  r[3] = {4, 0, 0, 3};
  EXPECT_FALSE(at_half(teams({3}), r));
}

TEST(StepRanges, CommonGamesOfAWildCardGroupNeedFourOpponents) {
  std::vector<Game> played = {game(8, 0, 3),  game(9, 0, -3), game(10, 0, 3),
                              game(8, 4, -3), game(9, 4, 3),  game(10, 4, 3)};
  for (const bool fourth : {false, true}) {
    if (fourth) {
      played.push_back(game(11, 0, -3));
      played.push_back(game(11, 4, -3));
    }
    const ProofSeason s(played, {});
    const TiePicks p = s.picks(0, true);
    const unsigned group = teams({0, 4});
    Passage passage;
    p.ranges(Step::kHeadToHeadSweep, group, Procedure::kWildCard, passage, {});
    p.ranges(Step::kConferenceRecord, group, Procedure::kWildCard, passage, {});
    const StepRanges common =
        p.ranges(Step::kCommonGames, group, Procedure::kWildCard, passage, {});
    EXPECT_EQ(common.applies, fourth);
    EXPECT_EQ(common.common, fourth ? teams({8, 9, 10, 11}) : teams({8, 9, 10}));
    const StepRanges sov =
        p.ranges(Step::kStrengthOfVictory, group, Procedure::kWildCard, passage, {});
    EXPECT_EQ(sov.earlier.count, fourth ? 3u : 2u);
    if (fourth) {
      // 0 beat 8 and 10 of the four, team 4 beat 9 and 10.
      EXPECT_TRUE(same_range(common.ranges[0], {4, 8, 4, 8}));
      EXPECT_TRUE(same_range(common.ranges[4], {4, 8, 4, 8}));
    }
    // The division procedure has no minimum.
    Passage division;
    division.initialized = false;
    EXPECT_TRUE(p.ranges(Step::kCommonGames, group, Procedure::kDivision, division, {}).applies);
  }
}

TEST(StepRanges, StrengthRanges) {
  // Team 5 still plays team 7; team 0 beat team 4, which played only once.
  const ProofSeason s({game(4, 0, 3), game(6, 5, 3), game(6, 7, 3)}, {game(5, 7, 0)});
  TiePicks p = s.picks(0, true);
  EXPECT_TRUE(same_range(p.sov_range(5, 0), {0, 1, 1, 1}));
  EXPECT_TRUE(same_range(p.sov_range(0, 0), {0, 2, 0, 2}));
  // Team 6 met 5 and 7: 2 games each, 5 has 2 or 4 half-wins, 7 has 2 to 4.
  EXPECT_TRUE(same_range(p.sos_range(6, 0), {4, 8, 8, 8}));
  EXPECT_EQ(p.tie_level(5), 4);
  EXPECT_TRUE(same_range(p.sos_range(6, teams({5})), {6, 8, 8, 8}));
}

TEST(StepRanges, InfeasibleContextEmptiesEveryRange) {
  // Teams 1 and 2 both need to win their game against each other.
  const ProofSeason s({game(4, 0, 3), game(0, 5, 3), game(1, 6, 3), game(2, 7, 3)},
                      {game(1, 2, 0)});
  TiePicks p = s.picks(0, true);
  EXPECT_EQ(p.tie_level(1), 2);
  EXPECT_EQ(p.tie_level(2), 2);
  p.set_context(0, teams({1, 2}), 0);
  EXPECT_FALSE(p.bounds().feasible);
  const unsigned group = teams({0, 1, 2});
  Passage passage;
  const StepRanges r = p.ranges(Step::kHeadToHead, group, Procedure::kDivision, passage, {});
  EXPECT_TRUE(r.has_bounds);
  for (int t : {0, 1, 2}) EXPECT_TRUE(same_range(r.ranges[t], kEmptyRange)) << t;
  EXPECT_EQ(p.possible_picks(group, Procedure::kDivision), 0u);
  TieProof proof = s.proof(0, true);
  proof.set_context(0, teams({1, 2}), 0);
  EXPECT_EQ(proof.division_outcome(0, teams({1, 2})), kNoCase);
}

TEST(StepRanges, TeamThatCannotBeLevelIsRefused) {
  const ProofSeason s({game(4, 0, 3), game(1, 5, 3)}, {});
  TiePicks p = s.picks(0, true);
  Passage passage;
  try {
    p.ranges(Step::kHeadToHead, teams({0, 1}), Procedure::kDivision, passage, {});
    ADD_FAILURE() << "no error";
  } catch (const EngineError& e) {
    EXPECT_STREQ(e.what(), "A team in a tie group can't reach the tie level");
  }
}

TEST(StepRanges, PassageCarriesEarlierStepsIntoBounds) {
  // Teams 1 and 2 tied with X at 1-1 in the division; their records against
  // division rivals depend on their open game against each other.
  const ProofSeason s = ProofSeason({game(1, 0, 3), game(3, 2, 3)}, {game(1, 2, 0), game(3, 0, 0)});
  TiePicks p = s.picks(0, false);
  p.set_context(0, teams({1, 2, 3}), 0);
  const unsigned group = teams({0, 1, 2, 3});
  Passage passage;
  const StepRanges h2h = p.ranges(Step::kHeadToHead, group, Procedure::kDivision, passage, {});
  EXPECT_TRUE(h2h.facts.empty());
  const StepRanges division =
      p.ranges(Step::kDivisionRecord, group, Procedure::kDivision, passage, {});
  ASSERT_EQ(division.earlier.count, 1u);
  EXPECT_EQ(division.earlier.entries[0].step, Step::kHeadToHead);
  ASSERT_EQ(division.facts.size(), 4u);
  EXPECT_EQ(division.facts[1].team, 1);
  EXPECT_EQ(division.facts[1].opponents, teams({0, 2, 3}));
  // Level at head-to-head: team 1 took both half-wins of its open game.
  EXPECT_EQ(division.facts[1].low, 2);
  EXPECT_EQ(division.facts[1].high, 2);
  for (int t : {0, 1, 2, 3}) EXPECT_TRUE(same_range(division.ranges[t], {2, 4, 2, 4})) << t;
}

}  // namespace
}  // namespace gridstat
