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

testing::Split split(const Situation& situation) {
  std::vector<testing::FixtureGame> regular;
  for (const auto& g : testing::example_season(situation.name).games) {
    if (g.game.type == kRegularSeason) regular.push_back(g);
  }
  const int last_week =
      std::max_element(regular.begin(), regular.end(), [](const auto& a, const auto& b) {
        return a.week < b.week;
      })->week;
  const int first_late_week =
      situation.variant == 0 ? last_week : last_week - 1 - static_cast<int>(situation.variant % 4);
  std::vector<Game> late;
  testing::Split s;
  for (const auto& g : regular) (g.week >= first_late_week ? late : s.played).push_back(g.game);
  if (situation.variant != 0) testing::replay_at_random(late, situation.variant);
  const auto first_open = late.end() - situation.open;
  s.played.insert(s.played.end(), late.begin(), first_open);
  s.open.assign(first_open, late.end());
  return s;
}

// The situation's league, split and game rows, built once per test.
class BruteForce : public ::testing::TestWithParam<Situation> {
 protected:
  const Situation& situation = GetParam();
  const League league = testing::fixture_league();
  const testing::Split s = split(situation);
  const testing::GameRows played = testing::rows_of(s.played);
  const testing::GameRows open = testing::rows_of(s.open);
  const std::vector<int> seeds = {situation.seeds};
};

// With and without the exhaustive search, every clinched or eliminated
// status holds in every ranking of every completion, every open status is
// open, and every scenario shows what it claims.
TEST_P(BruteForce, StatusesAndScenariosAgreeWithEveryCompletion) {
  const testing::Truth truth = testing::enumerate(s, league, situation.seeds);
  for (bool search : {false, true}) {
    SCOPED_TRACE(search ? "with search" : "without search");
    StatusOptions options;
    options.goals = {true, true, true};
    options.scenarios = true;
    options.search = search;
    options.seeds = seeds;
    const StatusRows rows =
        compute_clinching_status(played.input(), open.input(), league, options, [] {});
    ASSERT_EQ(rows.team.size(), 32u);
    testing::expect_statuses_agree(truth, rows);
    testing::expect_scenarios_replay(s, league, situation.seeds, rows);
  }
}

TEST_P(BruteForce, SelfChecksAndGroupChecksRaiseNothing) {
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

// The seasons of more_seasons.csv in which the analysis once left first-seed
// answers open some weeks before the end (season 1 after week 11, 2 after
// 13, 4 after 9, 7 after 10): their final weeks, as played and replayed.
std::vector<Situation> more_seasons_weeks() {
  std::vector<Situation> situations;
  for (const char* name : {"season 1", "season 2", "season 4", "season 7"}) {
    for (int open : {5, 7}) situations.push_back({name, 6, open});
    for (unsigned variant : {3u, 6u, 9u}) situations.push_back({name, 6, 6, variant});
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

INSTANTIATE_TEST_SUITE_P(MoreSeasons, BruteForce, ::testing::ValuesIn(more_seasons_weeks()),
                         [](const auto& info) {
                           const Situation& s = info.param;
                           return testing::test_name(s.name) + "_" + std::to_string(s.open) +
                                  (s.variant == 0 ? "" : "_variant_" + std::to_string(s.variant));
                         });

}  // namespace
}  // namespace gridstat
