#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <vector>

#include "clinching/scenario_cover.h"

namespace gridstat::clinching {

// A cube as three masks over the week's games (at most 32): bit g of
// result[k] is set when game g may end with result k. Tests of meeting and
// holding then take a few word operations whatever the number of games.
struct Planes {
  std::array<std::uint32_t, 3> result{};
  bool operator==(const Planes&) const = default;
};

// The games where `inner` holds results `outer` does not.
inline std::uint32_t outside(const Planes& inner, const Planes& outer) {
  return (inner.result[0] & ~outer.result[0]) | (inner.result[1] & ~outer.result[1]) |
         (inner.result[2] & ~outer.result[2]);
}

inline bool within(const Planes& inner, const Planes& outer) { return outside(inner, outer) == 0; }

// `p` with the game of `bit` narrowed to the results `keep` holds there.
inline Planes narrowed(Planes p, std::uint32_t bit, const Planes& keep) {
  for (int k = 0; k < 3; ++k) p.result[k] &= ~bit | keep.result[k];
  return p;
}

// `p` with the game of `bit` left without the results `drop` holds there.
inline Planes without(Planes p, std::uint32_t bit, const Planes& drop) {
  for (int k = 0; k < 3; ++k) p.result[k] &= ~(bit & drop.result[k]);
  return p;
}

// The week's games: converts cubes and tells which games a cube conditions.
class GameSpace {
 public:
  explicit GameSpace(std::size_t games)
      : games_(games), all_(games >= 32 ? ~0u : (1u << games) - 1) {}

  Planes planes(const Cube& cube) const;
  std::vector<Planes> planes(std::span<const Cube> cubes) const;
  Cube cube(const Planes& p) const;

  bool meet(const Planes& a, const Planes& b) const {
    return ((a.result[0] & b.result[0]) | (a.result[1] & b.result[1]) |
            (a.result[2] & b.result[2])) == all_;
  }
  bool meets_none(const Planes& p, std::span<const Planes> cubes) const;
  std::uint32_t conditioned(const Planes& p) const {
    return all_ & ~(p.result[0] & p.result[1] & p.result[2]);
  }
  int conditions(const Planes& p) const { return std::popcount(conditioned(p)); }

  // Whether the union of `cubes` holds all of `region`.
  bool held(const Planes& region, std::span<const Planes> cubes) const;

 private:
  std::size_t games_;
  std::uint32_t all_;
};

}  // namespace gridstat::clinching
