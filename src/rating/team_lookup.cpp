#include "rating/team_lookup.h"

#include <algorithm>
#include <bit>

namespace gridstat {
namespace {

bool usable(int season, int team) { return season != kNaInteger && team >= 0; }

}  // namespace

// What a pass over the rows finds out about the usable ones, and whether
// the rows are laid out in runs: every row usable, each run of rows one
// season with its teams 0, 1, 2, ... in order, every run as long as the
// first. Rows laid out so, as ratings most often are, need no cells: the row
// of a pair follows from the place of its season's run.
struct TeamLookup::Bounds {
  std::size_t usable_rows = 0;
  std::size_t season_runs = 0;  // stretches of rows with one season: at least the distinct seasons
  int min_season = std::numeric_limits<int>::max();
  int max_season = std::numeric_limits<int>::min();
  int max_team = -1;
  bool in_runs = false;
  bool runs_by_one = false;  // each run's season is one more than the last run's

  Bounds(std::span<const int> seasons, std::span<const int> teams) {
    if (!read_runs(seasons, teams)) read_rows(seasons, teams);
  }

  // The runs are checked a run at a time, which makes the common layout
  // cheap to recognise: per row only its season and team are compared.
  bool read_runs(std::span<const int> seasons, std::span<const int> teams) {
    const std::size_t n = seasons.size();
    std::size_t length = 0;
    while (length < n && seasons[length] == seasons[0]) ++length;
    constexpr auto kMostTeams = static_cast<std::size_t>(std::numeric_limits<int>::max());
    if (n == 0 || n % length != 0 || length - 1 > kMostTeams) return false;
    int lowest = seasons[0], highest = seasons[0], previous = seasons[0];
    bool by_one = true;
    for (std::size_t start = 0; start < n; start += length) {
      const int season = seasons[start];
      bool ordered = season != kNaInteger;
      for (std::size_t k = 0; k < length; ++k) {
        ordered &= seasons[start + k] == season && teams[start + k] == static_cast<int>(k);
      }
      if (!ordered) return false;
      if (start > 0) by_one = by_one && std::int64_t{season} == std::int64_t{previous} + 1;
      previous = season;
      lowest = std::min(lowest, season);
      highest = std::max(highest, season);
    }
    usable_rows = n;
    season_runs = n / length;
    min_season = lowest;
    max_season = highest;
    max_team = static_cast<int>(length - 1);
    in_runs = true;
    runs_by_one = by_one;
    return true;
  }

  // Any other layout. The loop keeps its counts in locals and stores them
  // once at the end: members written in the loop might alias the int
  // columns read in it, so they would be stored back on every row.
  void read_rows(std::span<const int> seasons, std::span<const int> teams) {
    std::size_t rows = 0, runs = 0;
    int lowest = std::numeric_limits<int>::max(), highest = std::numeric_limits<int>::min();
    int top_team = -1, previous = kNaInteger;
    for (std::size_t i = 0; i < seasons.size(); ++i) {
      if (!usable(seasons[i], teams[i])) continue;
      runs += rows == 0 || seasons[i] != previous;
      previous = seasons[i];
      ++rows;
      lowest = std::min(lowest, seasons[i]);
      highest = std::max(highest, seasons[i]);
      top_team = std::max(top_team, teams[i]);
    }
    usable_rows = rows;
    season_runs = runs;
    min_season = lowest;
    max_season = highest;
    max_team = top_team;
    in_runs = false;
  }
};

TeamLookup::TeamLookup(std::span<const int> seasons, std::span<const int> teams, Storage storage)
    : seasons_(seasons), teams_(teams) {
  const Bounds bounds(seasons, teams);
  if (bounds.usable_rows == 0) return;
  min_season_ = bounds.min_season;
  max_season_ = bounds.max_season;
  max_team_ = bounds.max_team;
  storage_ = choose(storage, bounds);
  switch (storage_) {
    case Storage::kTable:
      build_table();
      break;
    case Storage::kSeasonMap:
      build_blocks();
      break;
    default:
      build_pairs(bounds.usable_rows);
  }
}

// Every storage but the pair map holds a cell for each team id up to the
// largest of some set of seasons; the table covers every season in range,
// the season map only those with rows. Either must stay within 4 cells per
// row plus 1024. 64-bit throughout: the span of int seasons times the span
// of int teams overflows int, but stays below 2^63.
TeamLookup::Storage TeamLookup::choose(Storage forced, const Bounds& bounds) {
  const std::int64_t bound = 4 * static_cast<std::int64_t>(seasons_.size()) + 1024;
  const std::int64_t table_cells = (std::int64_t{max_season_} - min_season_ + 1) * stride();
  if (forced == Storage::kPairMap) return forced;
  if (forced == Storage::kTable || (forced == Storage::kAutomatic && table_cells <= bound)) {
    rows_are_cells_ = bounds.in_runs && bounds.runs_by_one;
    return Storage::kTable;
  }
  number_seasons(bounds);
  const std::int64_t block_cells = std::int64_t{season_blocks_.size()} * stride();
  if (forced == Storage::kSeasonMap || block_cells <= bound) {
    // A season in two runs would need its cells.
    rows_are_cells_ =
        bounds.in_runs && static_cast<std::size_t>(season_blocks_.size()) == bounds.season_runs;
    return Storage::kSeasonMap;
  }
  season_blocks_ = SeasonMap(0);
  return Storage::kPairMap;
}

// Seasons are numbered in the order of the rows, so that games in that order
// walk the blocks forwards; rows laid out in runs are numbered a run at a
// time.
void TeamLookup::number_seasons(const Bounds& bounds) {
  season_blocks_ = SeasonMap(bounds.season_runs);
  if (bounds.in_runs) {
    const std::size_t length = seasons_.size() / bounds.season_runs;
    for (std::size_t start = 0; start < seasons_.size(); start += length) {
      season_blocks_.add(seasons_[start]);
    }
    return;
  }
  int previous = kNaInteger;
  for (std::size_t i = 0; i < seasons_.size(); ++i) {
    if (!usable(seasons_[i], teams_[i]) || seasons_[i] == previous) continue;
    previous = seasons_[i];
    season_blocks_.add(previous);
  }
}

// Rows are registered from the last to the first, so the first row of a pair
// is the one that stays.
void TeamLookup::build_table() {
  if (rows_are_cells_) return;
  const std::int64_t seasons = std::int64_t{max_season_} - min_season_ + 1;
  cells_.assign(static_cast<std::size_t>(seasons * stride()), -1);
  // Copied out of the members, which the stores into the table might alias.
  const std::int64_t min_season = min_season_;
  const std::int64_t stride = this->stride();
  int* const cells = cells_.data();
  for (std::size_t i = seasons_.size(); i-- > 0;) {
    const int season = seasons_[i];
    const int team = teams_[i];
    if (!usable(season, team)) continue;
    cells[static_cast<std::size_t>((season - min_season) * stride + team)] = static_cast<int>(i);
  }
}

void TeamLookup::build_blocks() {
  if (rows_are_cells_) return;
  const std::size_t stride = static_cast<std::size_t>(this->stride());
  cells_.assign(static_cast<std::size_t>(season_blocks_.size()) * stride, -1);
  int* const cells = cells_.data();
  int previous = kNaInteger;
  std::size_t block = 0;
  for (std::size_t i = seasons_.size(); i-- > 0;) {
    const int season = seasons_[i];
    const int team = teams_[i];
    if (!usable(season, team)) continue;
    if (season != previous) {
      previous = season;
      block = static_cast<std::size_t>(season_blocks_.find(season)) * stride;
    }
    cells[block + static_cast<std::size_t>(team)] = static_cast<int>(i);
  }
}

void TeamLookup::build_pairs(std::size_t usable_rows) {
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
