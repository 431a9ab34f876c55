#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "season/league.h"
#include "support/game_rows.h"
#include "support/seeded_random.h"

namespace gridstat::fuzz {

// The fuzzer's bytes read front to back; once they run out every read
// gives zeros, so that any input decodes to some call.
class FuzzBytes {
 public:
  FuzzBytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool empty() const { return next_ >= size_; }
  std::uint8_t byte() { return next_ < size_ ? data_[next_++] : 0; }
  bool flag() { return (byte() & 1) != 0; }
  std::uint32_t word() {
    std::uint32_t w = 0;
    for (int i = 0; i < 4; ++i) w = w << 8 | byte();
    return w;
  }

  // A value in lo..hi (at most 256 apart).
  int in_range(int lo, int hi) { return lo + static_cast<int>(byte() % (hi - lo + 1)); }

  // A number near the usual ones most of the time, and now and then one of
  // the values that break arithmetic.
  double number(double usual, double spread) {
    const std::uint8_t kind = byte();
    switch (kind % 16) {
      case 0:
        return std::numeric_limits<double>::quiet_NaN();
      case 1:
        return kind & 16 ? std::numeric_limits<double>::infinity()
                         : -std::numeric_limits<double>::infinity();
      case 2:
        return (kind & 16 ? 1 : -1) * std::ldexp(1.0, in_range(0, 1023));
      case 3:
        return static_cast<double>(static_cast<std::int32_t>(word()));
      default:
        return usual + spread * (static_cast<int>(word() % 20001) - 10000) / 10000.0;
    }
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t next_ = 0;
};

// One run of a target on the fuzzer's bytes; each target defines it. A call
// the engine refuses ends the run quietly, a failed oracle aborts it.
void fuzz_one(FuzzBytes& in, testing::SeededRandom& random);

// Stops the run when an oracle fails, so that libFuzzer keeps the input.
inline void require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz oracle failed: %s\n", what);
  std::abort();
}

// The standard layout (division d is teams 4d..4d+3, conferences of four
// divisions), one whose divisions interleave team ids, or one whose
// divisions straddle the conferences, which the standings allow.
inline League league_of(int layout) {
  League league;
  for (int t = 0; t < kTeams; ++t) {
    const int d = layout == 1 ? t % 8 : t / 4;
    league.team_division[t] = d;
    league.team_conference[t] = layout == 2 ? t % 2 : d / 4;
  }
  return league;
}

// A margin from one byte: small, with many ties and equal records.
inline double margin_of(std::uint8_t b) { return static_cast<double>(b % 7) - 3.0; }

// `rounds` rounds of season s in which round r pairs team t with
// t xor (r % 31 + 1), each game's margin (and scores) from the bytes; a
// byte of 255 leaves the game out, so some teams may miss games.
inline void add_season(FuzzBytes& in, testing::GameRows& rows, int s, int rounds) {
  for (int r = 0; r < rounds; ++r) {
    const int k = r % 31 + 1;
    for (int t = 0; t < kTeams; ++t) {
      const int u = t ^ k;
      if (u < t) continue;
      const std::uint8_t b = in.byte();
      if (b == 255) continue;
      if (r % 2 == 0) {
        rows.add(s, t, u, margin_of(b));
      } else {
        rows.add(s, u, t, margin_of(b));
      }
      rows.away_score.back() = 3.0 * (b >> 5);
      rows.home_score.back() = rows.away_score.back() + rows.result.back();
    }
  }
}

// A few playoff games of season s between teams from the bytes, and now and
// then a row of raw values that validation must turn away.
inline void add_extra_games(FuzzBytes& in, testing::GameRows& rows, int s) {
  const int playoff_games = in.in_range(0, 6);
  for (int g = 0; g < playoff_games; ++g) {
    const int away = in.in_range(0, 31);
    const int home = (away + in.in_range(1, 31)) % kTeams;
    rows.add(s, away, home, margin_of(in.byte()), in.in_range(1, 4));
  }
  if (in.byte() == 0xA5) {
    rows.add(in.in_range(-1, 3), in.in_range(-1, 33), in.in_range(-1, 33), in.number(0, 5),
             in.in_range(-1, 5));
  }
}

}  // namespace gridstat::fuzz
