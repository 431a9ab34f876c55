// The example seasons standing after every week from week 4 to the last but
// one, analysed as a single season with the default options: no answer may
// stay undetermined.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "clinching/clinching_status.h"
#include "support/clinching_truth.h"
#include "support/fixture_seasons.h"
#include "support/simulated_states.h"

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

// The example season's games up to `week` played, the rest open.
testing::Split through_week(const testing::FixtureSeason& season, int week) {
  testing::Split s;
  for (const auto& g : season.games) {
    if (g.game.type == kRegularSeason) (g.week <= week ? s.played : s.open).push_back(g.game);
  }
  return s;
}

// One call over many seasons, season c + 1 standing as states[c].
StatusRows many_seasons(const std::vector<const testing::Split*>& states, int seeds) {
  testing::GameRows played;
  testing::GameRows open;
  for (std::size_t c = 0; c < states.size(); ++c) {
    const int sim = static_cast<int>(c) + 1;
    for (const Game& g : states[c]->played) played.add(sim, g.away, g.home, g.result);
    for (const Game& g : states[c]->open) open.add(sim, g.away, g.home, g.result);
  }
  played.n_sims = open.n_sims = static_cast<int>(states.size());
  const std::vector<int> all_seeds(states.size(), seeds);
  StatusOptions options;
  options.goals = {true, true, true};
  options.scenarios = true;
  options.seeds = all_seeds;
  return compute_clinching_status(played.input(), open.input(), testing::fixture_league(), options,
                                  [] {});
}

// Copies of one state analysed as many seasons: the first pass gives each
// copy the same answers, so a copy settled where another is not was settled
// by a later try the call keeps checks for. Every status settled must be the
// one the single-season analysis gives, and every scenario must show what it
// claims. Season a after week 12, sim 754 of the simulated seasons, leaves a
// first-seed answer open that the short try spends all it is lent on and a
// larger try settles; the copies of the season after week 15, queued ahead
// with fewer games left, fill the pool that pays for those tries.
TEST(ManySeasons, SecondTriesSettleWhatTheFirstPassLeftOpen) {
  constexpr int kCopies = 6;
  constexpr int kFunders = 2;
  const testing::FixtureSeason season = testing::example_season("season_a");
  const testing::SimulatedState sim = testing::simulated_state(
      std::filesystem::path(__FILE__).parent_path() / "data" / "simulated_after_week_12.csv",
      "season_a sim 754");
  const testing::Split dear{sim.played, sim.open};
  const testing::Split funder = through_week(season, 15);
  std::vector<const testing::Split*> states(kCopies, &dear);
  states.insert(states.end(), kFunders, &funder);
  const StatusRows many = many_seasons(states, season.seeds);
  std::vector<int> open_per_copy(kCopies, 0);
  for (const testing::Split* state : {&dear, &funder}) {
    const StatusRows single = many_seasons({state}, season.seeds);
    for (std::size_t r = 0; r < many.team.size(); ++r) {
      const int copy = many.sim[r] - 1;
      if (states[copy] != state) continue;
      const std::size_t same = r % single.team.size();
      ASSERT_EQ(many.team[r], single.team[same]);
      for (int g = 0; g < kGoals; ++g) {
        if (many.status[g][r] == kUndetermined) {
          if (copy < kCopies) ++open_per_copy[copy];
        } else {
          EXPECT_EQ(many.status[g][r], single.status[g][same])
              << "copy " << many.sim[r] << ", team " << many.team[r] << ", goal " << g;
        }
      }
    }
  }
  const auto [fewest, most] = std::minmax_element(open_per_copy.begin(), open_per_copy.end());
  EXPECT_LT(*fewest, *most);
  testing::expect_scenarios_replay(
      [&](int copy) -> const testing::Split& { return *states[copy - 1]; },
      testing::fixture_league(), season.seeds, many);
}

}  // namespace
}  // namespace gridstat
