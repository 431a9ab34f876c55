#pragma once

#include <array>
#include <vector>

#include "standings/step.h"
#include "standings/tie_procedure.h"
#include "tieproof/passage.h"

namespace gridstat {

// The closed range [low_num / low_den, high_num / high_den] of one step
// value; denominators are positive.
struct ValueRange {
  int low_num = 0;
  int low_den = 1;
  int high_num = 0;
  int high_den = 1;
};

inline constexpr ValueRange kEmptyRange{1, 1, 0, 1};

// One step evaluated over one tie group: every member's value range, and
// what the next comparisons and reductions need to know about the group.
struct StepRanges {
  std::array<ValueRange, kTeams> ranges{};
  bool applies = true;  // false: common games without enough common opponents
  Step step = Step::kHeadToHead;
  unsigned group = 0;
  TieProcedure procedure = TieProcedure::kDivision;
  unsigned common = 0;
  EarlierSteps earlier;
  // The passage's pair bounds when has_bounds, not a copy: valid until the
  // passage is given its next step.
  const PairBounds* bounds = nullptr;
  bool has_bounds = false;
  std::vector<Fact> facts;  // the earlier steps' constraints
};

// Narrows the half-wins ranges of the group's members to those in which all
// stand at one common percentage; false when none is left.
bool equal_records(unsigned group, TeamArray<HalfWins>& r);
// Narrows them to exactly half of each member's games; false when one cannot.
bool at_half(unsigned group, TeamArray<HalfWins>& r);

}  // namespace gridstat
