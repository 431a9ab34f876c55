#pragma once

#include <memory>
#include <utility>

#include "clinching/proof_budgets.h"
#include "clinching/scenario_runner.h"
#include "clinching/team_status.h"
#include "flow/max_flow.h"
#include "support/clinching_fixture.h"

namespace gridstat::testing {

// One team's analysis of an owned season, with the solver, the runner and
// the answers of a finished season that it works with.
struct StatusFixture {
  StatusFixture(std::unique_ptr<OwnedSeason> owned_season, int team, bool self_check,
                const ProofBudgets& budgets)
      : owned(std::move(owned_season)),
        runner(owned->played, owned->remaining, owned->league, owned->season.seeds),
        over(finished(*owned, runner)),
        status(owned->season, team, flow, runner, over, self_check, budgets) {}

  static SeasonOver finished(const OwnedSeason& s, ScenarioRunner& runner) {
    SeasonOver over;
    if (s.remaining.empty()) over.build(s.season, runner);
    return over;
  }

  std::unique_ptr<OwnedSeason> owned;
  MaxFlow flow;
  ScenarioRunner runner;
  SeasonOver over;
  TeamStatus status;
};

// Team `team`'s analysis without self-checks, by default with the budgets a
// status starts with: witness runs but no tie-group proof.
inline std::unique_ptr<StatusFixture> status_of(std::unique_ptr<OwnedSeason> season, int team,
                                                const ProofBudgets& budgets = {},
                                                bool self_check = false) {
  return std::make_unique<StatusFixture>(std::move(season), team, self_check, budgets);
}

}  // namespace gridstat::testing
