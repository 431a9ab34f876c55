#pragma once

#include <functional>

#include "clinching/check.h"
#include "clinching/rivals.h"

namespace gridstat::clinching {

// Rival sets to hold at or below X so that it takes a wild card, under the
// check of X winning out; test is called for each in turn until it returns
// true. The rivals of strict are held strictly below.
bool wild_card_sets(const Check& check, const Rivals& rivals, unsigned strict,
                    const std::function<bool(unsigned)>& test);

// Rival sets to push at or above X so that it misses the playoffs, under the
// check of X losing out; the rivals of strict are pushed strictly above.
bool forced_sets(const Check& check, const Rivals& rivals, unsigned strict,
                 const std::function<bool(unsigned)>& test);

}  // namespace gridstat::clinching
