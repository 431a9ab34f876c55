/*
 * Checks the half-win ranges, pair bounds and cached answers worked out around one team X, on two
 * small seasons whose numbers can be followed by hand. Every test asks for the picks of X = team 0
 * with its own open games assumed all won or all lost, which fixes the level the others are
 * measured against. A context then sorts teams into above, tied and below X, in that argument
 * order, and narrows their ranges. A win counts two half-wins and a tie one.
 */
#include "tieproof/tie_proof.h"

#include <gtest/gtest.h>

#include "season/engine_error.h"
#include "tieproof/proof_season.h"

namespace gridstat {
namespace {

using testing::game;
using testing::ProofSeason;
using testing::teams;
using Procedure = TieProcedure;

// Teams 0 to 3 of division 0 all finish 1-1 when team 1 beats team 2 and
// team 0 loses its remaining game to team 3.
ProofSeason level_division() {
  // The away team comes first and a positive result is a home win, so teams 0 and 2 start at 1-0
  // and teams 1 and 3 at 0-1.
  return ProofSeason({game(1, 0, 3), game(3, 2, 3)}, {game(1, 2, 0), game(3, 0, 0)});
}

// Team 0 plays 16 games and wins 10 of them; team 1 plays 17 and wins 11.
ProofSeason uneven_schedules() {
  std::vector<Game> played;
  for (int k = 0; k < 16; ++k) played.push_back(game(16 + k, 0, k < 10 ? 3 : -3));
  for (int k = 0; k < 16; ++k) played.push_back(game(16 + k, 1, k < 11 ? 3 : -3));
  // The 17th game is a loss, so team 1 keeps 22 half-wins but over a different number of games
  // than team 0.
  played.push_back(game(2, 1, -3));
  return ProofSeason(played, {});
}

TEST(TieProof, TieLevelNeedsAnExactShareOfXsPercentage) {
  const ProofSeason s = uneven_schedules();
  const TiePicks p = s.picks(0, true);
  EXPECT_EQ(p.tie_level(0), 20);
  // 17 * 20 / 16 = 21.25: team 1 is above with 22 half-wins, below with 21.
  EXPECT_EQ(p.level(1).value, 21);
  EXPECT_FALSE(p.level(1).exact);
  EXPECT_EQ(p.tie_level(1), -1);
  EXPECT_TRUE(p.always_above_x(1));
  // Team 2 won its only game: 1 * 20 / 16 is not whole either.
  EXPECT_EQ(p.tie_level(2), -1);
  EXPECT_TRUE(p.open_pairs().empty());
  for (int t = 0; t < kTeams; ++t) {
    EXPECT_EQ(p.low(t), s.data.half_wins[t]);
    EXPECT_EQ(p.high(t), s.data.half_wins[t]);
    // With no open game a total can't move, so a team is either level already or never.
    EXPECT_TRUE(p.tie_level(t) == -1 || p.tie_level(t) == p.low(t)) << t;
  }
}

TEST(TieProof, OwnRemainingGamesFollowTheAssumption) {
  const ProofSeason s = level_division();
  const TiePicks wins = s.picks(0, true);
  const TiePicks loses = s.picks(0, false);
  EXPECT_EQ(wins.tie_level(0), 4);
  EXPECT_EQ(loses.tie_level(0), 2);
  EXPECT_EQ(wins.high(3), 0);  // team 3 lost to 2 and, by the assumption, to 0
  EXPECT_EQ(loses.low(3), 2);
  // The game between 0 and 3 is settled by the assumption and leaves the open pairs; only 1
  // against 2 remains.
  ASSERT_EQ(loses.open_pairs().size(), 1u);
  EXPECT_EQ(loses.open_pairs()[0].first, 1);
  EXPECT_EQ(loses.open_pairs()[0].second, 2);
  EXPECT_EQ(loses.open_games(0, 3), 0);
  // Team 2 holds 2 half-wins, X's level: winning its open game gives 4, losing it stays level.
  EXPECT_TRUE(loses.can_end_above_x(2));
  EXPECT_FALSE(loses.always_above_x(2));
}

TEST(TieProof, ContextPinsTiedTeamsAndBoundsTheOthers) {
  const ProofSeason s = level_division();
  TiePicks p = s.picks(0, false);
  p.set_context(0, teams({1, 2, 3}), 0);
  EXPECT_EQ(p.low(1), 2);
  EXPECT_EQ(p.high(2), 2);
  // Level means team 1 beats team 2.
  EXPECT_EQ(p.bounds().low[1][2], 2);
  EXPECT_EQ(p.bounds().high[2][1], 0);
  EXPECT_TRUE(p.bounds().feasible);

  // Tied wins over above.
  p.set_context(teams({1}), teams({1, 2, 3}), 0);
  EXPECT_EQ(p.low(1), 2);
  EXPECT_EQ(p.high(1), 2);

  // Above the level of 2 means at least 3 and below means at most 1, so team 2 needs one more
  // half-win from the game and team 1 can take at most one.
  p.set_context(teams({2}), 0, teams({1}));
  EXPECT_EQ(p.low(2), 3);
  EXPECT_EQ(p.high(1), 1);
  EXPECT_EQ(p.bounds().low[2][1], 1);
  EXPECT_EQ(p.bounds().high[1][2], 1);
  EXPECT_TRUE(p.propagates(teams({0})));
  EXPECT_FALSE(p.propagates(teams({0, 1})));
}

TEST(TieProof, CachesLiveAsLongAsTheirContextAndSwitches) {
  const ProofSeason s = level_division();
  TiePicks p = s.picks(0, false);
  const unsigned all = teams({0, 1, 2, 3});
  p.set_context(0, teams({1, 2, 3}), 0);
  p.possible_picks(all, Procedure::kDivision);
  const std::size_t filled = p.cached_answers();
  EXPECT_GT(filled, 0u);
  p.set_context(0, teams({1, 2, 3}), 0);
  EXPECT_EQ(p.cached_answers(), filled);

  p.carry_facts(false, true);  // joint checks need carrying
  EXPECT_FALSE(p.joint_checks());
  EXPECT_EQ(p.cached_answers(), filled);
  p.carry_facts(true, true);
  EXPECT_TRUE(p.joint_checks());
  EXPECT_EQ(p.cached_answers(), 0u);

  // Refilled first, so that the zero below comes from the new context and not from the switch
  // above.
  p.possible_picks(all, Procedure::kDivision);
  EXPECT_GT(p.cached_answers(), 0u);
  p.set_context(teams({2}), teams({1, 3}), 0);
  EXPECT_EQ(p.cached_answers(), 0u);
}

TEST(TieProof, SmallQueries) {
  const ProofSeason s = level_division();
  const TiePicks p = s.picks(0, false);
  EXPECT_EQ(p.step_opponents(Step::kHeadToHead, 1, teams({0, 1, 2}), 0), teams({0, 2}));
  EXPECT_EQ(p.step_opponents(Step::kDivisionRecord, 1, 0, 0), teams({0, 2, 3}));
  EXPECT_EQ(p.step_opponents(Step::kCommonGames, 1, 0, teams({9})), teams({9}));
  EXPECT_EQ(p.step_opponents(Step::kConferenceRecord, 1, 0, 0), 0xffffu & ~teams({1}));
  // The inner catch checks the message and rethrows, as EXPECT_THROW would fail if the error
  // stopped there.
  EXPECT_THROW(
      {
        try {
          p.step_opponents(Step::kStrengthOfVictory, 1, 0, 0);
        } catch (const EngineError& e) {
          EXPECT_STREQ(e.what(), "Step has no record");
          throw;
        }
      },
      EngineError);
  // An empty group rules out no opponent, so all 32 bits stay set.
  EXPECT_EQ(p.common_opponents(0), 0xffffffffu);
  EXPECT_EQ(p.common_opponents(teams({0, 2})), teams({1, 3}));
  EXPECT_EQ(p.common_opponents(teams({0, 1})), 0u);  // 1 never meets 3
  EXPECT_EQ(p.common_opponents(teams({1, 3})), teams({0, 2}));
  EXPECT_TRUE(p.plays_all(1, teams({0, 2})));
  EXPECT_FALSE(p.plays_all(1, teams({3})));
  EXPECT_EQ(p.low_in(2, teams({2})), 2);
  EXPECT_EQ(p.high_in(2, 0), 4);
  EXPECT_EQ(ProofSteps::steps(Procedure::kDivision).size(), 6u);
  EXPECT_EQ(ProofSteps::steps(Procedure::kWildCard).front(), Step::kHeadToHeadSweep);
  EXPECT_EQ(outcome_of({true, true}), kEither);
  EXPECT_EQ(outcome_of({true, false}), kAlways);
  EXPECT_EQ(outcome_of({false, true}), kNever);
  EXPECT_EQ(outcome_of({false, false}), kNoCase);
}

}  // namespace
}  // namespace gridstat
