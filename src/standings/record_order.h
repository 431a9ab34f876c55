#pragma once

#include "season/season_data.h"
#include "standings/tie_value.h"

namespace gridstat {

// A record (overall, in the division or in the conference) as the rankings
// compare it: its share of half-wins and, while the regular season is still
// running, wins minus losses as the second key, so that of two teams at the
// same percentage the one with more games decided goes first.
TieValue record_share(const SeasonData& season, int half_wins, int games);

// Record order (better overall record first) and record equality, which form
// the tie groups of the division and conference rankings.
TieValue record_value(const SeasonData& season, int team);
bool record_before(const SeasonData& season, int a, int b);
bool records_equal(const SeasonData& season, int a, int b);

}  // namespace gridstat
