#pragma once

#include <span>

#include "standings/step.h"

namespace gridstat {

// The league's three tie-breaking procedures.
enum class TieProcedure : int {
  kDivision = 0,         // ties within a division
  kWildCard = 1,         // ties in the conference ranking and seeding
  kInterconference = 2,  // draft ties between teams of different conferences
};

// One entry of a procedure: the step and the smallest tie-breaking depth that
// applies it. Depth 1 holds the record steps, depth 2 adds the strengths of
// victory and schedule, depth 3 the points steps.
struct ProcedureStep {
  Step step;
  int depth;
};

// The procedure's steps in the order they are tried.
std::span<const ProcedureStep> procedure_steps(TieProcedure procedure);

// Depth 0 settles every tie by a random draw, depth 3 runs every step; a
// depth outside 0..3 has no meaning and throws EngineError.
void check_depth(int depth);

}  // namespace gridstat
