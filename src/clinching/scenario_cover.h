#pragma once

#include <span>
#include <vector>

namespace gridstat::clinching {

// A set of outcomes of the week, one set of results per game of the week:
// bit 0 away win, bit 1 tie, bit 2 home win (bit k: the home team takes k
// half-wins). Every game has at least one result in the set.
using Cube = std::vector<unsigned char>;
inline constexpr unsigned char kAnyResult = 7;

bool intersects(const Cube& a, const Cube& b);
bool contains(const Cube& outer, const Cube& inner);
// The games a cube conditions on.
int conditions(const Cube& cube);
// Whether the union of `cubes` holds every outcome of `cube`.
bool covered(const Cube& cube, std::span<const Cube> cubes);

// An irredundant cover of the union of `on` by prime cubes: each meets none
// of `off`, and the cubes of `on` and `off` together hold every outcome of
// the week, so a cube meeting no cube of `off` lies within the union of
// `on`. Widening is tried game by game in `widen_order`, so the games late
// in it are the first to go.
std::vector<Cube> prime_cover(std::span<const Cube> on, std::span<const Cube> off,
                              std::span<const int> widen_order);

}  // namespace gridstat::clinching
