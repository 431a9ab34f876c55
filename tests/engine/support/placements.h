/*
 * Picks chosen teams out of a ranking as small values that compare with a literal list and print
 * readably when an expectation fails.
 */
#pragma once

#include <initializer_list>
#include <ostream>
#include <vector>

#include "standings/rank_result.h"

namespace gridstat::testing {

// One team's place in a ranking, for readable expectations.
struct Placed {
  int team;
  int rank;
  int label;
  bool operator==(const Placed&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Placed& p) {
  return os << "{team " << p.team << ", rank " << p.rank << ", label " << p.label << "}";
}

// Places come in the order of `teams`, not by rank, so expectations must list them likewise.
inline std::vector<Placed> placed(const RankResult& result, std::initializer_list<int> teams) {
  std::vector<Placed> out;
  for (int t : teams) out.push_back({t, result.rank[t], result.label[t]});
  return out;
}

}  // namespace gridstat::testing
