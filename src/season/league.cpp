/*
 * Checks a league layout: ids in range and exact group sizes first, then, as a separate question,
 * whether each division stays within one conference. The second check uses division ids as indexes
 * without testing them, so it relies on the first having passed.
 */
#include "season/league.h"

namespace gridstat {

void check_league(const League& league) {
  std::array<int, kDivisions> division_size{};
  std::array<int, kConferences> conference_size{};
  for (int t = 0; t < kTeams; ++t) {
    // Unsigned comparison rejects negative ids and R's NA in one test.
    const auto division = static_cast<unsigned>(league.team_division[t]);
    const auto conference = static_cast<unsigned>(league.team_conference[t]);
    if (division >= kDivisions || conference >= kConferences) {
      throw EngineError("Invalid division or conference id");
    }
    // The ids index the counters, so this must follow the range test.
    ++division_size[division];
    ++conference_size[conference];
  }
  for (int size : division_size) {
    if (size != kTeamsPerDivision) throw EngineError("Divisions need 4 teams");
  }
  for (int size : conference_size) {
    if (size != kTeamsPerConference) throw EngineError("Conferences need 16 teams");
  }
}

bool divisions_within_conferences(const League& league) {
  std::array<int, kDivisions> conference_of;
  conference_of.fill(-1);
  for (int t = 0; t < kTeams; ++t) {
    int& conference = conference_of[league.team_division[t]];
    // A division's first team sets its conference; later teams must match.
    if (conference == -1) conference = league.team_conference[t];
    if (conference != league.team_conference[t]) return false;
  }
  return true;
}

}  // namespace gridstat
