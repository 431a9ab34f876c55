#pragma once

#include <cstdint>

#include "support/game_rows.h"

namespace gridstat::testing {

// Adds `rounds` rounds of games to season s in which every team plays once
// (round r pairs team t with t xor (r % 31 + 1)), with margins from -9 to 9
// drawn from a small fixed generator, so ties and tie-breaks occur.
inline void add_full_season(GameRows& rows, int s, int rounds, std::uint32_t seed) {
  std::uint32_t state = seed * 2654435761u + 1u;
  for (int r = 0; r < rounds; ++r) {
    const int k = r % 31 + 1;
    for (int t = 0; t < 32; ++t) {
      const int u = t ^ k;
      if (u < t) continue;
      state = state * 1664525u + 1013904223u;
      const int margin = static_cast<int>((state >> 16) % 19) - 9;
      if (r % 2 == 0) {
        rows.add(s, t, u, margin);
      } else {
        rows.add(s, u, t, margin);
      }
    }
  }
}

}  // namespace gridstat::testing
