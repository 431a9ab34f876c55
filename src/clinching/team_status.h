#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "clinching/answer.h"
#include "clinching/check.h"
#include "clinching/proof_budgets.h"
#include "clinching/rivals.h"
#include "clinching/scenario_runner.h"
#include "clinching/season.h"
#include "flow/max_flow.h"
#include "season/random_source.h"
#include "tieproof/tie_proof.h"

namespace gridstat {

// Goal g's answer `own` completed by what the other goals imply: a witness
// for a stronger goal (the first seed implies the division title, which
// implies a berth) is one for g, an impossibility of a weaker goal is one
// for g, and for missing the other way round. other(m) gives goal m's answer
// in the same direction; it is asked only while the answer is open, the
// first seed first.
Answer implied_answer(Goal g, bool reach, const Answer& own,
                      const std::function<const Answer&(Goal)>& other);

// Everything the clinching analysis works out for one team X of one season:
// a reach and a miss answer per goal, each built from flow checks, witness
// runs and tie proofs, memoized and inferred across goals.
class TeamStatus {
 public:
  // The season, flow, runner and season_over must outlive the status.
  TeamStatus(const clinching::Season& season, int team, MaxFlow& flow, ScenarioRunner& runner,
             const SeasonOver& season_over, bool self_check, const ProofBudgets& budgets);
  TeamStatus(const TeamStatus&) = delete;
  TeamStatus& operator=(const TeamStatus&) = delete;

  // The memoized answer, completed by what the other goals imply.
  Answer answer(Goal g, bool reach);
  // The group check of a proved answer; false when it ran out of budget.
  bool check_no(Goal goal, bool reach, int samples, RandomSource& random,
                const std::function<void()>& interrupt);

  // What the tie-group proof works with.
  int team() const { return team_; }
  const clinching::Season& season() const { return *season_; }
  MaxFlow& flow() const { return *flow_; }
  // The check of X winning out (reach) or losing out (miss).
  const clinching::Check& check(bool reach) const {
    return reach ? wins_out_check_ : loses_out_check_;
  }
  const clinching::Rivals& rivals() const { return rivals_; }
  const ProofBudgets& budgets() const { return budgets_; }
  bool self_check() const { return self_check_; }
  // The rivals that no completion giving the answer of the current proof
  // step leaves level with X: the tie-breaking would place them on the wrong
  // side.
  unsigned held_strictly() const { return held_strictly_; }
  // The checks the tie-group proofs of this status spent so far, for ranking
  // the answers they left open by what they cost.
  int checks_spent() const { return checks_spent_; }
  void add_checks_spent(int checks) { checks_spent_ += checks; }
  // The team's tie proof `index`, built on first use: [0] X wins out and [1]
  // X loses out, used for the sides of level rivals and the tie-group proof;
  // [2] and [3] the same assumptions, a second pair for the tie-group proof.
  TieProof& tie_proof(int index);
  // The work the team's tie proofs built so far have run.
  std::uint64_t tie_proof_work() const;
  // A witness when some ranking of the completion (every game decided) gives
  // the answer asked for; open otherwise.
  Answer try_scenario(Goal g, const Completion& completion, bool reach);
  // Throws EngineError when the completion, its undecided games filled with
  // home wins or with away wins, contradicts a proof that the answer is
  // impossible.
  void verify_no(Goal g, bool reach, const Completion& completion);

 private:
  // test(strict, out): the goal's flow test with the rivals of strict held to
  // the side that decides the goal without a tie.
  using ScenarioTest = std::function<bool(unsigned, Completion*)>;
  using ProofStep = std::function<Answer()>;

  Answer& stored(Goal g, bool reach);
  Answer fresh_answer(Goal g, bool reach);
  Answer answer_step(Goal g, bool reach, const ScenarioTest& test, unsigned strict_first,
                     unsigned strict_second, const ProofStep& proof);
  ScenarioTest reach_test(Goal g);
  ScenarioTest miss_test(Goal g);
  ProofStep reach_proof(Goal g);
  ProofStep miss_proof(Goal g);
  Answer gray_scenario(Goal g, unsigned mask, bool reach);
  // What the tie-breaking rules settle: the rivals of `level` that X always
  // ranks ahead of when level (low 32 bits) and those always ahead of X (high
  // 32 bits); and the tie-group proof of an answer the flows left open.
  std::uint64_t level_sides(Goal g, bool reach, unsigned level);
  Answer prove_ties(Goal g, bool reach);

  const clinching::Season* season_;
  int team_;
  MaxFlow* flow_;
  ScenarioRunner* runner_;
  const SeasonOver* season_over_;
  bool self_check_;
  ProofBudgets budgets_;
  clinching::Check wins_out_check_;
  clinching::Check loses_out_check_;
  clinching::Rivals rivals_;
  std::array<std::unique_ptr<TieProof>, 4> proofs_;
  std::array<std::optional<Answer>, kGoals> reach_answers_;
  std::array<std::optional<Answer>, kGoals> miss_answers_;
  int scenario_budget_ = 0;  // witness runs left in the current proof step
  unsigned held_strictly_ = 0;
  int checks_spent_ = 0;
};

}  // namespace gridstat
