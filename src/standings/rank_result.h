#pragma once

#include <array>

#include "season/league.h"

namespace gridstat {

// Labels of a place that no tie-breaking step decided. A place decided by a
// step carries 10 x step code + the size of the group that step examined.
inline constexpr int kCoinTossLabel = 130;         // a coin toss or the random order
inline constexpr int kDivisionOrderLabel = 140;    // the remaining teams share a division
inline constexpr int kConferenceOrderLabel = 150;  // the remaining teams share a conference

constexpr std::array<int, kTeams> missing_per_team() {
  std::array<int, kTeams> values{};
  values.fill(kMissing);
  return values;
}

// The result of every ranking, indexed by team id; kMissing where the ranking
// placed no team, and in `label` where the team's place needed no tie-break.
struct RankResult {
  std::array<int, kTeams> rank = missing_per_team();
  std::array<int, kTeams> label = missing_per_team();
};

}  // namespace gridstat
