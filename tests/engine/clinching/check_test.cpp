#include "clinching/check.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <random>
#include <string>
#include <tuple>

#include "season/team_mask.h"
#include "support/clinching_fixture.h"
#include "support/fixture_seasons.h"
#include "support/league_fixture.h"
#include "support/season_builder.h"
#include "support/simulated_states.h"

namespace gridstat {
namespace {

using clinching::Check;
using clinching::kFree;
using testing::final_half_wins;
using testing::game;
using testing::teams;

// Division 0 (teams 0-3) with two games played by each of teams 1 and 2.
//   team 0: 1-0 played, 1 open game  -> 2 games
//   team 1: 1-1 played, 3 open games -> 5 games
//   team 2: 1-1 played, 2 open games -> 4 games
//   team 3: 1-0 played, 2 open games -> 3 games
// Open: 1 at 2, 3 at 1, 0 at 3, 2 at 1.
std::unique_ptr<testing::OwnedSeason> division_season() {
  return testing::owned_season({game(1, 0, 7), game(2, 3, 7), game(5, 1, 3), game(6, 2, 3)},
                               {game(1, 2, 0), game(3, 1, 0), game(0, 3, 0), game(2, 1, 0)});
}

// Team 0 losing its last game ends at 50 %: team 1 is level at 5 of 10
// half-wins, team 2 at 4 of 8, team 3 at 3 of 6, which it already passed.
TEST(Check, LosesOutBoundsAndThresholds) {
  const auto owned = division_season();
  const Check check = Check::assume(owned->season, 0, false);
  EXPECT_EQ(check.target, 2);
  EXPECT_EQ(check.low[1], 2);
  EXPECT_EQ(check.high[1], 8);
  EXPECT_EQ(check.low[3], 4);  // its game against team 0 is a win
  EXPECT_EQ(check.high[3], 6);
  EXPECT_EQ(check.threshold(1).value, 5);
  EXPECT_TRUE(check.threshold(1).exact);
  EXPECT_EQ(check.level_teams(teams({1, 2, 3, 5})), teams({1, 2}));
}

TEST(Check, CapDistributesTheGamesAmongCappedTeams) {
  const auto owned = division_season();
  const auto& season = owned->season;
  const Check check = Check::assume(season, 0, false);
  MaxFlow flow;
  // Strictly below needs teams 1 and 2 at 4 and 3 half-wins: their two
  // games against each other give 4 half-wins, one more than they can take.
  EXPECT_FALSE(check.cap(teams({1, 2}), teams({1, 2}), flow, nullptr));
  EXPECT_TRUE(check.cap(teams({1, 2}), teams({1}), flow, nullptr));
  Completion out;
  ASSERT_TRUE(check.cap(teams({1, 2}), 0, flow, &out));
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[1], 0);  // capped team 1 loses at home to team 3
  EXPECT_EQ(out[2], 2);  // team 0 loses out at team 3
  const TeamArray<int> final = final_half_wins(season, out);
  EXPECT_LE(final[1], 5);
  EXPECT_LE(final[2], 4);
  // Team 3 already has more half-wins than level allows.
  EXPECT_FALSE(check.cap(teams({1, 2, 3}), 0, flow, &out));
}

TEST(Check, CapOfNoTeamLeavesOtherGamesFree) {
  const auto owned = division_season();
  const Check check = Check::assume(owned->season, 0, false);
  MaxFlow flow;
  Completion out;
  ASSERT_TRUE(check.cap(0, 0, flow, &out));
  EXPECT_EQ(out, (Completion{kFree, kFree, 2, kFree}));
}

TEST(Check, PushFindsTheHalfWinsEachPushedTeamNeeds) {
  const auto owned = division_season();
  const auto& season = owned->season;
  const Check check = Check::assume(season, 0, false);
  MaxFlow flow;
  Completion out;
  ASSERT_TRUE(check.push(teams({1}), teams({1}), flow, &out));
  EXPECT_GE(final_half_wins(season, out)[1], 6);
  EXPECT_EQ(out[2], 2);
  // Strictly above, teams 1 and 2 need 4 and 3 more half-wins, and their
  // open games hold 6; with team 2 only level it needs 2, which fits.
  EXPECT_FALSE(check.push(teams({1, 2}), teams({1, 2}), flow, nullptr));
  ASSERT_TRUE(check.push(teams({1, 2}), teams({1}), flow, &out));
  const TeamArray<int> final = final_half_wins(season, out);
  EXPECT_GE(final[1], 6);
  EXPECT_GE(final[2], 4);
}

TEST(Check, PushOfATeamAlreadyAheadWritesOnlyOwnGames) {
  const auto owned = division_season();
  const Check check = Check::assume(owned->season, 0, false);
  MaxFlow flow;
  Completion out;
  ASSERT_TRUE(check.push(teams({3}), teams({3}), flow, &out));
  EXPECT_EQ(out, (Completion{kFree, kFree, 2, kFree}));
}

TEST(Check, FinishedSeasonAllowsNoChange) {
  const auto owned = testing::owned_season({game(1, 0, 7), game(2, 3, 7)}, {});
  const Check check = Check::assume(owned->season, 0, true);
  MaxFlow flow;
  Completion out;
  EXPECT_FALSE(check.push(teams({1}), 0, flow, nullptr));
  ASSERT_TRUE(check.cap(teams({1, 2, 3}), teams({1, 2}), flow, &out));
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(check.exact(0, teams({3}), teams({1, 2}), flow, nullptr, nullptr));
}

TEST(Check, ExactPlacesTeamsAboveLevelAndBelowAtOnce) {
  const auto owned = division_season();
  const auto& season = owned->season;
  const Check check = Check::assume(season, 0, false);
  MaxFlow flow;
  Completion out;
  ASSERT_TRUE(check.exact(teams({1}), teams({2}), 0, flow, nullptr, nullptr));
  ASSERT_TRUE(check.exact(teams({1}), teams({2}), 0, flow, &out, nullptr));
  TeamArray<int> final = final_half_wins(season, out);
  EXPECT_GE(final[1], 6);
  EXPECT_EQ(final[2], 4);

  ASSERT_TRUE(check.exact(teams({3}), teams({2}), teams({1}), flow, &out, nullptr));
  final = final_half_wins(season, out);
  EXPECT_LE(final[1], 4);
  EXPECT_EQ(final[2], 4);

  // Both above needs 7 more half-wins from games that hold 6.
  EXPECT_FALSE(check.exact(teams({1, 2}), 0, 0, flow, nullptr, nullptr));
  // Level team 3 would need fewer half-wins than it already has.
  EXPECT_FALSE(check.exact(0, teams({3}), 0, flow, nullptr, nullptr));
}

TEST(Check, ExactRespectsTheFixedGames) {
  const auto owned = division_season();
  const Check check = Check::assume(owned->season, 0, false);
  MaxFlow flow;
  // Team 2 level at 4 half-wins needs exactly one of its two games against
  // team 1; with the first one won it must lose the second.
  const Completion fixed{2, kFree, kFree, kFree};
  Completion out;
  ASSERT_TRUE(check.exact(0, teams({2}), 0, flow, &out, &fixed));
  EXPECT_EQ(out[0], 2);
  EXPECT_EQ(out[3], 2);  // team 1 wins at home
  const Completion both_won{2, kFree, kFree, 0};
  EXPECT_FALSE(check.exact(0, teams({2}), 0, flow, nullptr, &both_won));
}

// Team 1 winning out ends at 8 of 10 half-wins (80 %): team 0's level
// point, 3.2 of its 4 half-wins, is no whole number.
TEST(Check, FractionalThresholdNeverAllowsLevel) {
  const auto owned = division_season();
  const Check check = Check::assume(owned->season, 1, true);
  EXPECT_FALSE(check.threshold(0).exact);
  EXPECT_EQ(check.level_teams(teams({0})), 0u);
  const clinching::GroupSides sides = clinching::group_sides(check, teams({0}));
  ASSERT_EQ(sides.open.size(), 1u);
  EXPECT_TRUE(sides.open[0].can_above);
  EXPECT_FALSE(sides.open[0].can_level);
  EXPECT_TRUE(sides.open[0].can_below);
  MaxFlow flow;
  Completion loose;
  Completion strict;
  ASSERT_TRUE(check.cap(teams({0}), 0, flow, &loose));
  ASSERT_TRUE(check.cap(teams({0}), teams({0}), flow, &strict));
  EXPECT_EQ(loose, strict);
  // A level place needs a whole number of half-wins, whatever the flow.
  EXPECT_FALSE(check.exact(0, teams({0}), 0, flow, nullptr, nullptr));
}

// A simulated season of data/simulated_after_week_12.csv.
std::unique_ptr<testing::OwnedSeason> simulated_season(const std::string& name, int seeds) {
  const testing::SimulatedState s = testing::simulated_state(
      std::filesystem::path(__FILE__).parent_path() / "data" / "simulated_after_week_12.csv", name);
  return testing::owned_season(s.played, s.open, seeds, testing::fixture_league());
}

// One game after another decided by the first of its tries that keeps the
// partition feasible, as the witness searches do; true when every game was.
bool decide_all(const Check& check, unsigned above, unsigned level, unsigned below,
                const std::vector<std::array<signed char, 3>>& tries, bool carry_witness,
                Completion& fixed, int* agreed) {
  MaxFlow flow;
  clinching::LevelWitness witness;
  fixed.assign(check.season->remaining.size(), kFree);
  for (std::size_t i = 0; i < fixed.size(); ++i) {
    const Game& g = check.season->remaining[i];
    if (g.away == check.team || g.home == check.team) continue;
    const bool shortcut = carry_witness && witness.valid && witness.value[i] == tries[i][0];
    if (!check.decide_keeping(above, level, below, flow, fixed, i, tries[i],
                              carry_witness ? &witness : nullptr)) {
      return false;
    }
    if (shortcut && agreed) ++*agreed;
  }
  return true;
}

// Taking a try because it agrees with the last flow that held must change
// no decision: over partitions of a team's nearest rivals drawn at random,
// and tries in random order, the walk carrying the witness decides every
// game as the walk that runs a flow for each.
TEST(Check, DecisionsThatAgreeWithTheLastFlowChangeNone) {
  std::mt19937 random(18);
  int agreed = 0;
  int walks = 0;
  for (const auto& [name, seeds, team] :
       {std::tuple{"season_a sim 597", 6, 16}, std::tuple{"season_a sim 635", 6, 10},
        std::tuple{"season_b sim 412", 7, 31}, std::tuple{"season_b sim 760", 7, 1}}) {
    const auto owned = simulated_season(name, seeds);
    for (bool wins_out : {false, true}) {
      const Check check = Check::assume(owned->season, team, wins_out);
      unsigned rivals = 0;
      for (int t = 0; t < kTeams; ++t) {
        const auto& conference = owned->league.team_conference;
        if (t != team && conference[t] == conference[team]) rivals |= team_bit(t);
      }
      MaxFlow flow;
      for (int round = 0; round < 60; ++round) {
        unsigned sides[3] = {0, 0, 0};
        for_each_team(rivals, [&](int t) {
          if (std::uniform_int_distribution<int>(0, 2)(random) == 0) {
            sides[std::uniform_int_distribution<int>(0, 2)(random)] |= team_bit(t);
          }
        });
        if (!check.exact(sides[0], sides[1], sides[2], flow, nullptr, nullptr)) continue;
        std::vector<std::array<signed char, 3>> tries(owned->season.remaining.size());
        for (auto& t : tries) {
          t = {0, 1, 2};
          std::shuffle(t.begin(), t.end(), random);
        }
        Completion plain;
        Completion carried;
        const bool plain_held =
            decide_all(check, sides[0], sides[1], sides[2], tries, false, plain, nullptr);
        const bool carried_held =
            decide_all(check, sides[0], sides[1], sides[2], tries, true, carried, &agreed);
        ASSERT_EQ(plain_held, carried_held) << name << " round " << round;
        ASSERT_EQ(plain, carried) << name << " round " << round;
        ++walks;
      }
    }
  }
  // Both ways were walked and the shortcut was taken.
  EXPECT_GT(walks, 0);
  EXPECT_GT(agreed, 0);
}

TEST(GroupSides, DecidedTeamsLeaveTheOpenList) {
  const auto owned = division_season();
  const Check check = Check::assume(owned->season, 0, false);
  const clinching::GroupSides sides = clinching::group_sides(check, teams({1, 2, 3, 5}));
  ASSERT_EQ(sides.open.size(), 2u);
  EXPECT_EQ(sides.open[0].team, 1);
  EXPECT_EQ(sides.open[1].team, 2);
  EXPECT_TRUE(sides.open[1].can_level);
  EXPECT_EQ(sides.above, teams({3}));
  EXPECT_EQ(sides.level, 0u);
  EXPECT_EQ(sides.below, teams({5}));
  EXPECT_EQ(sides.open_ahead, (std::vector<unsigned>{teams({1, 2}), teams({2}), 0}));
}

// Team 2 can end below, level (4 of 8 half-wins) or above team 0: known
// never to be level, it keeps the other two sides; team 3, already above,
// and the undecided team 1 are as without the knowledge.
TEST(GroupSides, TeamsNeverLevelKeepTheirOtherSides) {
  const auto owned = division_season();
  const Check check = Check::assume(owned->season, 0, false);
  const clinching::GroupSides sides =
      clinching::group_sides(check, teams({1, 2, 3, 5}), teams({2, 3}));
  ASSERT_EQ(sides.open.size(), 2u);
  EXPECT_EQ(sides.open[0].team, 1);
  EXPECT_TRUE(sides.open[0].can_level);
  EXPECT_EQ(sides.open[1].team, 2);
  EXPECT_FALSE(sides.open[1].can_level);
  EXPECT_TRUE(sides.open[1].can_above);
  EXPECT_TRUE(sides.open[1].can_below);
  EXPECT_EQ(sides.above, teams({3}));
  EXPECT_EQ(sides.level, 0u);
  EXPECT_EQ(sides.below, teams({5}));
}

// Team 10 of division 2: its division's open team first, then divisions 0,
// 1 and 3 with their teams in ascending order; what lies ahead of each
// position follows the new order, team 4 (only below) left out of it.
TEST(GroupSides, ByDivisionTakesTheTeamsOwnDivisionFirst) {
  clinching::GroupSides sides;
  for (const int t : {1, 4, 6, 9, 13}) sides.open.push_back({t, t != 4, true, true});
  sides.open[1].can_level = false;
  clinching::order_by_division(sides, testing::standard_league(), 10);
  std::vector<int> order;
  for (const clinching::Side& side : sides.open) order.push_back(side.team);
  EXPECT_EQ(order, (std::vector<int>{9, 1, 4, 6, 13}));
  EXPECT_EQ(sides.open_ahead,
            (std::vector<unsigned>{teams({1, 6, 9, 13}), teams({1, 6, 13}), teams({6, 13}),
                                   teams({6, 13}), teams({13}), 0}));
}

}  // namespace
}  // namespace gridstat
