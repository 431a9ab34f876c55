/*
 * Feeds compute_clinching_status small hand-made seasons and checks how it rejects bad input,
 * which rows it returns and when it asks the interrupt callback. Each test starts from a valid
 * Call and changes what it needs. Most then go through run(), while the validation table uses
 * error(), which turns a thrown message into text. The result is read by position: entry i of the
 * team, record and status columns describes the same team in the same season, with one status
 * column for each goal.
 */
#include "clinching/clinching_status.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "support/game_rows.h"
#include "support/league_fixture.h"
#include "support/seeded_random.h"

namespace gridstat {
namespace {

using testing::GameRows;

// A call's inputs, valid by default: one season, played games between teams
// 0 and 1 and between 16 and 17, one open game between 0 and 2.
struct Call {
  GameRows played;
  GameRows open;
  League league = testing::standard_league();
  // One entry per season, so a test that raises n_sims has to lengthen this too.
  std::vector<int> seeds = {7};
  // Takes part only once a test points options.random at it. That pointer leads into this same
  // Call, so a copied Call would still use the generator of the first.
  testing::SeededRandom random{3};
  StatusOptions options;

  // A positive last argument is a win for the team in the third argument: add(1, 1, 0, 3) gives
  // team 0 a win over team 1 in season 1. The open game's 0 is just a placeholder for a result.
  Call() {
    played.add(1, 1, 0, 3).add(1, 17, 16, 3);
    open.add(1, 0, 2, 0);
    options.goals = {true, true, true};
  }

  // Sets options.seeds at the last moment, so tests change the member seeds; anything they put in
  // options.seeds directly is overwritten here.
  StatusRows run() {
    options.seeds = seeds;
    return compute_clinching_status(played.input(), open.input(), league, options, [] {});
  }

  // Returns "" when the call succeeds. Only exceptions derived from std::exception become text;
  // others pass through to the test.
  std::string error() {
    try {
      run();
    } catch (const std::exception& e) {
      return e.what();
    }
    return "";
  }
};

struct ValidationCase {
  const char* name;
  std::function<void(Call&)> change;
  const char* message;  // "" when the call is valid

  // GoogleTest finds this overload when it prints a parameter, so a failure shows the case's name.
  // The suite has no name generator, and its tests are otherwise told apart by index alone.
  friend void PrintTo(const ValidationCase& c, std::ostream* os) { *os << c.name; }
};

class StatusValidation : public ::testing::TestWithParam<ValidationCase> {};

TEST_P(StatusValidation, ReportsTheFirstFailingTest) {
  Call call;
  GetParam().change(call);
  EXPECT_EQ(call.error(), GetParam().message);
}

// Some cases hold two faults at once; the expected message then fixes which test comes first. The
// seed cases pin both ends of the range: 5 and 16 pass, 4 and 17 fail.
INSTANTIATE_TEST_SUITE_P(
    Cases, StatusValidation,
    ::testing::Values(ValidationCase{"valid", [](Call&) {}, ""},
                      ValidationCase{"league_first",
                                     [](Call& c) {
                                       // Division 8 is one fault, group checks without random
                                       // numbers the other; the league must be reported first.
                                       c.league.team_division[0] = 8;
                                       c.options.group_checks = 1;
                                     },
                                     "Invalid division or conference id"},
                      ValidationCase{"division_across_conferences",
                                     [](Call& c) {
                                       // Team 3 leaves the conference of teams 0 to 2, which share
                                       // its division. Team 16 goes the other way, so that the
                                       // conferences keep their sizes and only the split division
                                       // is wrong.
                                       c.league.team_conference[3] = 1;
                                       c.league.team_conference[16] = 0;
                                       c.options.group_checks = 1;
                                     },
                                     "Clinching needs every division within one conference"},
                      ValidationCase{"seasons_far_beyond_the_games",
                                     [](Call& c) {
                                       // The default call has 2 played games and 1 open one, so
                                       // the limit is 3 + 1000 = 1003 seasons and 1004 is one too
                                       // many.
                                       c.played.n_sims = c.open.n_sims = 1004;
                                       c.seeds.assign(1004, 7);
                                     },
                                     "n_sims may exceed the number of games by at most 1000"},
                      ValidationCase{"a_thousand_seasons_beyond_the_games",
                                     [](Call& c) {
                                       // Exactly at the limit, which is still allowed although
                                       // nearly all of these seasons have no game.
                                       c.played.n_sims = c.open.n_sims = 1003;
                                       c.seeds.assign(1003, 7);
                                     },
                                     ""},
                      ValidationCase{"group_checks_without_random",
                                     [](Call& c) {
                                       c.options.group_checks = 1;
                                       // A second fault, two seeds for one season, which must not
                                       // be reported before the absent random numbers.
                                       c.seeds = {7, 7};
                                     },
                                     "The group check needs random numbers"},
                      ValidationCase{"no_group_checks_without_random", [](Call&) {}, ""},
                      ValidationCase{"group_checks_with_random",
                                     [](Call& c) {
                                       c.options.group_checks = 1;
                                       c.options.random = &c.random;
                                     },
                                     ""},
                      ValidationCase{"seasons_differ", [](Call& c) { c.open.n_sims = 2; },
                                     "Need the same seasons for all inputs"},
                      ValidationCase{"seeds_per_season",
                                     [](Call& c) {
                                       c.seeds = {7, 7};
                                     },
                                     "Need the same seasons for all inputs"},
                      ValidationCase{"played_games_grouped_first",
                                     [](Call& c) {
                                       // A team playing itself counts as an invalid team id.
                                       c.played.add(1, 3, 3, 1);
                                       c.open.add(1, 4, 4, 1);
                                     },
                                     "Invalid team id"},
                      ValidationCase{"open_games_grouped", [](Call& c) { c.open.add(2, 4, 5, 1); },
                                     "Invalid season id"},
                      ValidationCase{"open_playoff_game_before_seeds",
                                     [](Call& c) {
                                       c.open.add(1, 4, 5, 0, 1);
                                       // Four seeds would be rejected as well, but the type of the
                                       // open game is tested earlier.
                                       c.seeds = {4};
                                     },
                                     "Remaining games must be regular season games"},
                      ValidationCase{"played_playoff_game_is_fine",
                                     [](Call& c) { c.played.add(1, 0, 1, 3, 1); }, ""},
                      ValidationCase{"four_seeds", [](Call& c) { c.seeds = {4}; },
                                     "Invalid number of playoff seeds"},
                      ValidationCase{"five_seeds", [](Call& c) { c.seeds = {5}; }, ""},
                      ValidationCase{"sixteen_seeds", [](Call& c) { c.seeds = {16}; }, ""},
                      ValidationCase{"seventeen_seeds", [](Call& c) { c.seeds = {17}; },
                                     "Invalid number of playoff seeds"}));

TEST(ClinchingStatus, RowsForEveryTeamWithAGame) {
  Call call;
  call.options.scenarios = true;
  const StatusRows rows = call.run();
  // Team 2 gets a row from its open game alone, and the rows come in ascending order of team.
  EXPECT_EQ(rows.team, (std::vector<int>{0, 1, 2, 16, 17}));
  EXPECT_EQ(rows.sim, (std::vector<int>(5, 1)));
  EXPECT_EQ(rows.wins, (std::vector<int>{1, 0, 0, 1, 0}));
  EXPECT_EQ(rows.losses, (std::vector<int>{0, 1, 0, 0, 1}));
  EXPECT_EQ(rows.ties, (std::vector<int>(5, 0)));
  // Team 2 has played nothing yet.
  EXPECT_EQ(rows.games_left, (std::vector<int>{1, 0, 1, 0, 0}));
  // Team 0 wins the division unless it loses to team 2, which then has the
  // better record; team 1 cannot win it; team 16 has it.
  const auto& division = rows.status[static_cast<int>(Goal::kDivisionTitle)];
  EXPECT_EQ(division,
            (std::vector<int>{kStillOpen, kEliminated, kStillOpen, kClinched, kEliminated}));
  // Five teams with games and seven seeds: everyone is in.
  const auto& berth = rows.status[static_cast<int>(Goal::kPlayoffBerth)];
  EXPECT_EQ(berth, (std::vector<int>(5, kClinched)));
  const std::size_t scenarios = rows.scenario_team.size();
  EXPECT_EQ(rows.scenario_sim.size(), scenarios);
  // A scenario stores one result per open game of its season. With a single open game there are as
  // many results as scenarios.
  EXPECT_EQ(rows.scenario_result.size(), scenarios);
  for (std::size_t k = 0; k < scenarios; ++k) {
    EXPECT_TRUE(rows.scenario_proves[k] == 1 || rows.scenario_proves[k] == 2);
    EXPECT_EQ(rows.scenario_coin_toss[k], 0);
  }
}

TEST(ClinchingStatus, GoalsNotRequestedGiveMissingStatusesAndNoScenarios) {
  Call call;
  call.options.goals = {false, false, false};
  call.options.scenarios = true;
  const StatusRows rows = call.run();
  // The columns keep one entry per team even when their goal was not requested, so positions still
  // match.
  for (const auto& column : rows.status) EXPECT_EQ(column, (std::vector<int>(5, kMissing)));
  EXPECT_TRUE(rows.scenario_team.empty());
  EXPECT_TRUE(rows.scenario_result.empty());
}

// A finished season whose division 0 ends in a cycle of three teams that
// only a coin toss breaks; team 3 lost all of its games.
TEST(ClinchingStatus, FinishedSeasonTakesEveryCoinTossIntoAccount) {
  Call call;
  call.played = GameRows{};
  // Teams 0, 1 and 2 each beat one of the others and lose to one (0 beats 1, 1 beats 2, 2 beats
  // 0). With their wins over team 3 they all end at 2-1.
  call.played.add(1, 1, 0, 3).add(1, 2, 1, 3).add(1, 0, 2, 3);
  call.played.add(1, 3, 0, 3).add(1, 3, 1, 3).add(1, 3, 2, 3);
  call.open = GameRows{};
  call.options.scenarios = true;
  call.options.group_checks = 1;
  call.options.random = &call.random;
  const StatusRows rows = call.run();
  EXPECT_EQ(rows.team, (std::vector<int>{0, 1, 2, 3}));
  const auto& division = rows.status[static_cast<int>(Goal::kDivisionTitle)];
  EXPECT_EQ(division, (std::vector<int>{kUndetermined, kUndetermined, kUndetermined, kEliminated}));
  // Checks were requested and team 3's elimination is a proved answer, yet a season without open
  // games counts no check, complete or incomplete.
  EXPECT_EQ(rows.group_checks + rows.group_checks_incomplete, 0);
  // Without open games every witness is the empty completion.
  EXPECT_FALSE(rows.scenario_team.empty());
  EXPECT_TRUE(rows.scenario_result.empty());
}

TEST(ClinchingStatus, SeasonsFollowEachOther) {
  Call call;
  // Both inputs must be raised together, since differing season counts are rejected.
  call.played.n_sims = call.open.n_sims = 2;
  call.seeds = {7, 5};
  call.played.add(2, 5, 4, 3);
  call.open.add(2, 4, 5, 0).add(2, 6, 7, 0);
  call.options.scenarios = true;
  const StatusRows rows = call.run();
  EXPECT_EQ(rows.sim, (std::vector<int>{1, 1, 1, 1, 1, 2, 2, 2, 2}));
  EXPECT_EQ(rows.team, (std::vector<int>{0, 1, 2, 16, 17, 4, 5, 6, 7}));
  std::size_t results = 0;
  // Season 1 has one open game and season 2 has two, so their scenarios add one and two results
  // each. This fails if a scenario also carried the games of the other season.
  for (int s : rows.scenario_sim) results += s == 1 ? 1 : 2;
  EXPECT_EQ(rows.scenario_result.size(), results);
}

// Team 0 is the only team of its division with games: it wins the division
// whatever happens, even when both teams of division 1 finish above it and
// one wild card is all there is.
TEST(ClinchingStatus, TeamAloneInItsDivisionAlwaysGetsItsSeed) {
  Call call;
  call.played = GameRows{};
  call.open = GameRows{};
  // If teams 4 and 5 both win, they end 1-0 and team 0 ends 0-2. One of them then takes division 1
  // and the other the wild card, which leaves team 0 only its division title to get in by.
  call.open.add(1, 4, 0, 0).add(1, 5, 0, 0);
  call.seeds = {5};
  call.options.scenarios = true;
  const StatusRows rows = call.run();
  // Stops the test on a mismatch, because the lines below take row 0 to be team 0.
  ASSERT_EQ(rows.team, (std::vector<int>{0, 4, 5}));
  EXPECT_EQ(rows.status[static_cast<int>(Goal::kDivisionTitle)][0], kClinched);
  EXPECT_EQ(rows.status[static_cast<int>(Goal::kPlayoffBerth)][0], kClinched);
}

TEST(ClinchingStatus, GroupChecksCountEveryProvedAnswer) {
  Call call;
  call.options.group_checks = 2;
  call.options.random = &call.random;
  const StatusRows rows = call.run();
  int proved = 0;
  for (const auto& column : rows.status) {
    // Only clinched and eliminated count as proved. The division title alone gives three here:
    // teams 1 and 17 eliminated, team 16 clinched.
    for (int status : column) proved += status == kClinched || status == kEliminated ? 1 : 0;
  }
  // The counters go up once per proved answer, not once per check drawn: asking for 2 checks does
  // not double the sum.
  EXPECT_EQ(rows.group_checks + rows.group_checks_incomplete, proved);
  EXPECT_EQ(rows.group_checks_incomplete, 0);
}

TEST(ClinchingStatus, InterruptIsAskedEverySeasonAndCanAbandonTheCall) {
  Call call;
  call.played.n_sims = call.open.n_sims = 3;
  call.seeds = {7, 7, 7};
  // This test bypasses run(), so it has to pass the seeds on itself.
  call.options.seeds = call.seeds;
  int asked = 0;
  compute_clinching_status(call.played.input(), call.open.input(), call.league, call.options,
                           [&] { ++asked; });
  // Seasons 2 and 3 have no games, yet the callback is asked for them too.
  EXPECT_EQ(asked, 3);
  // Not derived from std::exception, so the test shows that a foreign type thrown by the callback
  // reaches the caller unchanged.
  struct Interrupted {};
  EXPECT_THROW(compute_clinching_status(call.played.input(), call.open.input(), call.league,
                                        call.options, [] { throw Interrupted{}; }),
               Interrupted);
}

}  // namespace
}  // namespace gridstat
