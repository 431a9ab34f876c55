#pragma once

#include <cstdint>

#include "season/season_data.h"
#include "tieproof/fraction.h"

namespace gridstat {

// For two members i and j at one step: the least, over the examined
// completions, of a number whose sign is that of value(i) - value(j)
// (first_ahead), and of value(j) - value(i) (second_ahead). Both at the
// largest value with both flags set means no examined completion fits.
struct LowestDifferences {
  std::int64_t first_ahead = 0;
  bool first_found = false;
  std::int64_t second_ahead = 0;
  bool second_found = false;
};

// An enumeration of the open games of two members i and j: every team's
// half-wins so far, and i's and j's half-wins and wins against each team.
struct OwnResults {
  TeamArray<int> half_wins{};
  TeamArray<int> first_half_wins_vs{};
  TeamArray<int> second_half_wins_vs{};
  TeamArray<int> first_wins_vs{};
  TeamArray<int> second_wins_vs{};
  TeamArray<int> unassigned{};  // open games not yet given a result
};

}  // namespace gridstat
