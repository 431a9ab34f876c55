#pragma once

#include <cstdint>
#include <vector>

#include "clinching/answer.h"
#include "clinching/season.h"
#include "support/clinching_fixture.h"

namespace gridstat::testing {

// The side of X (above, level, below: 1, 0, -1) each team of X's conference
// ends on.
inline std::vector<int> mate_sides(const clinching::Season& season, int x, const Completion& c) {
  const TeamArray<int> half_wins = final_half_wins(season, c);
  std::vector<int> side;
  for (int t = 0; t < kTeams; ++t) {
    if (season.league->team_conference[t] != season.league->team_conference[x]) continue;
    const std::int64_t mate = std::int64_t{half_wins[t]} * season.total_games[x];
    const std::int64_t own = std::int64_t{half_wins[x]} * season.total_games[t];
    side.push_back(mate > own ? 1 : mate == own ? 0 : -1);
  }
  return side;
}

}  // namespace gridstat::testing
