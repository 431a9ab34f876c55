#include "clinching/scenario_cover.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "clinching/cube_planes.h"

namespace gridstat::clinching {
namespace {

// The cubes of `off`, sorted into a tree by their results in one game at a
// time, so that a cube widened once per game and result need only visit the
// branches its results in those games reach.
class OffIndex {
 public:
  OffIndex(std::span<const Planes> off, const GameSpace& space) : off_(off), space_(space) {
    std::vector<int> all(off.size());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
    build(std::move(all), 0);
  }

  bool meets_none(const Planes& p) const { return none_below(0, p); }

 private:
  static constexpr std::size_t kBucket = 16;
  struct Node {
    std::uint32_t bit = 0;  // none: a bucket of cubes
    std::array<int, 3> child{};
    std::vector<int> cubes;
  };

  // `split`: the games the branches above already sorted by.
  int build(std::vector<int> cubes, std::uint32_t split) {
    const int at = static_cast<int>(nodes_.size());
    nodes_.emplace_back();
    std::array<int, 32> split_by{};
    for (int i : cubes) {
      for (std::uint32_t g = space_.conditioned(off_[i]) & ~split; g != 0; g &= g - 1) {
        ++split_by[std::countr_zero(g)];
      }
    }
    const auto most = std::max_element(split_by.begin(), split_by.end());
    if (cubes.size() <= kBucket || *most == 0) {
      nodes_[at].cubes = std::move(cubes);
      return at;
    }
    const std::uint32_t bit = 1u << (most - split_by.begin());
    std::array<std::vector<int>, 3> parts;
    for (int i : cubes) {
      for (int k = 0; k < 3; ++k) {
        if (off_[i].result[k] & bit) parts[k].push_back(i);
      }
    }
    nodes_[at].bit = bit;
    for (int k = 0; k < 3; ++k) {
      const int child = build(std::move(parts[k]), split | bit);
      nodes_[at].child[k] = child;
    }
    return at;
  }

  bool none_below(int at, const Planes& p) const {
    const Node& node = nodes_[at];
    if (node.bit == 0) {
      return std::none_of(node.cubes.begin(), node.cubes.end(),
                          [&](int i) { return space_.meet(p, off_[i]); });
    }
    for (int k = 0; k < 3; ++k) {
      if ((p.result[k] & node.bit) && !none_below(node.child[k], p)) return false;
    }
    return true;
  }

  std::span<const Planes> off_;
  const GameSpace& space_;
  std::vector<Node> nodes_;
};

// Widening a game's set only adds outcomes, so a widening that meets `off`
// once meets it in every wider cube: one pass leaves a prime cube.
Planes expanded(Planes cube, const OffIndex& off, std::span<const int> widen_order,
                const GameSpace& space) {
  for (auto it = widen_order.rbegin(); it != widen_order.rend(); ++it) {
    const std::uint32_t bit = 1u << *it;
    if ((space.conditioned(cube) & bit) == 0) continue;
    Planes wider = cube;
    for (std::uint32_t& result : wider.result) result |= bit;
    if (off.meets_none(wider)) cube = wider;
  }
  for (auto it = widen_order.rbegin(); it != widen_order.rend(); ++it) {
    const std::uint32_t bit = 1u << *it;
    auto held = [&](int k) { return (cube.result[k] & bit) != 0; };
    if (held(0) + held(1) + held(2) != 1) continue;
    for (int k = 0; k < 3; ++k) {
      if (held(k)) continue;
      Planes wider = cube;
      wider.result[k] |= bit;
      if (off.meets_none(wider)) {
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
  const OffIndex index(outside, space);
  std::vector<Planes> primes;
  for (const Planes& cube : space.planes(on)) {
    const bool held = std::any_of(primes.begin(), primes.end(),
                                  [&](const Planes& prime) { return within(cube, prime); });
    if (!held) primes.push_back(expanded(cube, index, widen_order, space));
  }
  // The longest terms are the first to go; a term kept once stays needed,
  // as the others only shrink afterwards.
  auto longer = [&](const Planes& a, const Planes& b) {
    return space.conditions(a) > space.conditions(b);
  };
  std::stable_sort(primes.begin(), primes.end(), longer);
  for (std::size_t i = 0; i < primes.size();) {
    std::vector<Planes> meeting;
    for (std::size_t j = 0; j < primes.size(); ++j) {
      if (j != i && space.meet(primes[j], primes[i])) meeting.push_back(primes[j]);
    }
    if (space.held(primes[i], meeting)) {
      primes.erase(primes.begin() + static_cast<std::ptrdiff_t>(i));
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
