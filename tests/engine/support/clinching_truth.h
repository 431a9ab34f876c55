#pragma once

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "clinching/clinching_status.h"
#include "clinching/scenario_runner.h"
#include "support/game_rows.h"

namespace gridstat::testing {

// A season cut into its played games and its open games.
struct Split {
  std::vector<Game> played;
  std::vector<Game> open;
};

inline GameRows rows_of(const std::vector<Game>& games) {
  GameRows rows;
  for (const Game& g : games) rows.add(1, g.away, g.home, g.result);
  return rows;
}

// Per goal: the teams that reach the goal in some ranking of some
// completion, and those that miss it in some ranking.
struct Truth {
  std::array<unsigned, kGoals> reached{};
  std::array<unsigned, kGoals> missed{};
};

// Ranks every completion of the open games in every coin-toss branch.
inline Truth enumerate(const Split& s, const League& league, int seeds) {
  ScenarioRunner runner(s.played, s.open, league, seeds);
  Truth truth;
  Completion completion(s.open.size(), 0);
  for (;;) {
    const int result = runner.run(
        completion, 4096, [&](const RankResult& division, const RankResult& conference, bool) {
          for (Goal g : kAllGoals) {
            for (int t = 0; t < kTeams; ++t) {
              const bool hit = goal_reached(g, t, division, conference, seeds);
              (hit ? truth.reached : truth.missed)[static_cast<int>(g)] |= 1u << t;
            }
          }
          return false;
        });
    EXPECT_EQ(result, ScenarioRunner::kAllRanked);
    std::size_t i = 0;
    while (i < completion.size() && completion[i] == 2) completion[i++] = 0;
    if (i == completion.size()) return truth;
    ++completion[i];
  }
}

// Clinched and eliminated must hold in every ranking, open must be truly
// open; anything else is undetermined.
inline void expect_statuses_agree(const Truth& truth, const StatusRows& rows) {
  for (std::size_t r = 0; r < rows.team.size(); ++r) {
    const int t = rows.team[r];
    for (int g = 0; g < kGoals; ++g) {
      const bool reached = (truth.reached[g] >> t) & 1u;
      const bool missed = (truth.missed[g] >> t) & 1u;
      const int status = rows.status[g][r];
      EXPECT_FALSE(status == kClinched && missed) << "team " << t << " goal " << g;
      EXPECT_FALSE(status == kEliminated && reached) << "team " << t << " goal " << g;
      EXPECT_FALSE(status == kStillOpen && !(reached && missed)) << "team " << t << " goal " << g;
      EXPECT_TRUE(status >= kClinched && status <= kUndetermined) << "status " << status;
    }
  }
}

// The scenario shows the goal reached (or missed) in some ranking, and in
// every ranking when it claims to need no coin toss.
inline bool replays(ScenarioRunner& runner, const Completion& completion, Goal g, int team,
                    bool reach, bool coin_toss, int seeds) {
  int shown = 0;
  int rankings = 0;
  runner.run(completion, 4096, [&](const RankResult& division, const RankResult& conference, bool) {
    ++rankings;
    shown += goal_reached(g, team, division, conference, seeds) == reach ? 1 : 0;
    return false;
  });
  return coin_toss ? shown > 0 : shown == rankings;
}

inline void expect_scenarios_replay(const Split& s, const League& league, int seeds,
                                    const StatusRows& rows) {
  ScenarioRunner runner(s.played, s.open, league, seeds);
  const std::size_t n = s.open.size();
  ASSERT_EQ(rows.scenario_result.size(), rows.scenario_team.size() * n);
  for (std::size_t k = 0; k < rows.scenario_team.size(); ++k) {
    Completion completion(n);
    for (std::size_t i = 0; i < n; ++i) {
      completion[i] = static_cast<signed char>(rows.scenario_result[k * n + i] + 1);
    }
    EXPECT_TRUE(replays(runner, completion, static_cast<Goal>(rows.scenario_goal[k]),
                        rows.scenario_team[k], rows.scenario_proves[k] == 1,
                        rows.scenario_coin_toss[k] == 1, seeds))
        << "scenario " << k << " team " << rows.scenario_team[k];
  }
}

}  // namespace gridstat::testing
