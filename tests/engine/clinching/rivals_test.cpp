#include "clinching/rivals.h"

#include <gtest/gtest.h>

#include "support/clinching_fixture.h"
#include "support/season_builder.h"

namespace gridstat {
namespace {

using clinching::Rivals;
using testing::game;
using testing::teams;

// Of conference 0 only teams 0, 1, 5, 6 and 12 have games (team 6 an open
// one); team 16 plays in the other conference. Five seeds leave one wild
// card.
std::unique_ptr<testing::OwnedSeason> sparse_conference() {
  return testing::owned_season({game(1, 0, 3), game(5, 12, 3), game(16, 17, 3)}, {game(6, 5, 0)},
                               5);
}

TEST(Rivals, ConferenceMatesWithGamesByDivision) {
  const auto owned = sparse_conference();
  const Rivals r = Rivals::of(owned->season, 0);
  EXPECT_EQ(r.division, teams({1}));
  EXPECT_EQ(r.conference, teams({1, 5, 6, 12}));
  ASSERT_EQ(r.division_count, 3);
  EXPECT_EQ(r.divisions[0], 0);
  EXPECT_EQ(r.divisions[1], 1);
  EXPECT_EQ(r.divisions[2], 3);
  EXPECT_EQ(r.members[1], teams({5, 6}));
  EXPECT_EQ(r.own_division, 0);
  EXPECT_EQ(r.wild_cards, 1);
  EXPECT_EQ(r.of_goal(Goal::kDivisionTitle), r.division);
  EXPECT_EQ(r.of_goal(Goal::kPlayoffBerth), r.conference);
  EXPECT_EQ(r.wild_card_takers(teams({1, 5, 6, 12})), 1);  // 5 or 6 cannot win division 1
  EXPECT_EQ(Rivals::of(owned->season, 12).division, 0u);
}

// Rivals found above X settle that it cannot reach a goal; too few that can
// still end at or above it settle that it cannot miss one.
TEST(Rivals, SidesThatAlreadyDecideTheGoal) {
  const auto owned = sparse_conference();
  const Rivals r = Rivals::of(owned->season, 0);
  struct Case {
    Goal goal;
    bool reach;
    unsigned above;
    unsigned level;
    unsigned open;
    bool settled;
  };
  const Case cases[] = {
      {Goal::kFirstSeed, true, teams({12}), 0, 0, true},
      {Goal::kFirstSeed, true, 0, teams({12}), 0, false},
      {Goal::kDivisionTitle, true, teams({1}), 0, 0, true},
      {Goal::kDivisionTitle, true, teams({5}), 0, 0, false},
      // The title goes to team 1, and the one wild card to team 5 or 6.
      {Goal::kPlayoffBerth, true, teams({1, 5, 6}), 0, 0, true},
      {Goal::kPlayoffBerth, true, teams({5, 6, 12}), 0, 0, false},
      {Goal::kFirstSeed, false, 0, 0, 0, true},
      {Goal::kFirstSeed, false, 0, 0, teams({6}), false},
      {Goal::kDivisionTitle, false, teams({5}), teams({6}), 0, true},
      {Goal::kDivisionTitle, false, 0, 0, teams({1}), false},
      {Goal::kPlayoffBerth, false, 0, teams({1}), teams({5}), true},
      {Goal::kPlayoffBerth, false, teams({1, 5, 6}), 0, 0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(r.settled(c.goal, c.reach, c.above, c.level, c.open), c.settled)
        << static_cast<int>(c.goal) << (c.reach ? " reach" : " miss") << " above " << c.above
        << " level " << c.level << " open " << c.open;
  }
}

}  // namespace
}  // namespace gridstat
