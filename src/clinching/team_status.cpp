/*
 * Serves one team's reach and miss answers for each goal while computing as little as it can. A
 * request takes the goal's own memoized answer, from the finished season's table or a fresh
 * analysis, and consults the other goals while that stays open. The check of the team winning out
 * backs the reach side, the one of it losing out the miss side. The tie proofs are built on first
 * use from those same two checks.
 */
#include "clinching/team_status.h"

#include "clinching/group_check.h"

namespace gridstat {
namespace {

// Reaching the first seed implies the division title, which implies a berth.
int strength(Goal goal) {
  switch (goal) {
    case Goal::kPlayoffBerth:
      return 0;
    case Goal::kDivisionTitle:
      return 1;
    case Goal::kFirstSeed:
      return 2;
  }
  return 0;
}

// The kind of goal m's answer that settles goal g's answer in the same
// direction: a witness for a stronger goal is one for g, an impossibility of
// a weaker goal is one for g; for missing, the other way round.
unsigned char implied_kind(Goal g, Goal m, bool reach) {
  // The caller skips m equal to g, so the strengths differ. A missed berth settles a missed
  // division title: the berth is weaker and reach is false, the two sides match, and the kind is a
  // witness.
  const bool stronger = strength(m) > strength(g);
  return stronger == reach ? Answer::kWitness : Answer::kImpossible;
}

}  // namespace

Answer implied_answer(Goal g, bool reach, const Answer& own,
                      const std::function<const Answer&(Goal)>& other) {
  Answer result = own;
  for (Goal m : {Goal::kFirstSeed, Goal::kDivisionTitle, Goal::kPlayoffBerth}) {
    // Tested before other(m) is called, because asking may start a whole analysis of goal m.
    if (result.kind != Answer::kOpen) break;
    if (m == g) continue;
    const Answer& answer = other(m);
    if (answer.kind == implied_kind(g, m, reach)) result = answer;
  }
  return result;
}

TeamStatus::TeamStatus(const clinching::Season& season, int team, MaxFlow& flow,
                       ScenarioRunner& runner, const SeasonOver& season_over, bool self_check,
                       const ProofBudgets& budgets)
    : season_(&season),
      team_(team),
      flow_(&flow),
      runner_(&runner),
      season_over_(&season_over),
      self_check_(self_check),
      budgets_(budgets),
      wins_out_check_(clinching::Check::assume(season, team, true)),
      loses_out_check_(clinching::Check::assume(season, team, false)),
      rivals_(clinching::Rivals::of(season, team)) {}

Answer& TeamStatus::stored(Goal g, bool reach) {
  // The reference stays valid while fresh_answer runs, even if other slots are filled meanwhile,
  // since the arrays never resize.
  std::optional<Answer>& slot = (reach ? reach_answers_ : miss_answers_)[static_cast<int>(g)];
  if (!slot) {
    if (season_over_->complete) {
      slot = season_over_->answers[static_cast<int>(g)][team_][reach ? 0 : 1];
    } else {
      slot = fresh_answer(g, reach);
    }
  }
  return *slot;
}

Answer TeamStatus::answer(Goal g, bool reach) {
  // An inferred answer is not written back, so the slot keeps the goal's own result.
  return implied_answer(g, reach, stored(g, reach),
                        [&](Goal m) -> const Answer& { return stored(m, reach); });
}

TieProof& TeamStatus::tie_proof(int index) {
  std::unique_ptr<TieProof>& proof = proofs_[index];
  if (!proof) {
    // Even indexes assume the team wins out, odd ones that it loses out; index must be 0 to 3.
    proof = std::make_unique<TieProof>(season_->data, season_->played, season_->remaining,
                                       *season_->league, check(index % 2 == 0));
  }
  return *proof;
}

std::uint64_t TeamStatus::tie_proof_work() const {
  std::uint64_t work = 0;
  for (const std::unique_ptr<TieProof>& proof : proofs_) {
    if (proof) work += proof->work();
  }
  return work;
}

bool TeamStatus::check_no(Goal goal, bool reach, int samples, RandomSource& random,
                          const std::function<void()>& interrupt) {
  const clinching::GroupCheck request{
      season_,
      &check(reach),
      team_,
      goal,
      reach,
      rivals_.of_goal(goal),
      [this, goal, reach](unsigned above, unsigned level, unsigned open) {
        return rivals_.settled(goal, reach, above, level, open);
      },
      flow_,
      runner_};
  return clinching::check_no(request, samples, random, interrupt);
}

}  // namespace gridstat
