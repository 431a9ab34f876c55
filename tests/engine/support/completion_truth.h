#pragma once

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
// completion, and those that miss it in some ranking; `all_ranked` is false
// when some completion could not be ranked in every coin-toss branch.
struct Truth {
  std::array<unsigned, kGoals> reached{};
  std::array<unsigned, kGoals> missed{};
  bool all_ranked = true;
};

// Ranks every completion of the open games in every coin-toss branch, up to
// `limit` branches per completion.
inline Truth enumerate_completions(const Split& s, const League& league, int seeds,
                                   int limit = 4096) {
  ScenarioRunner runner(s.played, s.open, league, seeds);
  Truth truth;
  Completion completion(s.open.size(), 0);
  for (;;) {
    const int result = runner.run(
        completion, limit, [&](const RankResult& division, const RankResult& conference, bool) {
          for (Goal g : kAllGoals) {
            for (int t = 0; t < kTeams; ++t) {
              const bool hit = goal_reached(g, t, division, conference, seeds);
              (hit ? truth.reached : truth.missed)[static_cast<int>(g)] |= 1u << t;
            }
          }
          return false;
        });
    truth.all_ranked = truth.all_ranked && result == ScenarioRunner::kAllRanked;
    std::size_t i = 0;
    while (i < completion.size() && completion[i] == 2) completion[i++] = 0;
    if (i == completion.size()) return truth;
    ++completion[i];
  }
}

// Clinched and eliminated must hold in every ranking, open must be truly
// open; anything else is undetermined.
inline bool status_agrees(const Truth& truth, int team, int goal, int status) {
  const bool reached = (truth.reached[goal] >> team) & 1u;
  const bool missed = (truth.missed[goal] >> team) & 1u;
  if (status < kClinched || status > kUndetermined) return false;
  if (status == kClinched) return !missed;
  if (status == kEliminated) return !reached;
  return status != kStillOpen || (reached && missed);
}

// A scenario played out: its rankings, those that show the goal reached (or
// missed) as the scenario claims, and whether every coin-toss branch ran
// within `limit` rankings.
struct Replay {
  int rankings = 0;
  int shown = 0;
  bool complete = false;
};

inline Replay replay(ScenarioRunner& runner, const Completion& completion, Goal g, int team,
                     bool reach, int seeds, int limit) {
  Replay r;
  const int result = runner.run(
      completion, limit, [&](const RankResult& division, const RankResult& conference, bool) {
        ++r.rankings;
        r.shown += goal_reached(g, team, division, conference, seeds) == reach ? 1 : 0;
        return false;
      });
  r.complete = result == ScenarioRunner::kAllRanked;
  return r;
}

// The scenario shows the goal reached (or missed) in some ranking, and in
// every ranking when it claims to need no coin toss.
inline bool replays(ScenarioRunner& runner, const Completion& completion, Goal g, int team,
                    bool reach, bool coin_toss, int seeds) {
  const Replay r = replay(runner, completion, g, team, reach, seeds, 4096);
  return coin_toss ? r.shown > 0 : r.shown == r.rankings;
}

// The completion of a scenario whose n entries start at `first` of the
// scenario results.
inline Completion scenario_completion(const StatusRows& rows, std::size_t first, std::size_t n) {
  Completion completion(n);
  for (std::size_t i = 0; i < n; ++i) {
    completion[i] = static_cast<signed char>(rows.scenario_result[first + i] + 1);
  }
  return completion;
}

}  // namespace gridstat::testing
