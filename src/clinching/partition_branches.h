#pragma once

#include "clinching/answer.h"
#include "clinching/check.h"
#include "clinching/team_status.h"
#include "tieproof/tie_proof.h"

namespace gridstat {

// The tie proof's outcome for the goal when the teams of `above` end above X
// and those of `level` level with it; `places` wild cards are open.
int goal_outcome(TieProof& proof, Goal goal, unsigned above, unsigned level, int places);

// Settles one partition of the rivals into above, level and below X that the
// tie proofs leave open. The proofs bound every level team's tie-breaking
// records over all completions at once, so a tie that hangs on how a few
// games between the level teams and their opponents go together stays open;
// fixing those games one at a time, each of the three results in turn, makes
// the bounds exact. A branch is proved when the flow finds no completion of
// it or the tie proof of the season with its games counted as played shows
// the outcome to prove; a witness is a completion of a branch that the
// scenario runner confirms. Kind 2 when every branch is proved, kind 1 with
// the witness, kind 0 when `nodes` ran out; every branch examined uses one
// node.
Answer branch_partition(TeamStatus& status, const clinching::Check& check, Goal goal, bool reach,
                        unsigned above, unsigned level, unsigned below, int& nodes);

}  // namespace gridstat
