#pragma once

#include <array>

#include "season/season_data.h"
#include "season/team_set.h"
#include "standings/step.h"
#include "standings/tie_procedure.h"
#include "standings/tie_value.h"

namespace gridstat {

// The common opponents of a group need to number at least this many before
// the conference procedures compare common games; within a division any
// number counts.
inline constexpr int kMinCommonOpponents = 4;

// Whether the procedure compares common games for a group with `opponents`
// common opponents.
constexpr bool compares_common_games(TieProcedure procedure, int opponents) {
  return procedure == TieProcedure::kDivision || opponents >= kMinCommonOpponents;
}

// Net points as a step compares them: rounded half away from zero. A NaN or
// infinite score passes validation, so a total may be non-finite or beyond
// the int range; such totals get fixed places instead of an undefined
// conversion: NaN below every other value, infinities beyond every finite
// total, and finite totals beyond the range at its ends.
int points_value(double points);

// Fills values[i] with the value of `step` for group[i], as seen from the
// group's current members. Returns false, leaving values unspecified, when
// the procedure skips the step for this group (too few common opponents).
// Throws EngineError for a step code outside the twelve steps.
bool step_values(const SeasonData& season, const TeamSet& group, Step step, TieProcedure procedure,
                 std::array<TieValue, kTeams>& values);

}  // namespace gridstat
