#pragma once

#include <array>
#include <functional>
#include <span>
#include <vector>

#include "clinching/answer.h"
#include "clinching/scenario_cover.h"
#include "clinching/week_statuses.h"

namespace gridstat {

// One term of a team's conditions for a goal: clinched, eliminated or
// undetermined (only a coin toss, or an effort the analysis could not make,
// decides) in every outcome of the cube. kind holds the status code.
struct ScenarioTerm {
  int team = 0;
  Goal goal = Goal::kDivisionTitle;
  int kind = 0;
  clinching::Cube cube;
};

// The work behind one team and goal: its status before the week, the
// clinching queries it asked that no earlier tree had, and its time, the
// cover's included. An incomplete tree reached the query limit and has no
// terms. The cover first widens the tree's leaves to `first_terms` terms;
// `fewest` tells no cover of any kind has fewer terms, or conditions (an
// incomplete tree has none).
struct ScenarioTree {
  int team = 0;
  Goal goal = Goal::kDivisionTitle;
  int status = 0;
  int queries = 0;
  double seconds = 0.0;
  bool complete = true;
  int first_terms = 0;
  bool fewest = true;
  double cover_seconds = 0.0;
};

struct WeekScenarios {
  std::vector<ScenarioTerm> terms;
  std::vector<ScenarioTree> trees;
  int queries = 0;
};

// The conditions on the week's games under which each team asked about
// clinches, is eliminated from or is left undetermined for each goal asked
// about, over every completion of the later games; teams that have settled
// a goal before the week, or that play no game, have no terms for it.
WeekScenarios week_scenarios(const WeekRequest& request, const League& league,
                             const std::function<void()>& interrupt);

}  // namespace gridstat
