#include "standings/tie_value.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace gridstat {
namespace {

struct Comparison {
  TieValue a;
  TieValue b;
  int sign;
};

// Strengths of victory and schedule reach fractions of 61-bit terms, whose
// cross products need 128 bits; fractions that differ in the last unit of
// such terms still compare exactly.
TEST(CompareTieValues, FractionsOfHugeTermsCompareExactly) {
  const std::int64_t big = std::int64_t{1} << 61;
  const Comparison comparisons[] = {
      {{big - 1, big}, {big - 3, big - 2}, 1},  // 1 - 1/2^61 against 1 - 1/(2^61 - 2)
      {{big - 3, big - 2}, {big - 1, big}, -1},
      {{big / 2, big}, {1, 2}, 0},
      {{big / 2, big, 1}, {1, 2, 0}, 1},  // equal fractions fall to the second key
      {{-(big - 1), big}, {-(big - 3), big - 2}, -1},
      {{3, 34}, {big / 11 * 3, big / 11 * 34}, 0},
  };
  for (const Comparison& c : comparisons) {
    EXPECT_EQ(compare(c.a, c.b), c.sign)
        << c.a.num << "/" << c.a.den << " " << c.b.num << "/" << c.b.den;
  }
}

}  // namespace
}  // namespace gridstat
