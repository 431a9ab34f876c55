#pragma once

#include <vector>

#include "clinching/answer.h"
#include "clinching/split_chooser.h"
#include "clinching/team_status.h"

namespace gridstat {

// Completions where X wins out to the first seed's record with much of its
// conference dragged level with it, for the hunt to steer the tie among
// the division winners from: the mates that would end above lose down to
// X's record, those below win up to it where the flow allows, nearest X's
// record first. A few such ties, from the nearest completion's: as wide as
// the flow allows, the same without X's division mates, and without the
// mates ranked ahead of X there. None when a mate ends above X.
std::vector<Completion> wide_ties(TeamStatus& status, const Split& nearest);

}  // namespace gridstat
