// The example seasons standing after every week from week 4 to the last but
// one, analysed as a single season with the default options: no answer may
// stay undetermined.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "clinching/clinching_status.h"
#include "support/clinching_truth.h"
#include "support/fixture_seasons.h"

namespace gridstat {
namespace {

class FixtureWeeks : public ::testing::TestWithParam<testing::FixtureSeason> {};

TEST_P(FixtureWeeks, NoAnswerStaysUndetermined) {
  const testing::FixtureSeason& season = GetParam();
  const League league = testing::fixture_league();
  int last = 0;
  for (const auto& g : season.games) {
    if (g.game.type == kRegularSeason) last = std::max(last, g.week);
  }
  ASSERT_GT(last, 4);
  const std::vector<int> seeds = {season.seeds};
  for (int week = 4; week < last; ++week) {
    testing::Split s;
    for (const auto& g : season.games) {
      if (g.game.type == kRegularSeason) (g.week <= week ? s.played : s.open).push_back(g.game);
    }
    const testing::GameRows played = testing::rows_of(s.played);
    const testing::GameRows open = testing::rows_of(s.open);
    StatusOptions options;
    options.goals = {true, true, true};
    options.scenarios = true;
    options.seeds = seeds;
    const StatusRows rows =
        compute_clinching_status(played.input(), open.input(), league, options, [] {});
    ASSERT_EQ(rows.team.size(), 32u);
    for (std::size_t r = 0; r < rows.team.size(); ++r) {
      for (int g = 0; g < kGoals; ++g) {
        EXPECT_NE(rows.status[g][r], kUndetermined)
            << "after week " << week << ", team " << rows.team[r] << ", goal " << g;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EverySeason, FixtureWeeks, ::testing::ValuesIn(testing::example_seasons()),
                         [](const auto& info) { return testing::test_name(info.param.name); });

}  // namespace
}  // namespace gridstat
