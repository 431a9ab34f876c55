#pragma once

#include <vector>

#include "tieproof/passage.h"

namespace gridstat {

// `team` can be picked first from a tie group when all `facts` hold.
struct PickPath {
  int team = 0;
  std::vector<Fact> facts;
};

}  // namespace gridstat
