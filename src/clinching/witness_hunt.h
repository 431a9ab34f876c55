#pragma once

#include "clinching/answer.h"
#include "clinching/scenario_runner.h"
#include "clinching/team_status.h"

namespace gridstat {

// Looks for a witness of an answer the proofs left open. To reach, it starts
// from the flow's completion that holds the rivals at or below X (as many
// strictly below as it allows), starts again holding first those ranked
// ahead of X, and dethrones the rivals ranked ahead of X at X's record: a
// mate of the rival's division is raised to the rival's record, or a mate
// of another division to join the tie. Then, and to miss from the
// completion leaning every game X's way, it climbs, changing one game
// between teams of X's conference at a time and keeping a change when the
// ranking brings X nearer the answer, the tie-breaks of the level rivals
// counted. Every completion is ranked by the runner, so a witness found is
// one by construction. A hunt of 32 runs or more to reach then steers, from
// the nearest completion, the tie-break step that places the mate level
// with X where X would be. At most `runs` completions are ranked for the
// distance (a quarter more when it steers), each also tried with its ties
// leaned; those ranked are added to `used` when given.
Answer hunt_witness(TeamStatus& status, ScenarioRunner& runner, Goal goal, bool reach, int runs,
                    int* used = nullptr);

}  // namespace gridstat
