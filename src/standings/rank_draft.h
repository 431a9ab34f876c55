#pragma once

#include <array>

#include "season/league.h"
#include "season/random_source.h"
#include "season/season_data.h"
#include "standings/rank_result.h"

namespace gridstat {

// The draft order of one season, place 1 picking first: earlier playoff exit
// first, then worse record, then weaker strength of schedule. Ties go by
// division rank (worse first) when the tied teams share a division, by
// conference rank when they share a conference, and otherwise by the
// interconference procedure between the worst-ranked team of each conference.
// Every team with games needs a division and a conference rank.
RankResult rank_draft(const SeasonData& season, const League& league,
                      const std::array<int, kTeams>& division_ranks,
                      const std::array<int, kTeams>& conference_ranks,
                      const std::array<int, kTeams>& exit, int depth, RandomSource& random);

}  // namespace gridstat
