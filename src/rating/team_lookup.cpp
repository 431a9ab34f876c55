#include "rating/team_lookup.h"

#include <algorithm>
#include <bit>

namespace gridstat {
namespace {

bool usable(int season, int team) {
  return season != kNaInteger && team >= 0;
}

}  // namespace

TeamLookup::TeamLookup(std::span<const int> seasons, std::span<const int> teams, Storage storage) {
  std::size_t count = 0;
  min_season_ = std::numeric_limits<int>::max();
  max_season_ = std::numeric_limits<int>::min();
  for (std::size_t i = 0; i < seasons.size(); ++i) {
    if (!usable(seasons[i], teams[i])) continue;
    ++count;
    min_season_ = std::min(min_season_, seasons[i]);
    max_season_ = std::max(max_season_, seasons[i]);
    max_team_ = std::max(max_team_, teams[i]);
  }
  if (count == 0) return;
  // 64-bit throughout: the span of int seasons times the span of int teams
  // overflows int, but stays below 2^63.
  const std::int64_t cells =
      (std::int64_t{max_season_} - min_season_ + 1) * (std::int64_t{max_team_} + 1);
  const std::int64_t bound = 4 * static_cast<std::int64_t>(seasons.size()) + 1024;
  dense_ = storage == Storage::kAutomatic ? cells <= bound : storage == Storage::kDense;
  if (dense_) {
    table_.assign(static_cast<std::size_t>(cells), -1);
    build_dense(seasons, teams);
  } else {
    build_hash(seasons, teams, count);
  }
}

// Rows are registered from the last to the first, so the first row of a pair
// is the one that stays.
void TeamLookup::build_dense(std::span<const int> seasons, std::span<const int> teams) {
  for (std::size_t i = seasons.size(); i-- > 0;) {
    if (!usable(seasons[i], teams[i])) continue;
    const auto cell =
        (std::int64_t{seasons[i]} - min_season_) * (std::int64_t{max_team_} + 1) + teams[i];
    table_[static_cast<std::size_t>(cell)] = static_cast<int>(i);
  }
}

void TeamLookup::build_hash(std::span<const int> seasons, std::span<const int> teams,
                            std::size_t usable_rows) {
  // At most half full, so linear probing stays short and always meets an
  // empty slot.
  const std::size_t capacity = std::bit_ceil(std::max<std::size_t>(2 * usable_rows, 8));
  slots_.assign(capacity, Slot{});
  slot_mask_ = capacity - 1;
  hash_shift_ = 64 - std::countr_zero(capacity);
  for (std::size_t i = seasons.size(); i-- > 0;) {
    if (!usable(seasons[i], teams[i])) continue;
    const std::int64_t k = key(seasons[i], teams[i]);
    std::size_t s = home_slot(k);
    while (slots_[s].row >= 0 && slots_[s].key != k) s = (s + 1) & slot_mask_;
    slots_[s] = Slot{k, static_cast<int>(i)};
  }
}

}  // namespace gridstat
