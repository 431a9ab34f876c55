/*
 * Converts cubes between one byte of result bits per game and three masks over the games, and
 * tests them against lists of cubes. The recursive test of a union rests on the word-wide meet and
 * within tests.
 */
#include "clinching/cube_planes.h"

#include <algorithm>

namespace gridstat::clinching {

Planes GameSpace::planes(const Cube& cube) const {
  Planes p;
  for (std::size_t g = 0; g < games_; ++g) {
    for (int k = 0; k < 3; ++k) {
      p.result[k] |= static_cast<std::uint32_t>((cube[g] >> k) & 1u) << g;
    }
  }
  return p;
}

std::vector<Planes> GameSpace::planes(std::span<const Cube> cubes) const {
  std::vector<Planes> out;
  out.reserve(cubes.size());
  for (const Cube& c : cubes) out.push_back(planes(c));
  return out;
}

Cube GameSpace::cube(const Planes& p) const {
  Cube c(games_, 0);
  for (std::size_t g = 0; g < games_; ++g) {
    for (int k = 0; k < 3; ++k) {
      c[g] |= static_cast<unsigned char>(((p.result[k] >> g) & 1u) << k);
    }
  }
  return c;
}

bool GameSpace::meets_none(const Planes& p, std::span<const Planes> cubes) const {
  return std::none_of(cubes.begin(), cubes.end(), [&](const Planes& c) { return meet(p, c); });
}

bool GameSpace::held(const Planes& region, std::span<const Planes> cubes) const {
  std::vector<Planes> meeting;
  for (const Planes& c : cubes) {
    if (!meet(c, region)) continue;
    if (within(region, c)) return true;
    meeting.push_back(c);
  }
  if (meeting.empty()) return false;
  // The first cube meeting the region holds part of one of its games: split
  // there into the results it holds and the others.
  const std::uint32_t games = outside(region, meeting.front());
  // The lowest set bit, so 6 gives 2. The region meets the first cube without lying within it, so
  // both parts keep at least one result for this game and are smaller than the region, which ends
  // the recursion.
  const std::uint32_t bit = games & (~games + 1);
  return held(narrowed(region, bit, meeting.front()), meeting) &&
         held(without(region, bit, meeting.front()), meeting);
}

}  // namespace gridstat::clinching
