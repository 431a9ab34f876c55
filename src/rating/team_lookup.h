#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "rating/season_map.h"

namespace gridstat {

// The host's integer NA: a missing season in the rating rows and games, and a
// game not yet played in the results.
inline constexpr int kNaInteger = std::numeric_limits<int>::min();

class TeamLookup;

// The rating rows of one season, found once for all the games of the
// season: the season's stretch of cells when the storage has one, otherwise
// the lookup itself.
class SeasonRatingRows {
 public:
  // The row index of `team` in this season, or -1 when it has no usable row.
  int row(int team) const;

 private:
  friend class TeamLookup;
  const TeamLookup* pairs_ = nullptr;  // set when the rows are found by pair
  const int* cells_ = nullptr;         // the season's cells, indexed by team
  std::int64_t first_row_ = -1;        // or, when the rows are their own cells, its first row
  int season_ = kNaInteger;
  int max_team_ = -1;
};

// Finds the rating row of a (season, team) pair. Of several rows for the same
// pair the first one counts; rows with an NA season or a negative team are
// never found. The row columns are viewed, not copied, and must outlive the
// lookup.
//
// Compact seasons and team ids get a direct table. When that table would be
// much larger than the rows themselves, a hash map takes over: a map from
// each season to a block of cells for its teams while those blocks stay
// within the same bound (seasons spread apart, each with a compact range of
// teams), otherwise a map keyed by the pair (huge team ids). All three
// answer every query alike; the storage can be forced so that they can be
// compared. Rows laid out season by season, each season's teams 0, 1, 2, ...
// in order, need no cells in the table or the season map: a pair's row
// follows from the place of its season.
class TeamLookup {
 public:
  enum class Storage { kAutomatic, kTable, kSeasonMap, kPairMap };

  TeamLookup(std::span<const int> seasons, std::span<const int> teams,
             Storage storage = Storage::kAutomatic);

  // The row index, or -1 when the pair has no usable row.
  int row(int season, int team) const { return this->season(season).row(team); }

  // The rows of `season`; no row is found for the NA season or a season
  // without rows.
  SeasonRatingRows season(int season) const {
    SeasonRatingRows rows;
    if (season == kNaInteger) return rows;
    rows.season_ = season;
    rows.max_team_ = max_team_;
    if (storage_ == Storage::kPairMap) {
      rows.pairs_ = this;
      return rows;
    }
    // The place of the season's block of cells, or of its run of rows.
    std::int64_t block = -1;
    if (storage_ == Storage::kTable) {
      if (season < min_season_ || season > max_season_) return rows;
      block = std::int64_t{season} - min_season_;
    } else {
      block = season_blocks_.find(season);
      if (block < 0) return rows;
    }
    if (rows_are_cells_) {
      rows.first_row_ = block * stride();
    } else {
      rows.cells_ = &cells_[static_cast<std::size_t>(block * stride())];
    }
    return rows;
  }

  // The storage in use: never kAutomatic.
  Storage storage() const { return storage_; }
  bool dense() const { return storage_ == Storage::kTable; }

 private:
  friend class SeasonRatingRows;
  struct Bounds;

  // 64-bit: the team ids run up to the largest int.
  std::int64_t stride() const { return std::int64_t{max_team_} + 1; }
  // The season picks the stretch of slots by a multiplicative hash; the team
  // only flips the low bits, so the teams of one season sit side by side and
  // the games of a season touch few cache lines.
  std::size_t home_slot(int season, int team) const {
    const std::uint64_t spread =
        (std::uint64_t{static_cast<std::uint32_t>(season)} * 0x9E3779B97F4A7C15u) >> hash_shift_;
    return static_cast<std::size_t>(spread ^ static_cast<std::uint32_t>(team)) & slot_mask_;
  }
  // A slot holds a row index, so the key is checked against the row itself.
  int pair_row(int season, int team) const {
    for (std::size_t s = home_slot(season, team);; s = (s + 1) & slot_mask_) {
      const int r = cells_[s];
      if (r < 0 || (seasons_[r] == season && teams_[r] == team)) return r;
    }
  }

  Storage choose(Storage forced, const Bounds& bounds);
  void number_seasons(const Bounds& bounds);
  void build_table();
  void build_blocks();
  void build_pairs(std::size_t usable_rows);

  std::span<const int> seasons_;
  std::span<const int> teams_;
  int min_season_ = std::numeric_limits<int>::max();
  int max_season_ = std::numeric_limits<int>::min();
  int max_team_ = -1;  // stays -1 when no row is usable: then every lookup fails
  Storage storage_ = Storage::kTable;
  // Table cells, season blocks of cells, or pair slots: a row index, -1 when
  // empty.
  std::vector<int> cells_;
  bool rows_are_cells_ = false;  // rows laid out in runs: no cells are kept
  SeasonMap season_blocks_{0};
  std::size_t slot_mask_ = 0;
  int hash_shift_ = 0;
};

inline int SeasonRatingRows::row(int team) const {
  if (team < 0 || team > max_team_) return -1;
  if (cells_ != nullptr) return cells_[team];
  if (first_row_ >= 0) return static_cast<int>(first_row_ + team);
  return pairs_ != nullptr ? pairs_->pair_row(season_, team) : -1;
}

}  // namespace gridstat
