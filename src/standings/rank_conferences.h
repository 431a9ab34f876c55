#pragma once

#include <array>

#include "season/league.h"
#include "season/random_source.h"
#include "season/season_data.h"
#include "standings/rank_result.h"

namespace gridstat {

// Ranks each conference: the division winners (division rank 1) take places
// 1 to 4 by record, the other teams places from 5 on. Ties are broken by the
// wild-card procedure among the best-placed team of each division in the tie,
// and by division rank once the tied teams left share a division. Tie groups
// that start after place `seeds` stay unranked.
RankResult rank_conferences(const SeasonData& season, const League& league,
                            const std::array<int, kTeams>& division_ranks, int seeds, int depth,
                            RandomSource& random);

}  // namespace gridstat
