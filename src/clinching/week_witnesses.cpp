#include "clinching/week_witnesses.h"

#include <algorithm>

namespace gridstat::clinching {
namespace {

// The decided games of a branch as a mask and their results under it.
struct Packed {
  std::uint64_t mask = 0;
  std::uint64_t value = 0;
};

Packed packed(const Completion& decided) {
  Packed p;
  for (std::size_t i = 0; i < decided.size(); ++i) {
    if (decided[i] == kFree) continue;
    p.mask |= std::uint64_t{3} << (2 * i);
    p.value |= static_cast<std::uint64_t>(decided[i]) << (2 * i);
  }
  return p;
}

}  // namespace

void WeekWitnesses::add(int team, Goal goal, bool reach, const Completion& outcome) {
  const Packed p = packed(outcome);
  std::vector<std::uint64_t>& known = pool(team, goal, reach);
  // A branch search meets the latest outcomes first, so a repeat is found
  // near the end.
  const auto recent = known.size() > 64 ? known.end() - 64 : known.begin();
  if (std::find(recent, known.end(), p.value) == known.end()) known.push_back(p.value);
}

std::optional<Completion> WeekWitnesses::find(int team, Goal goal, bool reach,
                                              const Completion& decided) const {
  const Packed branch = packed(decided);
  const std::vector<std::uint64_t>& known = pool(team, goal, reach);
  const auto found = std::find_if(known.rbegin(), known.rend(), [&](std::uint64_t outcome) {
    return (outcome & branch.mask) == branch.value;
  });
  if (found == known.rend()) return std::nullopt;
  Completion outcome(decided.size());
  for (std::size_t i = 0; i < outcome.size(); ++i) {
    outcome[i] = static_cast<signed char>((*found >> (2 * i)) & 3);
  }
  return outcome;
}

}  // namespace gridstat::clinching
