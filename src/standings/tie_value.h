#pragma once

#include <cstdint>

namespace gridstat {

// One team's value at one tie-breaking step: the fraction num / den (den > 0)
// and, for the record steps of a season in progress, wins minus losses as a
// second key. The larger value is the better one. Strengths of victory and
// schedule need 64-bit fractions.
struct TieValue {
  std::int64_t num = 0;
  std::int64_t den = 1;
  int secondary = 0;
};

// Fractions compare by 128-bit cross products, exact for every pair of
// 64-bit terms, so that no rounding or overflow ever decides a tie; the
// second key only separates equal fractions.
inline int compare(const TieValue& a, const TieValue& b) {
  __extension__ using Product = __int128;
  const Product left = static_cast<Product>(a.num) * b.den;
  const Product right = static_cast<Product>(b.num) * a.den;
  if (left != right) return left < right ? -1 : 1;
  if (a.secondary != b.secondary) return a.secondary < b.secondary ? -1 : 1;
  return 0;
}

inline bool better(const TieValue& a, const TieValue& b) { return compare(a, b) > 0; }
inline bool operator==(const TieValue& a, const TieValue& b) { return compare(a, b) == 0; }

// A share of half-wins: half_wins out of 2 x games, and 0/1 without games.
inline TieValue share(std::int64_t half_wins, std::int64_t games) {
  return games > 0 ? TieValue{half_wins, 2 * games, 0} : TieValue{};
}

}  // namespace gridstat
