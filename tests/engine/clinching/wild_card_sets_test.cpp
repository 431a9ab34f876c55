/*
 * Checks the two enumerations that decide whether team 0, called X, can take a wild card or miss
 * the playoffs. A hand-built fixture puts each conference rival below X, above it or free to go
 * either way, and the enumeration passes candidate team sets to a callback until one is accepted.
 * Small cases pin the exact sets offered, and a randomised case compares both answers with a
 * direct count of wild card takers per division.
 */
#include "clinching/wild_card_sets.h"

#include <gtest/gtest.h>

#include <bit>
#include <random>
#include <vector>

#include "season/team_mask.h"
#include "support/clinching_fixture.h"
#include "support/season_builder.h"

namespace gridstat {
namespace {

using clinching::Check;
using testing::game;

// Every team plays one game, so every team's level point is X's target.
std::vector<Game> one_game_each() {
  std::vector<Game> games;
  for (int k = 0; k < 16; ++k) games.push_back(game(2 * k + 1, 2 * k, 3));
  return games;
}

// The values index the tables in place() and match the random draw of 0 to 2 in the last test, so
// their order matters.
enum Place { kBelow, kMaybe, kSure };

// Team 0's rivals and checks, with the side every other team of conference
// 0 can end on set by hand: X's target is 10 half-wins.
struct WildCardFixture {
  explicit WildCardFixture(int seeds)
      : owned(testing::owned_season(one_game_each(), {}, seeds)),
        rivals(clinching::Rivals::of(owned->season, 0)),
        wins_out(Check::assume(owned->season, 0, true)),
        loses_out(Check::assume(owned->season, 0, false)) {
    // Both targets are overwritten after assume() so that the ranges set by place() are compared
    // with the same 10 in either check.
    wins_out.target = 10;
    loses_out.target = 10;
  }

  // Sure teams end above X (at or above when missing), maybe-teams on
  // either side, the others below.
  void place(int team, Place where) {
    // Indexed by Place: 0 to 0 stays under the target of 10, 0 to 20 straddles it, and 11 to 11 is
    // past it.
    static constexpr int kLow[] = {0, 0, 11};
    static constexpr int kHigh[] = {0, 20, 11};
    for (Check* check : {&wins_out, &loses_out}) {
      check->low[team] = kLow[where];
      check->high[team] = kHigh[where];
    }
  }

  bool wild_card(unsigned strict, const std::function<bool(unsigned)>& test) const {
    return clinching::wild_card_sets(wins_out, rivals, strict, test);
  }
  bool forced(unsigned strict, const std::function<bool(unsigned)>& test) const {
    return clinching::forced_sets(loses_out, rivals, strict, test);
  }

  // Must stay the first member: members are initialised in declaration order, and the three below
  // are built from its season.
  std::unique_ptr<testing::OwnedSeason> owned;
  clinching::Rivals rivals;
  Check wins_out;
  Check loses_out;
};

TEST(WildCardSets, OneWildCardKeepsOneTeamPerDivisionAbove) {
  WildCardFixture f(5);
  for (int t = 1; t < 16; ++t) f.place(t, kBelow);
  f.place(1, kMaybe);
  f.place(4, kSure);
  f.place(5, kMaybe);
  f.place(8, kMaybe);
  f.place(9, kMaybe);
  std::vector<unsigned> kept;
  EXPECT_FALSE(f.wild_card(0, [&](unsigned keep) {
    kept.push_back(keep);
    return false;
  }));
  // Five seeds leave one wild card, so no division may have two teams above X. Team 5 must stay
  // below because 4 is surely above, and one of 8 and 9 must too. Team 1 may finish above, as it
  // then only takes the division title.
  EXPECT_EQ(kept, (std::vector<unsigned>{team_bit(5) | team_bit(8), team_bit(5) | team_bit(9)}));
  // Refuses the first set and accepts the second, so the search has to go on after a refusal.
  EXPECT_TRUE(f.wild_card(0, [&](unsigned keep) { return keep == kept.back(); }));
}

TEST(WildCardSets, TooManySureTeamsInTheLastDivisionEndTheBranch) {
  WildCardFixture f(5);
  for (int t = 1; t < 16; ++t) f.place(t, kBelow);
  f.place(12, kSure);
  f.place(13, kSure);
  int calls = 0;
  EXPECT_FALSE(f.wild_card(0, [&](unsigned) { return ++calls > 0; }));
  // Of 12 and 13 one wins the division and the other takes the only wild card, so no set is
  // offered at all.
  EXPECT_EQ(calls, 0);
}

TEST(WildCardSets, StrictRivalsLevelWithXCountAsAbove) {
  WildCardFixture f(5);
  for (int t = 1; t < 16; ++t) f.place(t, kBelow);
  // Level at exactly 10 half-wins: not above X, but not strictly below it.
  for (int t : {12, 13}) {
    f.wins_out.low[t] = 10;
    f.wins_out.high[t] = 10;
  }
  const auto accept = [](unsigned) { return true; };
  EXPECT_TRUE(f.wild_card(0, accept));
  EXPECT_TRUE(f.wild_card(team_bit(12), accept));
  // With both strict, the second of them uses up the wild card; with 12 alone, it counts only as
  // division winner.
  EXPECT_FALSE(f.wild_card(team_bit(12) | team_bit(13), accept));
}

TEST(ForcedSets, ForcesARivalInXsDivisionAndEnoughWildCards) {
  WildCardFixture f(5);
  for (int t = 1; t < 16; ++t) f.place(t, kBelow);
  f.place(1, kMaybe);
  f.place(4, kSure);
  f.place(5, kMaybe);
  f.place(8, kMaybe);
  std::vector<unsigned> forced;
  EXPECT_FALSE(f.forced(0, [&](unsigned keep) {
    forced.push_back(keep);
    return false;
  }));
  // Team 1 must deny X the title, and 4 with 5 fills the one wild card. Team 8 would only win its
  // own division. The set also names the sure team 4.
  EXPECT_EQ(forced, (std::vector<unsigned>{team_bit(1) | team_bit(4) | team_bit(5)}));
}

TEST(ForcedSets, NoRivalAtOrAboveInXsDivisionMeansNoMiss) {
  WildCardFixture f(5);
  // The other divisions supply far more wild card takers than needed, yet X still wins its own
  // division until team 2 can pass it.
  for (int t = 1; t < 16; ++t) f.place(t, t < 4 ? kBelow : kSure);
  EXPECT_FALSE(f.forced(0, [](unsigned) { return true; }));
  f.place(2, kMaybe);
  EXPECT_TRUE(f.forced(0, [](unsigned keep) { return (keep & team_bit(2)) != 0; }));
}

TEST(WildCardSets, TeamWithoutConferenceMates) {
  const auto owned = testing::owned_season({game(16, 0, 3)}, {}, 7);
  const clinching::Rivals rivals = clinching::Rivals::of(owned->season, 0);
  EXPECT_EQ(rivals.division_count, 0);
  EXPECT_EQ(rivals.conference, 0u);
  std::vector<unsigned> kept;
  EXPECT_TRUE(clinching::wild_card_sets(Check::assume(owned->season, 0, true), rivals, 0,
                                        [&](unsigned keep) {
                                          kept.push_back(keep);
                                          return true;
                                        }));
  // With no rival to hold down, the one candidate is the empty set.
  EXPECT_EQ(kept, std::vector<unsigned>{0});
  EXPECT_FALSE(clinching::forced_sets(Check::assume(owned->season, 0, false), rivals, 0,
                                      [](unsigned) { return true; }));
}

// The enumerations decide exactly the counting rule: with the teams of
// `must` held above X (or the teams outside `may` held below it), can X
// take a wild card (or miss the playoffs)?
TEST(WildCardSets, AgreeWithTheCountingRuleOnRandomSides) {
  std::mt19937 engine(11);
  for (int round = 0; round < 300; ++round) {
    const int seeds = std::uniform_int_distribution<int>(5, 16)(engine);
    WildCardFixture f(seeds);
    std::array<unsigned, 4> sure{};
    std::array<unsigned, 4> maybe{};
    unsigned must = 0;
    unsigned may = 0;
    for (int t = 1; t < 16; ++t) {
      const auto where = static_cast<Place>(std::uniform_int_distribution<int>(0, 2)(engine));
      f.place(t, where);
      if (where == kSure) sure[t / 4] |= team_bit(t);
      if (where == kMaybe) maybe[t / 4] |= team_bit(t);
      const bool pick = std::uniform_int_distribution<int>(0, 1)(engine) == 1;
      if (where == kMaybe && pick) must |= team_bit(t);
      // Sure teams belong in `may` because forced sets include them, and the callback below
      // rejects any set with a team outside `may`.
      if (where == kSure || (where == kMaybe && pick)) may |= team_bit(t);
    }
    int above_takers = 0;
    int ahead_takers = 0;
    for (int d = 0; d < 4; ++d) {
      // The best team above X in a division takes the title and the rest take wild cards; max
      // keeps an empty division at 0 instead of -1.
      above_takers += std::max(0, std::popcount(sure[d] | (maybe[d] & must)) - 1);
      ahead_takers += std::max(0, std::popcount(sure[d] | (maybe[d] & may)) - 1);
    }
    const int wild_cards = seeds - 4;
    // One wild card has to be left for X: with 5 seeds, a single taker is already too many.
    const bool gets_wild_card = above_takers <= wild_cards - 1;
    // The mask 0xE selects teams 1 to 3, X's division rivals.
    const bool rival_ahead = ((sure[0] | (maybe[0] & may)) & 0xEu) != 0;
    const bool misses = rival_ahead && ahead_takers >= wild_cards;
    EXPECT_EQ(f.wild_card(0, [&](unsigned keep) { return (keep & must) == 0; }), gets_wild_card)
        << "round " << round;
    EXPECT_EQ(f.forced(0, [&](unsigned keep) { return (keep & ~may) == 0; }), misses)
        << "round " << round;
  }
}

}  // namespace
}  // namespace gridstat
