/*
 * Compares reported clinching rows with brute force. Enumerating the completions gives, per goal,
 * the teams that can reach it and those that can miss it, and each status must fit these sets.
 * Scenario rows are instead played out one by one on their season's games.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "support/completion_truth.h"

namespace gridstat::testing {

// Every completion ranked in every coin-toss branch.
inline Truth enumerate(const Split& s, const League& league, int seeds) {
  const Truth truth = enumerate_completions(s, league, seeds);
  // A failure here does not stop the test, so the truth is returned even when some branches went
  // unranked.
  EXPECT_TRUE(truth.all_ranked);
  return truth;
}

inline void expect_statuses_agree(const Truth& truth, const StatusRows& rows) {
  for (std::size_t r = 0; r < rows.team.size(); ++r) {
    for (int g = 0; g < kGoals; ++g) {
      EXPECT_TRUE(status_agrees(truth, rows.team[r], g, rows.status[g][r]))
          << "team " << rows.team[r] << " goal " << g << " status " << rows.status[g][r];
    }
  }
}

// Every scenario row shows what it claims on the state of its season:
// state(sim) gives each season's games.
inline void expect_scenarios_replay(const std::function<const Split&(int)>& state,
                                    const League& league, int seeds, const StatusRows& rows) {
  // Results lie end to end, one per open game: after a scenario with 3 open games, the next starts
  // at 3.
  std::size_t offset = 0;
  for (std::size_t k = 0; k < rows.scenario_team.size(); ++k) {
    const Split& s = state(rows.scenario_sim[k]);
    ScenarioRunner runner(s.played, s.open, league, seeds);
    const std::size_t n = s.open.size();
    // Leaves the function before scenario_completion would read past the end.
    ASSERT_LE(offset + n, rows.scenario_result.size());
    EXPECT_TRUE(replays(runner, scenario_completion(rows, offset, n),
                        static_cast<Goal>(rows.scenario_goal[k]), rows.scenario_team[k],
                        rows.scenario_proves[k] == 1, rows.scenario_coin_toss[k] == 1, seeds))
        << "scenario " << k << " team " << rows.scenario_team[k];
    offset += n;
  }
  // Entries left over mean that rows and open games disagree.
  EXPECT_EQ(offset, rows.scenario_result.size());
}

inline void expect_scenarios_replay(const Split& s, const League& league, int seeds,
                                    const StatusRows& rows) {
  // The explicit return type matters: without it the lambda would return a copy and the reference
  // would dangle.
  expect_scenarios_replay([&](int) -> const Split& { return s; }, league, seeds, rows);
}

}  // namespace gridstat::testing
