#pragma once

#include "clinching/answer.h"
#include "clinching/season.h"

namespace gridstat {

// Re-decides open games so that the strengths of victory break X's tie with
// the conference mates that end level with it X's way (`for_x`) or against
// it, keeping the side of X every mate ends on. A team X took more half-wins
// from than the level mates did is made to win (its record counts for X),
// one they took more from is made to lose; a game between two teams that
// weigh the same keeps its result. X's and the level mates' games stay, so
// their records and meetings do too. With `outside_only` only the games
// between two teams outside X's conference change, which move no record of
// the conference; otherwise a game changes too when the mates in it stay
// above X, or below it. Does nothing when no mate ends level. The
// completion must decide every game.
void lean_ties(const clinching::Season& season, int team, bool for_x, bool outside_only,
               Completion& completion);

}  // namespace gridstat
