#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tieproof/proof_season.h"
#include "tieproof/tie_proof.h"

namespace gridstat {
namespace {

using testing::game;
using testing::ProofSeason;
using testing::teams;
using Procedure = TieProcedure;

// Teams 0 and 1 split their meetings and finish 2-2; team 0 is 2-1 in the
// division, team 1 is 1-2.
ProofSeason split_meetings() {
  return ProofSeason(
      {game(1, 0, 3), game(0, 1, 3), game(2, 0, 3), game(0, 8, 3), game(1, 3, 3), game(9, 1, 3)},
      {});
}

// Teams 0 and 4 (other divisions, one conference) finish 2-2 and 2-2 in the
// conference with three common opponents, 8, 9 and 10: team 4 went 2-1
// against them, team 0 1-2, but team 0 beat the stronger teams.
ProofSeason three_common_opponents() {
  return ProofSeason({game(8, 0, 3), game(9, 0, -3), game(10, 0, -3), game(12, 0, 3),
                      game(8, 4, -3), game(9, 4, 3), game(10, 4, 3), game(13, 4, -3),
                      game(20, 12, 3), game(21, 12, 3), game(22, 12, 3)},
                     {});
}

TEST(PossiblePicks, GroupOfOneAnswersItself) {
  const ProofSeason s({game(5, 0, 3)}, {game(1, 2, 0), game(3, 1, 0)});
  TiePicks p = s.picks(0, true);
  EXPECT_EQ(p.possible_picks(teams({1}), Procedure::kDivision), teams({1}));
  EXPECT_EQ(p.possible_picks(0, Procedure::kWildCard), 0u);
  p.set_context(0, 0, 0);
  std::vector<PickPath> paths;
  const std::vector<Fact> fits = {{1, teams({2}), 0, 2}};
  EXPECT_EQ(p.possible_picks(teams({1}), Procedure::kDivision, fits, &paths), teams({1}));
  ASSERT_EQ(paths.size(), 1u);
  EXPECT_EQ(paths[0].team, 1);
  EXPECT_EQ(paths[0].facts.size(), 1u);
  const std::vector<Fact> contradicts = {{1, teams({2}), 3, 4}};
  EXPECT_EQ(p.possible_picks(teams({1}), Procedure::kDivision, contradicts, nullptr), 0u);
}

TEST(PossiblePicks, SplitMeetingsLeaveTheDivisionRecordToDecide) {
  const ProofSeason s = split_meetings();
  TiePicks p = s.picks(0, true);
  const unsigned group = teams({0, 1});
  Passage passage;
  const StepRanges h2h = p.ranges(Step::kHeadToHead, group, Procedure::kDivision, passage, {});
  EXPECT_EQ(h2h.ranges[0].low_num * h2h.ranges[0].high_den,
            h2h.ranges[0].high_num * h2h.ranges[0].low_den);
  EXPECT_EQ(p.leads(h2h, 0, 1), 0x0101);  // level: each never behind the other
  const StepRanges division =
      p.ranges(Step::kDivisionRecord, group, Procedure::kDivision, passage, {});
  EXPECT_EQ(p.leads(division, 0, 1), 0x0002);
  EXPECT_EQ(p.possible_picks(group, Procedure::kDivision), teams({0}));
  // Seen from team 1 the tie goes the same way.
  TiePicks q = s.picks(1, true);
  EXPECT_EQ(q.possible_picks(group, Procedure::kDivision), teams({0}));
}

TEST(PossiblePicks, WildCardGroupSkipsCommonGamesWithThreeOpponents) {
  const ProofSeason s = three_common_opponents();
  TiePicks p = s.picks(0, true);
  const unsigned group = teams({0, 4});
  // The division list has no minimum: common games favour team 4 there.
  EXPECT_EQ(p.possible_picks(group, Procedure::kDivision), teams({4}));
  // The wild-card list goes on to strength of victory: 8/12 against 4/8.
  EXPECT_EQ(p.possible_picks(group, Procedure::kWildCard), teams({0}));
}

TEST(PossiblePicks, GroupLevelThroughEveryStepYieldsEveryMember) {
  const ProofSeason s({game(1, 0, 3), game(3, 2, 3)}, {game(1, 2, 0), game(3, 0, 0)});
  TiePicks p = s.picks(0, false);
  const unsigned all = teams({0, 1, 2, 3});
  EXPECT_EQ(p.possible_picks(all, Procedure::kDivision), all);
  p.set_context(0, teams({1, 2, 3}), 0);
  EXPECT_EQ(p.possible_picks(all, Procedure::kDivision), all);
  std::vector<PickPath> paths;
  EXPECT_EQ(p.possible_picks(all, Procedure::kDivision, {}, &paths), all);
  EXPECT_EQ(paths.size(), 4u);
}

TEST(PossiblePicks, PathsListAPickOncePerWayItArises) {
  // Team 0 (3 half-wins in 3 games) beat 2 and tied 1. Team 1 takes 2
  // half-wins from its games with 2 and 9, team 2 2 from 1 and 11: team 2 is
  // behind at head-to-head, team 1 may or may not be.
  const ProofSeason s({game(2, 0, 3), game(1, 0, 0), game(0, 8, 3), game(10, 2, 3)},
                      {game(1, 2, 0), game(1, 9, 0), game(2, 11, 0)});
  TiePicks p = s.picks(0, true);
  const unsigned group = teams({0, 1, 2});
  std::vector<PickPath> paths;
  const unsigned picks = p.possible_picks(group, Procedure::kDivision, {}, &paths);
  EXPECT_TRUE(picks & teams({0}));
  EXPECT_FALSE(picks & teams({2}));
  const auto of_x =
      std::count_if(paths.begin(), paths.end(), [](const auto& path) { return path.team == 0; });
  EXPECT_GE(of_x, 2);
  for (const auto& path : paths) EXPECT_TRUE(picks & (1u << path.team));
  EXPECT_EQ(p.possible_picks(group, Procedure::kDivision), picks);
}

TEST(PossiblePicks, ReductionsOfAHeadToHeadStep) {
  // Team 0 is 1-1. Team 1 (0-1) needs 3 half-wins from its games with 2 and
  // 9, team 2 (1-0) one from its games with 1 and 10: team 1 takes 1 or 2
  // half-wins from their meeting.
  const ProofSeason s({game(4, 0, 3), game(0, 5, 3), game(1, 6, 3), game(7, 2, 3)},
                      {game(1, 2, 0), game(1, 9, 0), game(2, 10, 0)});
  TiePicks p = s.picks(0, true);
  p.set_context(0, teams({1, 2}), 0);
  ASSERT_TRUE(p.bounds().feasible);
  const unsigned group = teams({1, 2});
  Passage passage;
  const StepRanges r = p.ranges(Step::kHeadToHead, group, Procedure::kDivision, passage, {});
  ASSERT_TRUE(r.has_bounds);
  std::vector<Fact> facts;
  ASSERT_TRUE(p.reduction_facts(r, teams({1}), facts));
  ASSERT_EQ(facts.size(), 2u);
  EXPECT_EQ(facts[0].team, 1);
  EXPECT_EQ(facts[0].opponents, teams({2}));
  EXPECT_EQ(facts[0].low, 1);
  EXPECT_EQ(facts[0].high, 2);
  EXPECT_EQ(facts[1].team, 2);
  EXPECT_EQ(facts[1].high, 1);
  // Team 2 never finishes strictly ahead of team 1 here.
  EXPECT_FALSE(p.reduction_facts(r, teams({2}), facts));
  EXPECT_TRUE(p.reduction_cases(r, teams({2}), {}).empty());
  EXPECT_EQ(p.reduction_cases(r, teams({1}), {}).size(), 1u);
  // With joint checks one case per exact level of team 1: a tie or a win.
  p.carry_facts(true, true);
  EXPECT_EQ(p.reduction_cases(r, teams({1}), {}).size(), 2u);
  EXPECT_TRUE(p.reduction_cases(r, teams({2}), {}).empty());
  // A tie leaves both level, and later steps can pick either.
  EXPECT_EQ(p.possible_picks(group, Procedure::kDivision), group);
}

}  // namespace
}  // namespace gridstat
