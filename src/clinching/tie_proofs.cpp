#include "clinching/team_status.h"

// The two calls of the team answers into the tie proofs. Until the tie proofs
// are part of the engine no rival's place in a tie with X is known, so no
// rival is held to a side by the tie-breaking, and an answer that only a
// tie-group proof could settle stays open.

namespace gridstat {

std::uint64_t TeamStatus::level_sides(Goal, bool, unsigned) {
  return 0;
}

Answer TeamStatus::prove_ties(Goal, bool) {
  return {};
}

}  // namespace gridstat
