// Clinching statuses with the tie proofs against enumeration: the fixture
// seasons with their last games open, every completion ranked in every
// coin-toss branch. Clinched and eliminated must hold everywhere, open must
// be truly open, and every scenario must show what it claims.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "support/clinching_truth.h"
#include "support/fixture_seasons.h"
#include "support/seeded_random.h"

namespace gridstat {
namespace {

using testing::enumerate;
using testing::expect_scenarios_replay;
using testing::expect_statuses_agree;
using testing::rows_of;
using testing::Split;
using testing::Truth;

// `open` games of the season's last `weeks` weeks stay open, spread evenly
// over them; the other games count as played with their real results.
struct State {
  std::string name;
  int seeds;
  int open;
  int weeks;
};

std::ostream& operator<<(std::ostream& os, const State& s) {
  return os << s.name << " with " << s.open << " of its last " << s.weeks << " weeks open";
}

std::vector<testing::FixtureGame> regular_games(const std::string& name) {
  std::vector<testing::FixtureGame> regular;
  for (const auto& g : testing::example_season(name).games) {
    if (g.game.type == kRegularSeason) regular.push_back(g);
  }
  return regular;
}

int last_week(const std::vector<testing::FixtureGame>& games) {
  int week = 0;
  for (const auto& g : games) week = std::max(week, g.week);
  return week;
}

Split split(const State& state) {
  const auto regular = regular_games(state.name);
  const int first_late = last_week(regular) - state.weeks + 1;
  std::vector<Game> late;
  Split s;
  for (const auto& g : regular) (g.week >= first_late ? late : s.played).push_back(g.game);
  const std::size_t n = late.size();
  std::vector<bool> open(n, false);
  for (int k = 0; k < state.open; ++k) open[n - 1 - k * n / state.open] = true;
  for (std::size_t i = 0; i < n; ++i) (open[i] ? s.open : s.played).push_back(late[i]);
  return s;
}

StatusRows statuses(const Split& s, const League& league, const std::vector<int>& seeds,
                    StatusOptions options) {
  const testing::GameRows played = rows_of(s.played);
  const testing::GameRows open = rows_of(s.open);
  options.goals = {true, true, true};
  options.seeds = seeds;
  return compute_clinching_status(played.input(), open.input(), league, options, [] {});
}

class StatusSoundness : public ::testing::TestWithParam<State> {};

TEST_P(StatusSoundness, StatusesAndScenariosAgreeWithEveryCompletion) {
  const State& state = GetParam();
  const League league = testing::fixture_league();
  const Split s = split(state);
  ASSERT_EQ(static_cast<int>(s.open.size()), state.open);
  const Truth truth = enumerate(s, league, state.seeds);
  StatusOptions options;
  options.scenarios = true;
  const StatusRows rows = statuses(s, league, {state.seeds}, options);
  expect_statuses_agree(truth, rows);
  expect_scenarios_replay(s, league, state.seeds, rows);
}

std::vector<State> late_states() {
  std::vector<State> states;
  for (int open = 4; open <= 9; ++open) {
    states.push_back({"season_a", 6, open, 1});
    states.push_back({"season_b", 7, open, 1});
  }
  for (int open : {5, 7, 9}) {
    states.push_back({"season_a", 6, open, 2});
    states.push_back({"season_b", 7, open, 2});
  }
  return states;
}

// The seasons of more_seasons.csv whose first-seed answers some weeks before
// the end were once left open.
std::vector<State> more_seasons_states() {
  std::vector<State> states;
  for (const char* name : {"season 1", "season 2", "season 4", "season 7"}) {
    for (int open : {6, 9}) states.push_back({name, 6, open, 1});
    states.push_back({name, 6, 8, 2});
  }
  return states;
}

std::string state_name(const State& s) {
  return testing::test_name(s.name) + "_" + std::to_string(s.open) + "_of_" +
         std::to_string(s.weeks) + "_weeks";
}

INSTANTIATE_TEST_SUITE_P(LateGames, StatusSoundness, ::testing::ValuesIn(late_states()),
                         [](const auto& info) { return state_name(info.param); });

INSTANTIATE_TEST_SUITE_P(MoreSeasons, StatusSoundness, ::testing::ValuesIn(more_seasons_states()),
                         [](const auto& info) { return state_name(info.param); });

// The season after `week` weeks analysed with every proved answer replayed
// and group-checked; nothing may raise.
StatusRows self_checked(const std::string& name, int week) {
  Split s;
  for (const auto& g : regular_games(name)) {
    (g.week <= week ? s.played : s.open).push_back(g.game);
  }
  testing::SeededRandom random(11);
  StatusOptions options;
  options.self_check = true;
  options.group_checks = 1;
  options.random = &random;
  StatusRows rows;
  EXPECT_NO_THROW(rows = statuses(s, testing::fixture_league(),
                                  {testing::example_season(name).seeds}, options));
  return rows;
}

// The fixture seasons standing after each of their last six weeks, with
// every proved answer replayed and group-checked: nothing may raise.
class FixtureSelfChecks : public ::testing::TestWithParam<std::pair<std::string, int>> {};

TEST_P(FixtureSelfChecks, ProvedAnswersSurviveTheirChecks) {
  const auto& [name, weeks_left] = GetParam();
  const StatusRows rows = self_checked(name, last_week(regular_games(name)) - weeks_left);
  EXPECT_GT(rows.group_checks, 0);
}

std::vector<std::pair<std::string, int>> fixture_weeks() {
  std::vector<std::pair<std::string, int>> weeks;
  for (int left = 1; left <= 6; ++left) {
    weeks.push_back({"season_a", left});
    weeks.push_back({"season_b", left});
  }
  return weeks;
}

INSTANTIATE_TEST_SUITE_P(LastSixWeeks, FixtureSelfChecks, ::testing::ValuesIn(fixture_weeks()),
                         [](const auto& info) {
                           return info.param.first + "_" + std::to_string(info.param.second) +
                                  "_weeks_left";
                         });

// The states of more_seasons.csv where a first-seed answer was once left
// open, with every proved answer replayed and group-checked: nothing may
// raise, and the answer once open is settled.
struct OnceOpen {
  std::string name;
  int week;
  int team;
};

std::ostream& operator<<(std::ostream& os, const OnceOpen& s) {
  return os << s.name << " after week " << s.week << ", team " << s.team;
}

class OnceOpenStates : public ::testing::TestWithParam<OnceOpen> {};

TEST_P(OnceOpenStates, SettledAndSurviveTheirChecks) {
  const OnceOpen& state = GetParam();
  const StatusRows rows = self_checked(state.name, state.week);
  const auto row = std::find(rows.team.begin(), rows.team.end(), state.team) - rows.team.begin();
  ASSERT_LT(static_cast<std::size_t>(row), rows.team.size());
  EXPECT_NE(rows.status[static_cast<int>(Goal::kFirstSeed)][row], kUndetermined);
}

INSTANTIATE_TEST_SUITE_P(MoreSeasons, OnceOpenStates,
                         ::testing::Values(OnceOpen{"season 1", 11, 12},
                                           OnceOpen{"season 2", 13, 11}, OnceOpen{"season 4", 9, 6},
                                           OnceOpen{"season 7", 10, 28}),
                         [](const auto& info) {
                           return testing::test_name(info.param.name) + "_after_week_" +
                                  std::to_string(info.param.week);
                         });

}  // namespace
}  // namespace gridstat
