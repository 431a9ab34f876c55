#pragma once

#include "clinching/answer.h"
#include "clinching/scenario_runner.h"
#include "clinching/team_status.h"

namespace gridstat {

// Looks for a witness of an answer the proofs left open by climbing from
// the completion that leans every game X's way (X wins out to reach the
// goal, loses out to miss it; its rivals lose to, or beat, every other
// team), changing one game between teams of X's conference at a time and
// keeping a change when the ranking brings X nearer the answer. Every
// completion is ranked by the runner, so a witness found is one by
// construction. At most `runs` completions are ranked.
Answer hunt_witness(TeamStatus& status, ScenarioRunner& runner, Goal goal, bool reach, int runs);

}  // namespace gridstat
