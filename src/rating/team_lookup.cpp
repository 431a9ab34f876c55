#include "rating/team_lookup.h"

#include <algorithm>
#include <bit>

namespace gridstat {
namespace {

bool usable(int season, int team) { return season != kNaInteger && team >= 0; }

}  // namespace

TeamLookup::TeamLookup(std::span<const int> seasons, std::span<const int> teams, Storage storage)
    : seasons_(seasons), teams_(teams) {
  // Locals, not members: a member written in the loop might alias the int
  // columns read in it, so it would be stored back on every row.
  std::size_t count = 0;
  int min_season = min_season_;
  int max_season = max_season_;
  int max_team = max_team_;
  for (std::size_t i = 0; i < seasons.size(); ++i) {
    if (!usable(seasons[i], teams[i])) continue;
    ++count;
    min_season = std::min(min_season, seasons[i]);
    max_season = std::max(max_season, seasons[i]);
    max_team = std::max(max_team, teams[i]);
  }
  if (count == 0) return;
  min_season_ = min_season;
  max_season_ = max_season;
  max_team_ = max_team;
  // 64-bit throughout: the span of int seasons times the span of int teams
  // overflows int, but stays below 2^63.
  const std::int64_t cells =
      (std::int64_t{max_season_} - min_season_ + 1) * (std::int64_t{max_team_} + 1);
  const std::int64_t bound = 4 * static_cast<std::int64_t>(seasons.size()) + 1024;
  dense_ = storage == Storage::kAutomatic ? cells <= bound : storage == Storage::kDense;
  if (dense_) {
    cells_.assign(static_cast<std::size_t>(cells), -1);
    build_table();
  } else {
    build_hash(count);
  }
}

// Rows are registered from the last to the first, so the first row of a pair
// is the one that stays.
void TeamLookup::build_table() {
  // Copied out of the members, which the stores into the table might alias.
  const std::int64_t min_season = min_season_;
  const std::int64_t stride = std::int64_t{max_team_} + 1;
  int* const cells = cells_.data();
  for (std::size_t i = seasons_.size(); i-- > 0;) {
    const int season = seasons_[i];
    const int team = teams_[i];
    if (!usable(season, team)) continue;
    cells[static_cast<std::size_t>((season - min_season) * stride + team)] = static_cast<int>(i);
  }
}

void TeamLookup::build_hash(std::size_t usable_rows) {
  // At most half full, so linear probing stays short and always meets an
  // empty slot; at least one stretch of 32 teams.
  const std::size_t capacity = std::bit_ceil(std::max<std::size_t>(2 * usable_rows, 64));
  cells_.assign(capacity, -1);
  slot_mask_ = capacity - 1;
  hash_shift_ = 64 - std::countr_zero(capacity);
  for (std::size_t i = seasons_.size(); i-- > 0;) {
    const int season = seasons_[i];
    const int team = teams_[i];
    if (!usable(season, team)) continue;
    std::size_t s = home_slot(season, team);
    while (cells_[s] >= 0 && (seasons_[cells_[s]] != season || teams_[cells_[s]] != team)) {
      s = (s + 1) & slot_mask_;
    }
    cells_[s] = static_cast<int>(i);
  }
}

}  // namespace gridstat
