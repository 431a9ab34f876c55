#pragma once

#include "season/league.h"

namespace gridstat::testing {

// Teams 4d..4d+3 form division d; divisions 0-3 are conference 0, 4-7 conference 1.
inline League standard_league() {
  League league;
  for (int t = 0; t < kTeams; ++t) {
    league.team_division[t] = t / kTeamsPerDivision;
    league.team_conference[t] = t / kTeamsPerConference;
  }
  return league;
}

}  // namespace gridstat::testing
