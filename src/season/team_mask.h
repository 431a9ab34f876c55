#pragma once

#include <bit>

namespace gridstat {

// Team sets of the clinching analysis and the tie proofs are 32-bit masks,
// bit t for team t, always walked from the lowest set bit upward.
inline constexpr unsigned kAllTeams = 0xffffffffu;

inline constexpr unsigned team_bit(int team) { return 1u << team; }
inline constexpr bool has_team(unsigned set, int team) { return (set >> team) & 1u; }
inline constexpr int lowest_team(unsigned set) { return std::countr_zero(set); }
inline constexpr int team_count(unsigned set) { return std::popcount(set); }

// The member at position n (0-based) in ascending order; n < team_count(set).
inline int nth_team(unsigned set, int n) {
  for (; n > 0; --n) set &= set - 1;
  return std::countr_zero(set);
}

// Calls visit(team) for every member, lowest first.
template <class Visit>
void for_each_team(unsigned set, Visit&& visit) {
  for (; set != 0; set &= set - 1) visit(std::countr_zero(set));
}

// Calls visit(subset) for every subset of `set`, the set itself first.
template <class Visit>
void for_each_subset(unsigned set, Visit&& visit) {
  for (unsigned subset = set;; subset = (subset - 1) & set) {
    visit(subset);
    if (subset == 0) return;
  }
}

}  // namespace gridstat
