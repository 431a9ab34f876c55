#pragma once

#include <cstdint>
#include <span>

#include "flow/max_flow.h"
#include "tieproof/pair_bounds.h"
#include "tieproof/passage.h"
#include "tieproof/proof_records.h"
#include "tieproof/record_bound.h"

namespace gridstat {

// The records under a context, which teams end above, level with and below
// X, and the switches of fact carrying: the half-wins each team still needs,
// the pair bounds the context implies, and whether records hold together.
class ProofBounds : public ProofRecords {
 public:
  // Without a context each team's range is its range of final half-wins.
  ProofBounds(const SeasonData& data, std::span<const Game> played, std::span<const Game> remaining,
              const League& league, const Assumption& assumption);

  // Returns whether the context changed; an unchanged one keeps its bounds.
  // The teams of `at_most` end level with X or below it, either way: the
  // context then holds for every partition that places each of them on one
  // of those sides, and a tie group may hold them as it holds tied teams.
  bool set_context(unsigned above, unsigned tied, unsigned below, unsigned at_most = 0);
  // Joint checks need carrying. Returns whether a switch changed.
  bool set_switches(bool carry, bool joint);
  bool joint_checks() const { return joint_checks_; }

  // Each team's final half-wins under the context, the pinned teams at
  // their tie levels.
  int low(int team) const { return low_[team]; }
  int high(int team) const { return high_[team]; }
  int low_in(int team, unsigned pinned) const;
  int high_in(int team, unsigned pinned) const;
  const PairBounds& bounds() const { return bounds_; }
  // Whether the context's pair bounds hold for the group's records: a
  // context is set and every member but X is tied or at most level.
  bool propagates(unsigned group) const;

  // Holds team's half-wins from its open games against `opponents` in
  // [need_low, need_high]; returns the teams whose bounds moved.
  unsigned tighten(PairBounds& b, int team, unsigned opponents, int need_low, int need_high) const;
  // Tightens every team of `teams` to its need until nothing moves.
  unsigned propagate(PairBounds& b, unsigned teams) const;
  HalfWins bounded_half_wins(const PairBounds& b, int team, unsigned set) const;
  // Within the pair bounds when given, otherwise with the pinned teams at
  // their tie levels.
  HalfWins half_wins_range(int team, unsigned set, unsigned pinned, const PairBounds* b) const;

  // Whether one completion within the bounds meets every record at once.
  bool records_feasible(const PairBounds& b, std::span<RecordBound> records,
                        bool second_pass) const;
  bool jointly_feasible(const PairBounds& b, std::span<const Fact> first,
                        std::span<const Fact> second) const;

  // The work the proofs have run so far, for a caller that pays for them by
  // what they did: a propagation of the pair bounds counts one (about a
  // quarter of a clinching flow check), a test of records, whose flow spans
  // every open pair, kRecordsWork. Cached answers cost nothing.
  static constexpr int kRecordsWork = 20;
  std::uint64_t work() const { return work_; }

 protected:
  int needed_low(int team) const { return low_[team] - decided_half_wins_[team]; }
  int needed_high(int team) const { return high_[team] - decided_half_wins_[team]; }

  bool context_set_ = false;
  bool carry_ = false;
  bool joint_checks_ = false;
  unsigned above_ = 0;
  unsigned tied_ = 0;
  unsigned below_ = 0;
  unsigned at_most_ = 0;
  TeamArray<int> low_{};
  TeamArray<int> high_{};
  PairBounds bounds_;

 private:
  HalfWins pinned_half_wins(int team, unsigned set, unsigned pinned) const;

  mutable MaxFlow flow_;  // scratch of the feasibility test
  mutable std::uint64_t work_ = 0;
};

}  // namespace gridstat
