#pragma once

#include <functional>

#include "clinching/answer.h"
#include "clinching/check.h"
#include "clinching/scenario_runner.h"
#include "clinching/season.h"
#include "flow/max_flow.h"
#include "season/random_source.h"

namespace gridstat::clinching {

// A self-test of an answer that X can never reach (or never miss) a goal:
// every feasible way the group's rivals can fall above, level with or below
// X is played out on concrete completions, and any ranking that contradicts
// the answer is an error.
struct GroupCheck {
  // (above, level, open): the sides so far already confirm the answer.
  using Settled = std::function<bool(unsigned, unsigned, unsigned)>;

  const Season* season = nullptr;
  const Check* check = nullptr;  // the assumption the answer was proved under
  int team = 0;
  Goal goal = Goal::kDivisionTitle;
  bool reach = true;  // true: "cannot reach" is tested; false: "cannot miss"
  unsigned group = 0;
  Settled settled;
  MaxFlow* flow = nullptr;
  ScenarioRunner* runner = nullptr;
};

// Runs the group check with `samples` random completions per leaf. Returns
// false when its budget ran out before every branch was visited.
bool check_no(const GroupCheck& request, int samples, RandomSource& random,
              const std::function<void()>& interrupt);

}  // namespace gridstat::clinching
