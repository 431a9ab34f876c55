#pragma once

#include <array>
#include <cstdint>

#include "standings/step.h"
#include "tieproof/pair_bounds.h"

namespace gridstat {

// The half-wins that `team` takes from its open games (decided games not
// counted) against `opponents` lie in [low, high].
struct Fact {
  int team = 0;
  unsigned opponents = 0;
  int low = 0;
  int high = 0;
};

// A record step at which a tie group stayed level, with the common
// opponents it used (common games only).
struct EarlierStep {
  Step step = Step::kHeadToHead;
  unsigned common = 0;
};

// The record steps a tie group passed level, in order. A procedure has at
// most four record steps; append refuses a seventh with an index error.
struct EarlierSteps {
  std::array<EarlierStep, 6> entries{};
  std::uint64_t count = 0;

  void append(EarlierStep step) { entries.at(count++) = step; }
};

// What follows one tie group from step to step: its own copy of the pair
// bounds, tightened by the group's facts and by every record step it passed
// level, and the step to record as passed once the next one is evaluated.
struct Passage {
  PairBounds bounds;
  EarlierSteps earlier;
  Step pending_step = Step::kHeadToHead;
  unsigned pending_common = 0;
  bool pending = false;
  std::array<std::array<HalfWins, kTeams>, 6> ranges{};  // per earlier step and member
  std::array<std::array<unsigned, kTeams>, 6> sets{};    // that step's opponents per member
  bool initialized = false;
};

}  // namespace gridstat
