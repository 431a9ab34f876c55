// Over many seasons, the answers that the proofs and the first hunt leave
// undetermined are searched by fixing games in turn, at the end of the call,
// when the open answers' pool holds what a search may cost.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "clinching/clinching_status.h"
#include "clinching/scenario_runner.h"
#include "support/completion_truth.h"
#include "support/fixture_seasons.h"
#include "support/game_rows.h"
#include "support/simulated_states.h"

namespace gridstat {
namespace {

using testing::SimulatedState;

// A simulated season on the season_b schedule (7 seeds) after week 15. Team
// 14 can still take the first seed, but only through a tie in one of the
// games left.
SimulatedState simulated_after_week_15() {
  return testing::simulated_state(std::filesystem::path(__FILE__).parent_path() / "data" /
                                  "simulated_after_week_15.csv");
}

constexpr int kTeam = 14;
constexpr int kSeeds = 7;

// The fixture season_b after week 15, where team 14's first seed is settled
// at once, `easy` times, with the simulated state before them (first) or
// after them; only team 14's rows.
StatusRows with_easy_seasons(const SimulatedState& state, int easy, bool first) {
  testing::GameRows played;
  testing::GameRows open;
  played.n_sims = open.n_sims = easy + 1;
  const int hard = first ? 1 : easy + 1;
  for (const auto& g : testing::example_season("season_b").games) {
    if (g.game.type != kRegularSeason) continue;
    for (int s = 1; s <= easy + 1; ++s) {
      if (s != hard) (g.week <= 15 ? played : open).add(s, g.game.away, g.game.home, g.game.result);
    }
  }
  for (const Game& g : state.played) played.add(hard, g.away, g.home, g.result);
  for (const Game& g : state.open) open.add(hard, g.away, g.home, 0.0);
  StatusOptions options;
  options.goals = {false, false, true};
  options.scenarios = true;
  options.teams = 1u << kTeam;
  const std::vector<int> seeds(easy + 1, kSeeds);
  options.seeds = seeds;
  return compute_clinching_status(played.input(), open.input(), testing::fixture_league(), options,
                                  [] {});
}

StatusRows after_easy_seasons(const SimulatedState& state, int easy) {
  return with_easy_seasons(state, easy, false);
}

// The first seed of the state's team in season s, and its witness when
// there is one.
struct SeasonAnswer {
  int status = 0;
  std::optional<Completion> witness;
  bool coin_toss = false;
};

SeasonAnswer season_answer(const StatusRows& rows, int s, std::size_t open_games) {
  SeasonAnswer last{rows.status[2][static_cast<std::size_t>(s - 1)], std::nullopt, false};
  for (std::size_t k = 0; k < rows.scenario_sim.size(); ++k) {
    if (rows.scenario_sim[k] != s || rows.scenario_proves[k] != 1) continue;
    Completion c;
    for (std::size_t i = 0; i < open_games; ++i) {
      c.push_back(static_cast<signed char>(rows.scenario_result[k * open_games + i] + 1));
    }
    last.witness = c;
    last.coin_toss = rows.scenario_coin_toss[k] == 1;
  }
  return last;
}

SeasonAnswer last_season(const StatusRows& rows, std::size_t open_games) {
  return season_answer(rows, rows.sim.back(), open_games);
}

void expect_replays(const SimulatedState& state, const SeasonAnswer& answer) {
  ASSERT_EQ(answer.status, kStillOpen);
  ASSERT_TRUE(answer.witness.has_value());
  const League league = testing::fixture_league();
  ScenarioRunner runner(state.played, state.open, league, kSeeds);
  EXPECT_TRUE(testing::replays(runner, *answer.witness, Goal::kFirstSeed, kTeam, true,
                               answer.coin_toss, kSeeds));
}

// After too few seasons to fill the pool the answer stays open;
// after enough, the search shows it with a witness that replays.
TEST(OpenAnswerSearch, EasySeasonsFundASearchWhoseWitnessReplays) {
  const SimulatedState state = simulated_after_week_15();
  EXPECT_EQ(last_season(after_easy_seasons(state, 2), state.open.size()).status, kUndetermined);
  expect_replays(state, last_season(after_easy_seasons(state, 20), state.open.size()));
}

// The answers left open wait for the end of the call: the easy seasons after
// the state fund its search as well as those before it, and its witness row
// takes its place among the others, ordered by season and direction.
TEST(OpenAnswerSearch, EasySeasonsAfterTheOpenAnswerFundItToo) {
  const SimulatedState state = simulated_after_week_15();
  const StatusRows rows = with_easy_seasons(state, 20, true);
  expect_replays(state, season_answer(rows, 1, state.open.size()));
  ASSERT_GT(rows.scenario_sim.size(), 2u);
  EXPECT_EQ(rows.scenario_sim.front(), 1);
  for (std::size_t k = 1; k < rows.scenario_sim.size(); ++k) {
    const auto key = [&](std::size_t i) {
      return std::pair(rows.scenario_sim[i], rows.scenario_proves[i]);
    };
    EXPECT_LT(key(k - 1), key(k)) << "scenario row " << k;
  }
  EXPECT_EQ(rows.scenario_result.size(), rows.scenario_sim.size() * state.open.size());
}

}  // namespace
}  // namespace gridstat
