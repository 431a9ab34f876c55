#pragma once

#include <vector>

#include "clinching/answer.h"
#include "clinching/split_chooser.h"
#include "clinching/team_status.h"

namespace gridstat {

// Ties of X's conference for X to take the first seed in by winning out,
// for the hunt to steer among the division winners: the mates that would
// end above lose down to X's record, those below win up to it where the
// flow allows, nearest X's record first. A few such ties, widened from the
// nearest completion's: as wide as the flow allows, the same without X's
// division mates, and without the mates ranked ahead of X there. `nearest`
// must leave no mate above X.
std::vector<unsigned> wide_ties(const TeamStatus& status, const Split& nearest);

// A completion of the tie `level` (X's mates level with it, the others
// below), leaned for X: the level mates win their games outside the
// conference and lose those to the mates below, and the strengths of
// victory (or of schedule) break the tie X's way, game by game as far as
// the flow keeps the tie. False when the greedy choices lose it.
bool wide_tie_leaning(TeamStatus& status, unsigned level, bool by_schedule, Completion& out);

}  // namespace gridstat
