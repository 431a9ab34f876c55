#include "clinching/scenario_cover.h"

#include <algorithm>
#include <bit>

namespace gridstat::clinching {
namespace {

bool meets_none(const Cube& cube, std::span<const Cube> off) {
  return std::none_of(off.begin(), off.end(), [&](const Cube& c) { return intersects(cube, c); });
}

// Widening a game's set only adds outcomes, so a widening that meets `off`
// once meets it in every wider cube: one pass leaves a prime cube.
Cube expanded(Cube cube, std::span<const Cube> off, std::span<const int> widen_order) {
  for (auto it = widen_order.rbegin(); it != widen_order.rend(); ++it) {
    const unsigned char before = cube[*it];
    if (before == kAnyResult) continue;
    cube[*it] = kAnyResult;
    if (!meets_none(cube, off)) cube[*it] = before;
  }
  for (auto it = widen_order.rbegin(); it != widen_order.rend(); ++it) {
    const unsigned char before = cube[*it];
    if (std::popcount(before) != 1) continue;
    for (unsigned char bit = 1; bit < kAnyResult; bit <<= 1) {
      if (before & bit) continue;
      cube[*it] = before | bit;
      if (meets_none(cube, off)) break;
      cube[*it] = before;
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
  return static_cast<int>(std::count_if(cube.begin(), cube.end(),
                                        [](unsigned char set) { return set != kAnyResult; }));
}

bool covered(const Cube& cube, std::span<const Cube> cubes) {
  std::vector<Cube> meeting;
  for (const Cube& c : cubes) {
    if (contains(c, cube)) return true;
    if (intersects(c, cube)) meeting.push_back(c);
  }
  if (meeting.empty()) return false;
  // Some cube that meets this one holds only part of one of its games:
  // split on that game, result by result.
  std::size_t game = 0;
  while ((meeting[0][game] & cube[game]) == cube[game]) ++game;
  Cube part = cube;
  for (unsigned char bit = 1; bit < kAnyResult; bit <<= 1) {
    if ((cube[game] & bit) == 0) continue;
    part[game] = bit;
    if (!covered(part, meeting)) return false;
  }
  return true;
}

std::vector<Cube> prime_cover(std::span<const Cube> on, std::span<const Cube> off,
                              std::span<const int> widen_order) {
  std::vector<Cube> primes;
  for (const Cube& cube : on) {
    const bool held = std::any_of(primes.begin(), primes.end(),
                                  [&](const Cube& prime) { return contains(prime, cube); });
    if (!held) primes.push_back(expanded(cube, off, widen_order));
  }
  // The longest terms are the first to go; a term kept once stays needed,
  // as the others only shrink afterwards.
  std::stable_sort(primes.begin(), primes.end(), [](const Cube& a, const Cube& b) {
    return conditions(a) > conditions(b);
  });
  for (std::size_t i = 0; i < primes.size();) {
    std::vector<Cube> others = primes;
    others.erase(others.begin() + static_cast<std::ptrdiff_t>(i));
    if (covered(primes[i], others)) {
      primes = std::move(others);
    } else {
      ++i;
    }
  }
  std::stable_sort(primes.begin(), primes.end(), [](const Cube& a, const Cube& b) {
    return conditions(a) < conditions(b);
  });
  return primes;
}

}  // namespace gridstat::clinching
