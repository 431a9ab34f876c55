// Microseconds per completion ranked by ScenarioRunner::run, on the example
// seasons after weeks 8, 12 and 15 with random completions of the later
// weeks (a tie one time in twenty), beside a full SeasonData build over the
// same games: medians over rounds. Built by bench/scenario_runner.sh.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include "clinching/scenario_runner.h"
#include "support/fixture_seasons.h"

namespace gridstat {
namespace {

constexpr int kCompletions = 500;
constexpr int kRounds = 9;

// One season cut at a week. Entry i of each completion belongs to open[i], so the order of open
// must not change once completions are drawn.
struct State {
  std::vector<Game> played;
  std::vector<Game> open;
  int seeds = 0;
  std::vector<Completion> completions;
};

std::vector<State> states_after(int week) {
  std::vector<State> states;
  // Seeded from the week alone, so repeated runs of one build rank the same completions.
  std::mt19937 engine(2024 + week);
  for (const testing::FixtureSeason& season : testing::example_seasons()) {
    State state;
    state.seeds = season.seeds;
    for (const testing::FixtureGame& g : season.games) {
      if (g.game.type != kRegularSeason) continue;
      (g.week <= week ? state.played : state.open).push_back(g.game);
    }
    for (int k = 0; k < kCompletions; ++k) {
      Completion c(state.open.size());
      for (auto& r : c) {
        const int draw = std::uniform_int_distribution<int>(0, 19)(engine);
        // Of the 20 draws, 0 is a tie, the nine even ones from 2 to 18 are home wins and the ten
        // odd ones are away wins.
        r = static_cast<signed char>(draw == 0 ? 1 : (draw % 2 == 0 ? 2 : 0));
      }
      state.completions.push_back(std::move(c));
    }
    states.push_back(std::move(state));
  }
  return states;
}

template <class Body>
double median_us_per_completion(const std::vector<State>& states, Body body) {
  std::vector<double> rounds;
  for (int r = 0; r < kRounds; ++r) {
    const auto start = std::chrono::steady_clock::now();
    int count = 0;
    // The body reports how many completions it handled, so the time is divided by the work done
    // over all states.
    for (const State& state : states) count += body(state);
    const std::chrono::duration<double, std::micro> spent =
        std::chrono::steady_clock::now() - start;
    rounds.push_back(spent.count() / count);
  }
  std::sort(rounds.begin(), rounds.end());
  // With nine rounds this is index 4, the true middle, so one slow round does not move the figure.
  return rounds[rounds.size() / 2];
}

int run_all(const State& state, const League& league, long& rankings) {
  // Built inside the timed body: its setup cost is part of the figure, spread over the state's 500
  // completions.
  ScenarioRunner runner(state.played, state.open, league, state.seeds);
  for (const Completion& c : state.completions) {
    runner.run(c, 64, [&](const RankResult&, const RankResult&, bool) {
      ++rankings;
      return false;
    });
  }
  return kCompletions;
}

int build_all(const State& state, const League& league, SeasonData& data) {
  std::vector<Game> games = state.played;
  // The open games follow the played ones, so open game i sits at played.size() + i, where the
  // loop below rewrites its result for each completion.
  games.insert(games.end(), state.open.begin(), state.open.end());
  for (const Completion& c : state.completions) {
    // A completion counts home half-wins 0, 1, 2, while Game::result runs -1, 0, 1.
    for (std::size_t i = 0; i < c.size(); ++i) games[state.played.size() + i].result = c[i] - 1;
    data.build(games, league, false, true);
  }
  return kCompletions;
}

}  // namespace
}  // namespace gridstat

int main() {
  using namespace gridstat;
  const League league = testing::fixture_league();
  SeasonData data;
  std::printf("us per completion, median of %d rounds of 13 seasons x %d completions\n", kRounds,
              kCompletions);
  std::printf("%-6s %12s %12s %16s\n", "week", "run", "full build", "rankings/compl.");
  for (int week : {8, 12, 15}) {
    const std::vector<State> states = states_after(week);
    long rankings = 0;
    const double run = median_us_per_completion(
        states, [&](const State& s) { return run_all(s, league, rankings); });
    const double build = median_us_per_completion(
        states, [&](const State& s) { return build_all(s, league, data); });
    // The count of rankings runs on through the rounds, hence kRounds in the divisor. The 13 is
    // written by hand here and in the heading: both must follow the number of example seasons.
    std::printf("%-6d %12.2f %12.2f %16.2f\n", week, run, build,
                static_cast<double>(rankings) / (kRounds * 13.0 * kCompletions));
  }
  // Reading the built data gives the builds a use that outlasts the timing.
  return data.games[0] < 0;
}
