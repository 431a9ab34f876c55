#pragma once

#include <cstdint>

namespace gridstat {

// A step value as an exact fraction; den is positive.
struct Fraction {
  int num = 0;
  int den = 1;
};

// Sign of a/b - c/d for positive denominators, by 64-bit cross products.
inline int compare_fractions(std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d) {
  const std::int64_t left = a * d;
  const std::int64_t right = c * b;
  return (left > right) - (left < right);
}

inline int compare_fractions(Fraction x, Fraction y) {
  return compare_fractions(x.num, x.den, y.num, y.den);
}

}  // namespace gridstat
