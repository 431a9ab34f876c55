#pragma once

#include "season/league.h"
#include "season/random_source.h"
#include "season/season_data.h"
#include "standings/rank_result.h"

namespace gridstat {

// Ranks the teams with games of each division 1, 2, ... by record, breaking
// ties with the division procedure at the given depth (0: random order).
RankResult rank_divisions(const SeasonData& season, const League& league, int depth,
                          RandomSource& random);

}  // namespace gridstat
