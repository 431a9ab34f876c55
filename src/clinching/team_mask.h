#pragma once

#include <bit>

namespace gridstat::clinching {

// Team sets of the clinching analysis are 32-bit masks, bit t for team t.
inline constexpr unsigned team_bit(int team) {
  return 1u << team;
}

inline constexpr bool contains(unsigned mask, int team) {
  return (mask >> team) & 1u;
}

// The member at position n (0-based) in ascending order; n < popcount(mask).
inline int nth_team(unsigned mask, int n) {
  for (; n > 0; --n) mask &= mask - 1;
  return std::countr_zero(mask);
}

// Calls visit(team) for every member, from the lowest team id upward.
template <class Visit>
void for_each_team(unsigned mask, Visit&& visit) {
  for (; mask != 0; mask &= mask - 1) visit(std::countr_zero(mask));
}

}  // namespace gridstat::clinching
