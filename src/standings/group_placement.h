#pragma once

#include <array>

#include "season/league.h"
#include "season/random_source.h"
#include "season/team_set.h"
#include "standings/rank_result.h"

namespace gridstat {

// Gives the teams places first, first + 1, ... in their order, all with one
// label.
void place_in_order(const TeamSet& teams, int first, int label, RankResult& result);

// With tie-breaking off (depth 0) a tie group takes its places in random
// order, every place labelled as a coin toss.
void place_in_random_order(TeamSet group, int first, RandomSource& random, RankResult& result);

// True when all teams of the group share one division (or one conference).
bool one_division(const TeamSet& group, const League& league);
bool one_conference(const TeamSet& group, const League& league);

}  // namespace gridstat
