#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace gridstat {

// Numbers the distinct seasons it is given 0, 1, 2, ... in the order they
// first come, and finds a season's number again. Open addressing with
// linear probing, never more than half full, so every search meets an empty
// slot. Any int is a season here; callers leave out the NA season.
class SeasonMap {
 public:
  // Room for up to `most_seasons` distinct seasons.
  explicit SeasonMap(std::size_t most_seasons);

  // The number of `season`, given the next free number when it is new.
  int add(int season);
  // The number of `season`, or -1 when it was never added.
  int find(int season) const {
    for (std::size_t s = home_slot(season);; s = (s + 1) & mask_) {
      if (slots_[s].number < 0 || slots_[s].season == season) return slots_[s].number;
    }
  }
  int size() const { return size_; }

 private:
  struct Slot {
    int season = 0;
    int number = -1;  // -1 marks an empty slot
  };

  std::size_t home_slot(int season) const {
    const std::uint64_t key = static_cast<std::uint32_t>(season);
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15u) >> shift_) & mask_;
  }

  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
  int shift_ = 0;
  int size_ = 0;
};

}  // namespace gridstat
