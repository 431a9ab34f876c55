#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "clinching/clinching_status.h"
#include "clinching/scenario_runner.h"
#include "support/fixture_seasons.h"
#include "support/game_rows.h"
#include "support/seeded_random.h"

namespace gridstat {
namespace {

// A fixture season with some late games still open: either the last `open`
// games of its final week as played, or, for a nonzero `variant`, its last
// two to five weeks replayed at random (ties included) with `open` of their
// games, drawn at random, left open.
struct Situation {
  std::string name;
  int seeds;
  int open;
  unsigned variant = 0;
};

std::ostream& operator<<(std::ostream& os, const Situation& s) {
  return os << s.name << " with " << s.open << " open, variant " << s.variant;
}

struct Split {
  std::vector<Game> played;
  std::vector<Game> open;
};

Split split(const Situation& situation) {
  std::vector<testing::FixtureGame> regular;
  for (const auto& g : testing::fixture_season(situation.name)) {
    if (g.game.type == kRegularSeason) regular.push_back(g);
  }
  const int last_week =
      std::max_element(regular.begin(), regular.end(), [](const auto& a, const auto& b) {
        return a.week < b.week;
      })->week;
  const int first_late_week =
      situation.variant == 0 ? last_week : last_week - 1 - static_cast<int>(situation.variant % 4);
  std::vector<Game> late;
  Split s;
  for (const auto& g : regular) (g.week >= first_late_week ? late : s.played).push_back(g.game);
  if (situation.variant != 0) {
    std::mt19937 engine(situation.variant);
    for (Game& g : late) {
      const int draw = std::uniform_int_distribution<int>(0, 19)(engine);
      g.result = draw == 0 ? 0.0 : (draw % 2 == 0 ? 3.0 : -3.0);
    }
    std::shuffle(late.begin(), late.end(), engine);
  }
  const auto first_open = late.end() - situation.open;
  s.played.insert(s.played.end(), late.begin(), first_open);
  s.open.assign(first_open, late.end());
  return s;
}

testing::GameRows rows_of(const std::vector<Game>& games) {
  testing::GameRows rows;
  for (const Game& g : games) rows.add(1, g.away, g.home, g.result);
  return rows;
}

// Per goal and team, whether some ranking of some completion reaches the
// goal, and whether some ranking misses it.
struct Outcomes {
  std::array<std::array<bool, kTeams>, kGoals> reached{};
  std::array<std::array<bool, kTeams>, kGoals> missed{};
};

Outcomes enumerate(const Split& s, const League& league, int seeds) {
  ScenarioRunner runner(s.played, s.open, league, seeds);
  Outcomes outcomes;
  Completion completion(s.open.size(), 0);
  for (;;) {
    const int result = runner.run(
        completion, 4096, [&](const RankResult& division, const RankResult& conference, bool) {
          for (Goal g : kAllGoals) {
            for (int t = 0; t < kTeams; ++t) {
              const bool hit = goal_reached(g, t, division, conference, seeds);
              (hit ? outcomes.reached : outcomes.missed)[static_cast<int>(g)][t] = true;
            }
          }
          return false;
        });
    EXPECT_EQ(result, ScenarioRunner::kAllRanked);
    std::size_t i = 0;
    while (i < completion.size() && completion[i] == 2) completion[i++] = 0;
    if (i == completion.size()) return outcomes;
    ++completion[i];
  }
}

// Whether the scenario shows the goal reached (or missed): in some ranking,
// and in every ranking when it claims to need no coin toss.
bool replays(ScenarioRunner& runner, const Completion& completion, Goal g, int team, bool reach,
             bool coin_toss, int seeds) {
  int shown = 0;
  int rankings = 0;
  runner.run(completion, 4096, [&](const RankResult& division, const RankResult& conference, bool) {
    ++rankings;
    shown += goal_reached(g, team, division, conference, seeds) == reach ? 1 : 0;
    return false;
  });
  return coin_toss ? shown > 0 : shown == rankings;
}

void expect_agreement(const Situation& situation, const Split& s, const League& league,
                      const Outcomes& truth, const StatusRows& rows) {
  ASSERT_EQ(rows.team.size(), 32u);
  for (std::size_t r = 0; r < rows.team.size(); ++r) {
    const int t = rows.team[r];
    for (int g = 0; g < kGoals; ++g) {
      const bool reached = truth.reached[g][t];
      const bool missed = truth.missed[g][t];
      switch (rows.status[g][r]) {
        case kClinched:
          EXPECT_FALSE(missed) << "team " << t << " goal " << g;
          break;
        case kEliminated:
          EXPECT_FALSE(reached) << "team " << t << " goal " << g;
          break;
        case kStillOpen:
          EXPECT_TRUE(reached && missed) << "team " << t << " goal " << g;
          break;
        default:
          EXPECT_EQ(rows.status[g][r], kUndetermined);
      }
    }
  }

  ScenarioRunner runner(s.played, s.open, league, situation.seeds);
  const std::size_t n = s.open.size();
  ASSERT_EQ(rows.scenario_result.size(), rows.scenario_team.size() * n);
  for (std::size_t k = 0; k < rows.scenario_team.size(); ++k) {
    Completion completion(n);
    for (std::size_t i = 0; i < n; ++i) {
      completion[i] = static_cast<signed char>(rows.scenario_result[k * n + i] + 1);
    }
    EXPECT_TRUE(replays(runner, completion, static_cast<Goal>(rows.scenario_goal[k]),
                        rows.scenario_team[k], rows.scenario_proves[k] == 1,
                        rows.scenario_coin_toss[k] == 1, situation.seeds))
        << "scenario " << k << " team " << rows.scenario_team[k];
  }
}

class BruteForce : public ::testing::TestWithParam<Situation> {};

// With and without the exhaustive search, every clinched or eliminated
// status holds in every ranking of every completion, every open status is
// open, and every scenario shows what it claims.
TEST_P(BruteForce, StatusesAndScenariosAgreeWithEveryCompletion) {
  const Situation& situation = GetParam();
  const League league = testing::fixture_league();
  const Split s = split(situation);
  const testing::GameRows played = rows_of(s.played);
  const testing::GameRows open = rows_of(s.open);
  const std::vector<int> seeds = {situation.seeds};
  const Outcomes truth = enumerate(s, league, situation.seeds);
  for (bool search : {false, true}) {
    SCOPED_TRACE(search ? "with search" : "without search");
    StatusOptions options;
    options.goals = {true, true, true};
    options.scenarios = true;
    options.search = search;
    options.seeds = seeds;
    expect_agreement(
        situation, s, league, truth,
        compute_clinching_status(played.input(), open.input(), league, options, [] {}));
  }
}

TEST_P(BruteForce, SelfChecksAndGroupChecksRaiseNothing) {
  const Situation& situation = GetParam();
  const League league = testing::fixture_league();
  const Split s = split(situation);
  const testing::GameRows played = rows_of(s.played);
  const testing::GameRows open = rows_of(s.open);
  const std::vector<int> seeds = {situation.seeds};
  testing::SeededRandom random(7);
  StatusOptions options;
  options.goals = {true, true, true};
  options.self_check = true;
  options.group_checks = 2;
  options.random = &random;
  options.seeds = seeds;
  StatusRows rows;
  EXPECT_NO_THROW(
      rows = compute_clinching_status(played.input(), open.input(), league, options, [] {}));
  EXPECT_GT(rows.group_checks, 0);
}

std::vector<Situation> final_weeks() {
  std::vector<Situation> situations;
  for (int open = 4; open <= 7; ++open) {
    situations.push_back({"season_a", 6, open});
    situations.push_back({"season_b", 7, open});
  }
  return situations;
}

std::vector<Situation> replayed_weeks() {
  std::vector<Situation> situations;
  for (unsigned variant = 1; variant <= 32; ++variant) {
    const bool a = variant % 2 == 1;
    situations.push_back({a ? "season_a" : "season_b", a ? 6 : 7, 5 + int(variant % 3), variant});
  }
  return situations;
}

INSTANTIATE_TEST_SUITE_P(Replayed, BruteForce, ::testing::ValuesIn(replayed_weeks()),
                         [](const auto& info) {
                           return info.param.name + "_variant_" +
                                  std::to_string(info.param.variant);
                         });

INSTANTIATE_TEST_SUITE_P(FinalWeek, BruteForce, ::testing::ValuesIn(final_weeks()),
                         [](const auto& info) {
                           return info.param.name + "_" + std::to_string(info.param.open);
                         });

}  // namespace
}  // namespace gridstat
