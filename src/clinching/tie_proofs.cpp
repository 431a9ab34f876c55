#include "clinching/team_status.h"

#include "clinching/prove_tie_groups.h"

// The two calls of the team answers into the tie proofs.

namespace gridstat {

std::uint64_t TeamStatus::level_sides(Goal g, bool reach, unsigned level) {
  TieProof& proof = tie_proof(reach ? 0 : 1);
  if (g == Goal::kDivisionTitle) return proof.division_sides(level);
  return proof.conference_sides(level, g == Goal::kPlayoffBerth);
}

Answer TeamStatus::prove_ties(Goal g, bool reach) {
  Answer answer;
  prove_tie_groups(answer, *this, g, reach);
  return answer;
}

}  // namespace gridstat
