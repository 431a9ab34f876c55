/*
 * Fills a slot table whose size is fixed at construction, so callers must bound the distinct
 * seasons up front.
 */
#include "rating/season_map.h"

#include <algorithm>
#include <bit>

namespace gridstat {

SeasonMap::SeasonMap(std::size_t most_seasons) {
  const std::size_t capacity = std::bit_ceil(std::max<std::size_t>(2 * most_seasons, 16));
  slots_.resize(capacity);
  mask_ = capacity - 1;
  // For 9 seasons: 32 slots and shift 59, keeping the product's top 5 bits.
  shift_ = 64 - std::countr_zero(capacity);
}

int SeasonMap::add(int season) {
  std::size_t s = home_slot(season);
  while (slots_[s].number >= 0 && slots_[s].season != season) s = (s + 1) & mask_;
  if (slots_[s].number < 0) slots_[s] = {season, size_++};
  return slots_[s].number;
}

}  // namespace gridstat
