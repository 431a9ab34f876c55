#pragma once

#include <bit>

namespace gridstat {

// Team sets of the tie proofs are 32-bit masks, bit t for team t, always
// walked from the lowest set bit upward.
inline constexpr unsigned kAllTeams = 0xffffffffu;

inline constexpr unsigned team_bit(int team) {
  return 1u << team;
}
inline constexpr bool has_team(unsigned set, int team) {
  return (set >> team) & 1u;
}
inline constexpr int lowest_team(unsigned set) {
  return std::countr_zero(set);
}
inline constexpr int team_count(unsigned set) {
  return std::popcount(set);
}

// Calls f(team) for every member, lowest first.
template <class F>
void for_each_team(unsigned set, F&& f) {
  for (; set != 0; set &= set - 1) f(std::countr_zero(set));
}

}  // namespace gridstat
