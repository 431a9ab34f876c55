#include "clinching/scenario_cover.h"

#include <algorithm>
#include <bit>

#include "clinching/cube_planes.h"

namespace gridstat::clinching {
namespace {

// Widening a game's set only adds outcomes, so a widening that meets `off`
// once meets it in every wider cube: one pass leaves a prime cube.
Planes expanded(Planes cube, std::span<const Planes> off, std::span<const int> widen_order,
                const GameSpace& space) {
  for (auto it = widen_order.rbegin(); it != widen_order.rend(); ++it) {
    const std::uint32_t bit = 1u << *it;
    if ((space.conditioned(cube) & bit) == 0) continue;
    Planes wider = cube;
    for (std::uint32_t& result : wider.result) result |= bit;
    if (space.meets_none(wider, off)) cube = wider;
  }
  for (auto it = widen_order.rbegin(); it != widen_order.rend(); ++it) {
    const std::uint32_t bit = 1u << *it;
    auto held = [&](int k) { return (cube.result[k] & bit) != 0; };
    if (held(0) + held(1) + held(2) != 1) continue;
    for (int k = 0; k < 3; ++k) {
      if (held(k)) continue;
      Planes wider = cube;
      wider.result[k] |= bit;
      if (space.meets_none(wider, off)) {
        cube = wider;
        break;
      }
    }
  }
  return cube;
}

}  // namespace

bool intersects(const Cube& a, const Cube& b) {
  for (std::size_t i = 0; i < a.size(); ++i) {
    if ((a[i] & b[i]) == 0) return false;
  }
  return true;
}

bool contains(const Cube& outer, const Cube& inner) {
  for (std::size_t i = 0; i < outer.size(); ++i) {
    if ((inner[i] & ~outer[i]) != 0) return false;
  }
  return true;
}

int conditions(const Cube& cube) {
  return static_cast<int>(
      std::count_if(cube.begin(), cube.end(), [](unsigned char set) { return set != kAnyResult; }));
}

bool covered(const Cube& cube, std::span<const Cube> cubes) {
  const GameSpace space(cube.size());
  return space.held(space.planes(cube), space.planes(cubes));
}

std::vector<Cube> prime_cover(std::span<const Cube> on, std::span<const Cube> off,
                              std::span<const int> widen_order) {
  if (on.empty()) return {};
  const GameSpace space(on.front().size());
  const std::vector<Planes> outside = space.planes(off);
  std::vector<Planes> primes;
  for (const Planes& cube : space.planes(on)) {
    const bool held = std::any_of(primes.begin(), primes.end(),
                                  [&](const Planes& prime) { return within(cube, prime); });
    if (!held) primes.push_back(expanded(cube, outside, widen_order, space));
  }
  // The longest terms are the first to go; a term kept once stays needed,
  // as the others only shrink afterwards.
  auto longer = [&](const Planes& a, const Planes& b) {
    return space.conditions(a) > space.conditions(b);
  };
  std::stable_sort(primes.begin(), primes.end(), longer);
  for (std::size_t i = 0; i < primes.size();) {
    std::vector<Planes> others = primes;
    others.erase(others.begin() + static_cast<std::ptrdiff_t>(i));
    if (space.held(primes[i], others)) {
      primes = std::move(others);
    } else {
      ++i;
    }
  }
  std::vector<Cube> out;
  for (const Planes& prime : primes) out.push_back(space.cube(prime));
  std::stable_sort(out.begin(), out.end(),
                   [](const Cube& a, const Cube& b) { return conditions(a) < conditions(b); });
  return out;
}

}  // namespace gridstat::clinching
