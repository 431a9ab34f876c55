#pragma once

#include <span>
#include <vector>

#include "clinching/scenario_cover.h"

namespace gridstat::clinching {

struct ShortCover {
  std::vector<Cube> terms;
  bool fewest = false;  // no cover of the union has fewer terms, or conditions
};

// A cover of the union of `on` (`on` and `off` as for prime_cover) by prime
// cubes none of which the others cover, with no more terms than `cover` (such
// a cover itself) and no more conditions for as many terms: among every
// prime of the union the cheapest choice, when the primes and the pieces of
// the union they cut are few enough, else `cover` itself. The choice is
// searched for a bounded number of steps; `fewest` tells it ran to its end.
ShortCover short_cover(std::span<const Cube> cover, std::span<const Cube> on,
                       std::span<const Cube> off);

}  // namespace gridstat::clinching
