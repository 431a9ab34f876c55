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

}  // namespace gridstat
