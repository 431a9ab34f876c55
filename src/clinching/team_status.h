#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "clinching/answer.h"
#include "clinching/check.h"
#include "clinching/scenario_runner.h"
#include "clinching/season.h"
#include "flow/max_flow.h"
#include "season/random_source.h"

namespace gridstat {

class TieProof;

// Everything the clinching analysis works out for one team X of one season:
// a reach and a miss answer per goal, each built from flow checks, witness
// runs and tie proofs, memoized and inferred across goals.
struct TeamStatus {
  // test(strict, out): the goal's flow test with the rivals of strict held to
  // the side that decides the goal without a tie.
  using ScenarioTest = std::function<bool(unsigned, Completion*)>;
  using ProofStep = std::function<Answer()>;

  TeamStatus(const clinching::Season& season, int team, MaxFlow& flow, ScenarioRunner& runner,
             const SeasonOver& season_over, bool self_check);

  // The memoized answer, completed by what the other goals imply.
  Answer answer(Goal g, bool reach);
  Answer reach_answer(Goal g);
  Answer miss_answer(Goal g);
  Answer answer_step(Goal g, bool reach, const ScenarioTest& test, unsigned strict_first,
                     unsigned strict_second, const ProofStep& proof);
  Answer gray_reach(Goal g, unsigned mask);
  Answer gray_miss(Goal g, unsigned mask);
  Answer gray_scenario(Goal g, unsigned mask, bool reach, const ScenarioTest& test,
                       const clinching::Check& check);
  Answer try_scenario(Goal g, const Completion& completion, bool reach);
  void verify_no(Goal g, bool reach, const Completion& completion);

  // Rival sets to hold at or below X so that it takes a wild card, and rival
  // sets to push at or above X so that it misses the playoffs; test is called
  // for each in turn until it returns true.
  bool wild_card_sets(unsigned strict, const std::function<bool(unsigned)>& test) const;
  bool forced_sets(unsigned strict, const std::function<bool(unsigned)>& test) const;

  // The group check of a proved answer; false when it ran out of budget.
  bool check_no(Goal goal, bool reach, int samples, RandomSource& random,
                const std::function<void()>& interrupt);

  // What the tie-breaking rules settle: the rivals of `level` that X always
  // ranks ahead of when level (low 32 bits) and those always ahead of X (high
  // 32 bits); and the tie-group proof of an answer the flows left open.
  std::uint64_t level_sides(Goal g, bool reach, unsigned level);
  Answer prove_ties(Goal g, bool reach);

  const clinching::Season* season;
  int team;
  MaxFlow* flow;
  ScenarioRunner* runner;
  const SeasonOver* season_over;
  clinching::Check wins_out_check;
  clinching::Check loses_out_check;
  // [0] X wins out, [1] loses out: sides and tie-group proof; [2], [3] the
  // same assumptions, a second pair for the tie-group proof. Built on first
  // use; shared_ptr destroys them without a complete type here.
  std::array<std::shared_ptr<TieProof>, 4> proofs;
  unsigned division_mates = 0;              // X excluded
  unsigned conference_mates = 0;            // X excluded
  std::array<int, kDivisions> divisions{};  // division ids of the conference mates, ascending
  std::array<unsigned, kDivisions> division_members{};
  int division_count = 0;
  std::array<std::optional<Answer>, kGoals> reach_answers;
  std::array<std::optional<Answer>, kGoals> miss_answers;
  int scenario_budget = 0;  // witness runs left in the current proof step
  bool self_check;
  int scenario_budget_reset = 32;
  int proof_checks = 0;
  int proof_partitions = 0;
  int proof_retries = 0;
  int proof_cases = 0;

 private:
  Answer& stored(Goal g, bool reach);
  unsigned rivals(Goal g) const;
  ScenarioTest reach_test(Goal g);
  ScenarioTest miss_test(Goal g);
  ProofStep reach_proof(Goal g);
  ProofStep miss_proof(Goal g);
  // Members of s that cannot all be division winners.
  int wild_card_takers(unsigned s) const;
  // Whether sides found so far by a group check already confirm the answer.
  bool settled(Goal goal, bool reach, unsigned above, unsigned level, unsigned open) const;
};

}  // namespace gridstat
