#pragma once

#include "clinching/answer.h"
#include "clinching/season.h"

namespace gridstat {

// Re-decides the open games between two teams outside X's conference so that
// the strengths of victory break X's tie with the conference mates that end
// level with it X's way (`for_x`) or against it. Those games move no record
// of X's conference, so the mates' sides of X stay as the completion has
// them; only the tie-breakers that weigh the opponents' records change. A
// team X took more half-wins from than the level mates did is made to win
// (its record counts for X), one they took more from is made to lose; a game
// between two teams that weigh the same keeps its result. Does nothing when
// no mate ends level. The completion must decide every game.
void lean_other_conference(const clinching::Season& season, int team, bool for_x,
                           Completion& completion);

}  // namespace gridstat
