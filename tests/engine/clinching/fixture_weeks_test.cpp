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

// Copies of one state analysed as many seasons: the first pass gives each
// copy the same answers, so a copy settled where another is not was settled
// by the second try the call keeps checks for. Every status settled must be
// the one the single-season analysis gives, and every scenario must show
// what it claims.
TEST(ManySeasons, SecondTriesSettleWhatTheFirstPassLeftOpen) {
  constexpr int kCopies = 45;
  // A state whose first pass leaves an answer open in every copy.
  const testing::FixtureSeason season = testing::example_season("season 1");
  const League league = testing::fixture_league();
  testing::Split s;
  for (const auto& g : season.games) {
    if (g.game.type == kRegularSeason) (g.week <= 12 ? s.played : s.open).push_back(g.game);
  }
  auto statuses = [&](int copies) {
    testing::GameRows played;
    testing::GameRows open;
    for (int c = 1; c <= copies; ++c) {
      for (const Game& g : s.played) played.add(c, g.away, g.home, g.result);
      for (const Game& g : s.open) open.add(c, g.away, g.home, g.result);
    }
    played.n_sims = open.n_sims = copies;
    const std::vector<int> seeds(copies, season.seeds);
    StatusOptions options;
    options.goals = {true, true, true};
    options.scenarios = true;
    options.seeds = seeds;
    return compute_clinching_status(played.input(), open.input(), league, options, [] {});
  };
  const StatusRows single = statuses(1);
  const StatusRows many = statuses(kCopies);
  ASSERT_EQ(many.team.size(), kCopies * single.team.size());
  std::vector<int> open_per_copy(kCopies, 0);
  for (std::size_t r = 0; r < many.team.size(); ++r) {
    const std::size_t same = r % single.team.size();
    ASSERT_EQ(many.team[r], single.team[same]);
    for (int g = 0; g < kGoals; ++g) {
      if (many.status[g][r] == kUndetermined) {
        ++open_per_copy[many.sim[r] - 1];
      } else {
        EXPECT_EQ(many.status[g][r], single.status[g][same])
            << "copy " << many.sim[r] << ", team " << many.team[r] << ", goal " << g;
      }
    }
  }
  const auto [fewest, most] = std::minmax_element(open_per_copy.begin(), open_per_copy.end());
  EXPECT_LT(*fewest, *most);
  testing::expect_scenarios_replay(s, league, season.seeds, many);
}

}  // namespace
}  // namespace gridstat
