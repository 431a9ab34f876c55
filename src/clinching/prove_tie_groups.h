#pragma once

#include "clinching/answer.h"
#include "clinching/team_status.h"
#include "tieproof/tie_proof.h"

namespace gridstat {

// Settles an answer the flow checks and witness runs left open: the ways
// the undecided rivals can end above, level with or below X are enumerated,
// each feasible partition's tie is proved with the tie proofs, and the
// partitions whose tie is not proved are tried on concrete completions.
// `out` gets a witness (kind 1), a proof (kind 2), or stays open when a
// budget runs out.
void prove_tie_groups(Answer& out, TeamStatus& status, Goal goal, bool reach);

// The team's tie proof `index`, built on first use: [0] X wins out and [1]
// X loses out, used for the sides of level rivals and the tie-group proof;
// [2] and [3] the same assumptions, a second pair for the tie-group proof.
TieProof& status_proof(TeamStatus& status, int index);

}  // namespace gridstat
