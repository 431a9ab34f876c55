#include "clinching/group_check.h"

#include <gtest/gtest.h>

#include "season/engine_error.h"
#include "season/team_mask.h"
#include "support/clinching_fixture.h"
#include "support/season_builder.h"
#include "support/seeded_random.h"

namespace gridstat {
namespace {

using testing::game;

// A source that fails the test if anything draws from it.
class NoDraws final : public RandomSource {
 public:
  int uniform_index(int) override {
    ADD_FAILURE() << "drew a random index";
    return 0;
  }
  double normal() override {
    ADD_FAILURE() << "drew a normal number";
    return 0.0;
  }
};

// Team 5 has lost twice and wins out to 50 % in its two open games; team 6,
// 1-0 after beating team 9, is level with it when it ties team 7. Six teams
// of conference 0 have games, two of them division winners: with eight
// seeds, places 5 to 8 hold the other four, so every one of them is in.
struct GroupFixture {
  GroupFixture()
      : owned(testing::owned_season({game(5, 8, 3), game(5, 8, 3), game(9, 6, 3)},
                                    {game(4, 5, 0), game(5, 6, 0), game(7, 6, 0)}, 8)),
        runner(owned->played, owned->remaining, owned->league, 8),
        wins_out(clinching::Check::assume(owned->season, 5, true)),
        loses_out(clinching::Check::assume(owned->season, 5, false)) {}

  clinching::GroupCheck request(bool reach, bool settled, unsigned group = team_bit(6)) {
    return {&owned->season,
            reach ? &wins_out : &loses_out,
            5,
            Goal::kPlayoffBerth,
            reach,
            group,
            [settled](unsigned, unsigned, unsigned) { return settled; },
            &flow,
            &runner};
  }

  std::unique_ptr<testing::OwnedSeason> owned;
  ScenarioRunner runner;
  clinching::Check wins_out;
  clinching::Check loses_out;
  MaxFlow flow;
};

TEST(GroupCheck, NamesTheCompletionThatContradictsTheAnswer) {
  GroupFixture f;
  testing::SeededRandom random(1);
  try {
    clinching::check_no(f.request(true, false), 0, random, [] {});
    ADD_FAILURE() << "no error";
  } catch (const EngineError& e) {
    EXPECT_STREQ(e.what(),
                 "A clinching answer failed its group check: team 5, goal 1, can reach, "
                 "completion 201");
  }
}

TEST(GroupCheck, SettledRootVisitsNothing) {
  GroupFixture f;
  NoDraws random;
  int interrupts = 0;
  EXPECT_TRUE(clinching::check_no(f.request(true, true), 4, random, [&] { ++interrupts; }));
  EXPECT_EQ(interrupts, 0);
}

TEST(GroupCheck, TrueAnswerSurvivesEveryLeafAndSample) {
  GroupFixture f;
  testing::SeededRandom random(2);
  int leaves = 0;
  const unsigned group = team_bit(6) | team_bit(7);
  EXPECT_TRUE(clinching::check_no(f.request(false, false, group), 8, random, [&] { ++leaves; }));
  // Losing out, team 5 ends 0-4 below team 6 in any case, and team 7 ends
  // level with it or above it.
  EXPECT_EQ(leaves, 2);
}

}  // namespace
}  // namespace gridstat
