// Clinching statuses of one or two small seasons built from the fuzzer's
// bytes, with at most five open games, checked against every completion of
// those games ranked in every coin-toss branch: a clinched or eliminated
// status must hold in all of them, an open one must be open, and every
// scenario must show what it claims. The inputs are always valid, so any
// exception is a finding.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_input.h"
#include "support/completion_truth.h"

namespace gridstat::fuzz {
namespace {

// A season of a few rounds with up to five of its games left open, taken
// from anywhere in its schedule.
testing::Split season_split(FuzzBytes& in) {
  testing::GameRows rows;
  add_season(in, rows, 1, in.in_range(10, 17));
  testing::Split split;
  std::vector<bool> open(rows.sim.size(), false);
  const int open_games = rows.sim.empty() ? 0 : in.in_range(0, 5);
  for (int k = 0; k < open_games; ++k) {
    const unsigned high = in.byte();
    open[(high << 8 | in.byte()) % rows.sim.size()] = true;
  }
  for (std::size_t i = 0; i < rows.sim.size(); ++i) {
    const Game game{rows.away[i], rows.home[i], kRegularSeason, rows.result[i], 0.0, 0.0};
    (open[i] ? split.open : split.played).push_back(game);
  }
  return split;
}

void add_rows(testing::GameRows& rows, int s, const std::vector<Game>& games) {
  for (const Game& g : games) rows.add(s, g.away, g.home, g.result);
}

void check_statuses(const testing::Truth& truth, int s, const StatusOptions& options,
                    const StatusRows& rows) {
  for (std::size_t r = 0; r < rows.team.size(); ++r) {
    if (rows.sim[r] != s) continue;
    for (int g = 0; g < kGoals; ++g) {
      if (!options.goals[g]) continue;
      require(testing::status_agrees(truth, rows.team[r], g, rows.status[g][r]),
              "status agrees with every completion");
    }
  }
}

// Each scenario row holds one entry per open game of its own season. A
// scenario that needs no coin toss must show its claim in every ranking of
// the branches it runs within the limit; one that needs a toss in some
// ranking, unless branches were left.
void check_scenarios(const std::vector<testing::Split>& splits, const League& league,
                     const std::vector<int>& seeds, const StatusRows& rows, int limit) {
  std::vector<ScenarioRunner> runners;
  for (std::size_t s = 0; s < splits.size(); ++s) {
    runners.emplace_back(splits[s].played, splits[s].open, league, seeds[s]);
  }
  std::size_t first = 0;
  for (std::size_t k = 0; k < rows.scenario_sim.size(); ++k) {
    const std::size_t s = static_cast<std::size_t>(rows.scenario_sim[k] - 1);
    const std::size_t n = splits[s].open.size();
    const testing::Replay r =
        testing::replay(runners[s], testing::scenario_completion(rows, first, n),
                        static_cast<Goal>(rows.scenario_goal[k]), rows.scenario_team[k],
                        rows.scenario_proves[k] == 1, seeds[s], limit);
    if (rows.scenario_coin_toss[k] == 1) {
      require(r.shown > 0 || !r.complete, "a scenario with a coin toss shows its claim");
    } else {
      require(r.shown == r.rankings, "a scenario without a coin toss always shows its claim");
    }
    first += n;
  }
  require(first == rows.scenario_result.size(), "one result per open game of a scenario");
}

}  // namespace

// Coin-toss branches ranked per completion: enough for the seasons the
// bytes usually give, few enough to keep the runs short.
constexpr int kBranches = 64;

void fuzz_one(FuzzBytes& in, testing::SeededRandom& random) {
  const League league = league_of(in.in_range(0, 1));
  StatusOptions options;
  for (bool& goal : options.goals) goal = in.byte() % 4 != 0;
  options.scenarios = true;
  options.search = in.flag();
  options.self_check = in.flag();
  if (in.byte() % 8 == 0) {
    options.group_checks = 1;
    options.random = &random;
  }
  const int n_sims = in.in_range(1, 2);
  std::vector<testing::Split> splits;
  std::vector<int> seeds;
  testing::GameRows played, open;
  played.n_sims = open.n_sims = n_sims;
  for (int s = 1; s <= n_sims; ++s) {
    splits.push_back(season_split(in));
    seeds.push_back(in.in_range(5, 16));
    add_rows(played, s, splits.back().played);
    add_rows(open, s, splits.back().open);
  }
  options.seeds = seeds;
  const StatusRows rows =
      compute_clinching_status(played.input(), open.input(), league, options, [] {});
  for (int s = 1; s <= n_sims; ++s) {
    // A season of too many coin tosses to rank every branch has no truth to
    // compare with.
    const testing::Truth truth =
        testing::enumerate_completions(splits[s - 1], league, seeds[s - 1], kBranches);
    if (truth.all_ranked) check_statuses(truth, s, options, rows);
  }
  check_scenarios(splits, league, seeds, rows, kBranches);
}

}  // namespace gridstat::fuzz
