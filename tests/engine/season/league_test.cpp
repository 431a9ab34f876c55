/*
 * Checks which league layouts check_league accepts. Each case starts from a valid standard league,
 * changes a few teams and expects either no exception or one exact message. Together the cases fix
 * the order of the tests: ids of all teams, then division sizes, then conference sizes.
 */
#include "season/league.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "support/league_fixture.h"

namespace gridstat {
namespace {

using testing::standard_league;

struct LeagueCase {
  const char* name;
  std::function<void(League&)> change;
  const char* message;  // nullptr: the layout is valid

  friend void PrintTo(const LeagueCase& c, std::ostream* os) { *os << c.name; }
};

class CheckLeague : public ::testing::TestWithParam<LeagueCase> {};

TEST_P(CheckLeague, ReportsTheFirstFailingTest) {
  League league = standard_league();
  GetParam().change(league);
  if (GetParam().message == nullptr) {
    EXPECT_NO_THROW(check_league(league));
  } else {
    try {
      check_league(league);
      FAIL() << "no error";
    } catch (const EngineError& e) {
      EXPECT_STREQ(e.what(), GetParam().message);
    }
  }
}

// Written as a subtraction because 2147483648 doesn't fit an int, and the minus sign would apply
// only after the literal is read.
const int kNa = -2147483647 - 1;

INSTANTIATE_TEST_SUITE_P(
    Cases, CheckLeague,
    ::testing::Values(
        LeagueCase{"standard", [](League&) {}, nullptr},
        LeagueCase{"division_8", [](League& l) { l.team_division[0] = 8; },
                   "Invalid division or conference id"},
        LeagueCase{"negative_division", [](League& l) { l.team_division[5] = -1; },
                   "Invalid division or conference id"},
        LeagueCase{"na_conference", [](League& l) { l.team_conference[31] = kNa; },
                   "Invalid division or conference id"},
        // The id test covers all teams before any size is counted.
        LeagueCase{"bad_id_after_bad_size",
                   [](League& l) {
                     // This alone would break the division sizes, yet the bad conference id of the
                     // last team must be reported.
                     l.team_division[0] = 1;
                     l.team_conference[31] = 2;
                   },
                   "Invalid division or conference id"},
        LeagueCase{"division_of_five", [](League& l) { l.team_division[4] = 0; },
                   "Divisions need 4 teams"},
        LeagueCase{"division_size_before_conference_size",
                   [](League& l) {
                     // Both sizes are wrong after these two changes, and the division is reported
                     // first.
                     l.team_division[4] = 0;
                     l.team_conference[0] = 1;
                   },
                   "Divisions need 4 teams"},
        LeagueCase{"conference_of_seventeen", [](League& l) { l.team_conference[16] = 0; },
                   "Conferences need 16 teams"},
        // Divisions need not sit inside one conference.
        LeagueCase{"division_across_conferences",
                   [](League& l) {
                     // Two teams move each way, so both conferences keep 16 teams and only the
                     // divisions are split.
                     l.team_conference[2] = 1;
                     l.team_conference[3] = 1;
                     l.team_conference[16] = 0;
                     l.team_conference[17] = 0;
                   },
                   nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gridstat
