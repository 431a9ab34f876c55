#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "rating/season_map.h"

namespace gridstat {
namespace {

// Seasons are numbered in the order they first come, whatever their value;
// a full map's worth of them, with every key sharing its low bits, still
// finds each one again and nothing else.
TEST(SeasonMap, NumbersSeasonsInFirstOrder) {
  const int low = std::numeric_limits<int>::min();
  const int high = std::numeric_limits<int>::max();
  std::vector<int> seasons{high, low, 0, -1, 1};
  for (int k = 1; k <= 60; ++k) seasons.push_back(k << 20);
  SeasonMap map(seasons.size());
  for (std::size_t i = 0; i < seasons.size(); ++i) {
    EXPECT_EQ(map.add(seasons[i]), static_cast<int>(i));
  }
  EXPECT_EQ(map.add(low), 1);
  EXPECT_EQ(map.size(), static_cast<int>(seasons.size()));
  for (std::size_t i = 0; i < seasons.size(); ++i) {
    EXPECT_EQ(map.find(seasons[i]), static_cast<int>(i));
  }
  for (int absent : {2, 61 << 20, 62 << 20, high - 1}) EXPECT_EQ(map.find(absent), -1);
}

TEST(SeasonMap, EmptyMapFindsNothing) {
  const SeasonMap map(0);
  EXPECT_EQ(map.size(), 0);
  EXPECT_EQ(map.find(0), -1);
}

}  // namespace
}  // namespace gridstat
