#pragma once

#include <cstdint>

namespace gridstat {

// One team's value at one tie-breaking step: the fraction num / den (den > 0)
// and, for the record steps of a season in progress, wins minus losses as a
// second key. The larger value is the better one.
struct TieValue {
  int num = 0;
  int den = 1;
  int secondary = 0;
};

// Fractions compare by 64-bit cross products, so that no rounding ever decides
// a tie; the second key only separates equal fractions.
inline int compare(const TieValue& a, const TieValue& b) {
  const std::int64_t left = static_cast<std::int64_t>(a.num) * b.den;
  const std::int64_t right = static_cast<std::int64_t>(b.num) * a.den;
  if (left != right) return left < right ? -1 : 1;
  if (a.secondary != b.secondary) return a.secondary < b.secondary ? -1 : 1;
  return 0;
}

inline bool better(const TieValue& a, const TieValue& b) { return compare(a, b) > 0; }
inline bool operator==(const TieValue& a, const TieValue& b) { return compare(a, b) == 0; }

// A share of half-wins: half_wins out of 2 x games, and 0/1 without games.
inline TieValue share(int half_wins, int games) {
  return games > 0 ? TieValue{half_wins, 2 * games, 0} : TieValue{};
}

}  // namespace gridstat
