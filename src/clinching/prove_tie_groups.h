#pragma once

#include "clinching/answer.h"
#include "clinching/team_status.h"

namespace gridstat {

// Settles an answer the flow checks and witness runs left open: the ways
// the undecided rivals can end above, level with or below X are enumerated,
// each feasible partition's tie is proved with the tie proofs, and the
// partitions whose tie is not proved are tried on concrete completions.
// `out` gets a witness (kind 1), a proof (kind 2), or stays open when a
// budget runs out.
void prove_tie_groups(Answer& out, TeamStatus& status, Goal goal, bool reach);

}  // namespace gridstat
