#pragma once

#include <functional>
#include <span>
#include <vector>

#include "season/games_input.h"
#include "season/league.h"
#include "season/random_source.h"

namespace gridstat {

// Team rows whose ranks and exits the caller holds; kMissing marks an absent
// rank.
struct TeamRanksInput {
  std::span<const int> sim;
  std::span<const int> team;
  std::span<const int> div_rank;
  std::span<const int> conf_rank;
  std::span<const int> exit;
};

// One draft rank and label per input row, kMissing where none was computed.
struct DraftRanks {
  std::vector<int> draft_rank;
  std::vector<int> draft_label;
};

// The draft order of every season whose teams have all played, from the
// given ranks and exits, answered row by row in input order. A complete
// season needs a row with both ranks for each of its teams. Ranks outside
// 1..4 and 1..16, exits outside 0..5 (the host's NA aside) and depths
// outside 0..3 throw EngineError.
// check_interrupt runs every 1000 seasons.
DraftRanks compute_draft_ranks(const GamesInput& games, const League& league,
                               const TeamRanksInput& teams, int depth, RandomSource& random,
                               const std::function<void()>& check_interrupt);

}  // namespace gridstat
