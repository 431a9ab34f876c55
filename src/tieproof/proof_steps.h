#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "tieproof/fraction.h"
#include "tieproof/pair_order.h"
#include "tieproof/passage.h"
#include "tieproof/proof_bounds.h"
#include "tieproof/step_ranges.h"

namespace gridstat {

// One step of a procedure over a tie group, with value ranges in place of
// values: the members' ranges, which member leads which, and the facts under
// which the step leaves a sub-group on top.
class ProofSteps : public ProofBounds {
 public:
  using ProofBounds::ProofBounds;

  // The steps the proofs follow: those the procedure applies at depth 2,
  // its record and strength steps.
  static std::span<const Step> steps(Procedure procedure);

  // The step over the group; `p` follows the group from step to step and
  // must be given the procedure's steps in order.
  StepRanges ranges(Step step, unsigned group, Procedure procedure, Passage& p,
                    std::span<const Fact> facts) const;
  ValueRange sos_range(int team, unsigned pinned) const;
  ValueRange sov_range(int team, unsigned pinned) const;
  // Low byte: i never behind (1) or always ahead of (2) j; high byte the
  // same for j.
  std::uint16_t leads(const StepRanges& r, int i, int j) const;
  // The conditions under which the step left exactly `kept` on top; false
  // when it never does.
  bool reduction_facts(const StepRanges& r, unsigned kept, std::vector<Fact>& out) const;
  // The cases in which it does, each with its facts after `facts`.
  std::vector<std::vector<Fact>> reduction_cases(const StepRanges& r, unsigned kept,
                                                 const std::vector<Fact>& facts) const;

 protected:
  void settle(Passage& p, unsigned group, std::span<const Fact> facts, unsigned changed) const;
  bool beaten_head_to_head(int team, unsigned group, const PairBounds* bounds) const;

 private:
  bool level_records(Step step, unsigned group, TeamArray<HalfWins>& r) const;
  ValueRange pct_range(int team, unsigned set, unsigned pinned, const PairBounds* b) const;
  ValueRange sweep_range(int team, unsigned group, const PairBounds* b) const;
  LowestDifferences lowest_differences(const StepRanges& r, int i, int j) const;
  void enumerate_own_games(const StepRanges& r, int i, int j, std::span<const OpenPair> games,
                           std::size_t next, OwnResults& own, LowestDifferences& d,
                           bool& accepted) const;
  void score_own_results(const StepRanges& r, int i, int j, const OwnResults& own,
                         LowestDifferences& d, bool& accepted) const;
  Fraction value(Step step, int team, const TeamArray<int>& half_wins_vs, unsigned group,
                 unsigned common) const;
  bool equal_before(const EarlierSteps& e, unsigned group, int i, int j,
                    const OwnResults& own) const;
  std::pair<std::int64_t, std::int64_t> linear_strength_differences(
      const TeamArray<int>& a, const TeamArray<int>& b, const TeamArray<int>& base, unsigned pinned,
      unsigned excluded, const PairBounds* bounds) const;
};

}  // namespace gridstat
