#pragma once

#include <array>
#include <cstdint>

#include "season/league.h"

namespace gridstat {

// Bounds on the half-wins each side of a pair takes from the pair's open
// games. Both directions are stored and kept mirrored: with g open games,
// high[j][i] = 2g - low[i][j] and low[j][i] = 2g - high[i][j]. Entries of
// pairs without open games stay 0 and are never read.
struct PairBounds {
  std::array<std::array<std::int8_t, kTeams>, kTeams> low{};
  std::array<std::array<std::int8_t, kTeams>, kTeams> high{};
  bool feasible = true;  // false once the constraints contradict each other
};

// One team against a set of opponents: its meetings with the set over the
// whole season, its half-wins against the set in decided games, and the
// range of its final half-wins against the set. low > high is empty.
struct HalfWins {
  int games = 0;
  int decided = 0;
  int low = 0;
  int high = 0;

  bool empty() const { return low > high; }
};

}  // namespace gridstat
