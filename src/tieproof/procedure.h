#pragma once

namespace gridstat {

// The two tie-breaking procedures the tie proofs reason about, each reduced
// to its record and strength steps (see TieProof::steps).
enum class ProofProcedure : int { kDivision = 0, kWildCard = 1 };

}  // namespace gridstat
