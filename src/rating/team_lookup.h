#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

namespace gridstat {

// The host's integer NA: a missing season in the rating rows and games, and a
// game not yet played in the results.
inline constexpr int kNaInteger = std::numeric_limits<int>::min();

// Finds the rating row of a (season, team) pair. Of several rows for the same
// pair the first one counts; rows with an NA season or a negative team are
// never found. The row columns are viewed, not copied, and must outlive the
// lookup.
//
// Compact seasons and team ids get a direct table; when that table would be
// much larger than the rows themselves (sparse seasons or huge team ids) a
// hash map takes over. Both answer every query alike; the storage can be
// forced so that the two can be compared.
class TeamLookup {
 public:
  enum class Storage { kAutomatic, kDense, kHash };

  TeamLookup(std::span<const int> seasons, std::span<const int> teams,
             Storage storage = Storage::kAutomatic);

  // The row index, or -1 when the pair has no usable row.
  int row(int season, int team) const {
    if (season == kNaInteger || team < 0 || team > max_team_) return -1;
    return dense_ ? table_row(season, team) : hashed_row(season, team);
  }

  bool dense() const { return dense_; }

 private:
  std::int64_t table_cell(int season, int team) const {
    return (std::int64_t{season} - min_season_) * (std::int64_t{max_team_} + 1) + team;
  }
  int table_row(int season, int team) const {
    if (season < min_season_ || season > max_season_) return -1;
    return cells_[static_cast<std::size_t>(table_cell(season, team))];
  }

  // The season picks the stretch of slots by a multiplicative hash; the team
  // only flips the low bits, so the teams of one season sit side by side and
  // the games of a season touch few cache lines.
  std::size_t home_slot(int season, int team) const {
    const std::uint64_t spread =
        (std::uint64_t{static_cast<std::uint32_t>(season)} * 0x9E3779B97F4A7C15u) >> hash_shift_;
    return static_cast<std::size_t>(spread ^ static_cast<std::uint32_t>(team)) & slot_mask_;
  }
  // A slot holds a row index, so the key is checked against the row itself.
  int hashed_row(int season, int team) const {
    for (std::size_t s = home_slot(season, team);; s = (s + 1) & slot_mask_) {
      const int r = cells_[s];
      if (r < 0 || (seasons_[r] == season && teams_[r] == team)) return r;
    }
  }

  void build_table();
  void build_hash(std::size_t usable_rows);

  std::span<const int> seasons_;
  std::span<const int> teams_;
  int min_season_ = std::numeric_limits<int>::max();
  int max_season_ = std::numeric_limits<int>::min();
  int max_team_ = -1;  // stays -1 when no row is usable: then every lookup fails
  bool dense_ = true;
  std::vector<int> cells_;  // table cells or hash slots: a row index, -1 when empty
  std::size_t slot_mask_ = 0;
  int hash_shift_ = 0;
};

}  // namespace gridstat
