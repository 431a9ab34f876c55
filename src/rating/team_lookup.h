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
// never found.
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
    return dense_ ? dense_row(season, team) : hashed_row(season, team);
  }

  bool dense() const { return dense_; }

 private:
  struct Slot {
    std::int64_t key = 0;
    int row = -1;  // -1 marks an empty slot
  };

  static std::int64_t key(int season, int team) {
    return static_cast<std::int64_t>(season) * (std::int64_t{1} << 32) + team;
  }
  std::size_t home_slot(std::int64_t k) const {
    // Fibonacci hashing: the top bits of the product mix every bit of the key.
    return static_cast<std::size_t>((static_cast<std::uint64_t>(k) * 0x9E3779B97F4A7C15u) >>
                                    hash_shift_);
  }

  int dense_row(int season, int team) const {
    if (season < min_season_ || season > max_season_) return -1;
    return table_[static_cast<std::size_t>(
        (static_cast<std::int64_t>(season) - min_season_) * (std::int64_t{max_team_} + 1) + team)];
  }
  int hashed_row(int season, int team) const {
    const std::int64_t k = key(season, team);
    for (std::size_t s = home_slot(k);; s = (s + 1) & slot_mask_) {
      if (slots_[s].row < 0 || slots_[s].key == k) return slots_[s].row;
    }
  }

  void build_dense(std::span<const int> seasons, std::span<const int> teams);
  void build_hash(std::span<const int> seasons, std::span<const int> teams, std::size_t usable);

  int min_season_ = 0;
  int max_season_ = -1;
  int max_team_ = -1;  // -1 while no row is usable: then every lookup fails
  bool dense_ = true;
  std::vector<int> table_;
  std::vector<Slot> slots_;
  std::size_t slot_mask_ = 0;
  int hash_shift_ = 0;
};

}  // namespace gridstat
