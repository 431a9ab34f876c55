#pragma once

#include "season/random_source.h"
#include "season/season_data.h"
#include "season/team_set.h"
#include "standings/tie_procedure.h"

namespace gridstat {

// The team a procedure places first, and the label that says how.
struct Pick {
  int team;
  int label;
};

// Places one team of a group of at least two tied teams: the procedure's
// steps up to `depth` run in order; a step that leaves some but not all teams
// best restarts the procedure with those teams, one that leaves a single team
// returns it with label 10 x step + the size of the group it examined. When
// the steps run out, one draw picks a team of the current group (label
// kCoinTossLabel). The caller's group is not changed.
Pick pick_first(const SeasonData& season, const TeamSet& group, TieProcedure procedure, int depth,
                RandomSource& random);

// Puts the teams in random order, drawing from the back (n - 1 draws with
// n, n - 1, ..., 2 options).
void shuffle_teams(TeamSet& teams, RandomSource& random);

}  // namespace gridstat
