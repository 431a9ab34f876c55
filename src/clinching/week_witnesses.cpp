/*
 * Packs week outcomes into 64-bit words, two bits a game, so one mask and one comparison tell
 * whether a stored outcome lies within a branch. Storing and lookup must agree on the week's
 * length, which the lookup takes from the branch's size.
 */
#include "clinching/week_witnesses.h"

#include <algorithm>

namespace gridstat::clinching {
namespace {

// The decided games of a branch as a mask and their results under it.
struct Packed {
  std::uint64_t mask = 0;
  std::uint64_t value = 0;
};

Packed packed(const Completion& decided, std::size_t week) {
  Packed p;
  for (std::size_t i = 0; i < week; ++i) {
    // A free game leaves its mask bits clear, so it matches any result: 2, free, 0 gives mask 51
    // and value 2.
    if (decided[i] == kFree) continue;
    p.mask |= std::uint64_t{3} << (2 * i);
    p.value |= static_cast<std::uint64_t>(decided[i]) << (2 * i);
  }
  return p;
}

}  // namespace

void WeekWitnesses::add(int team, Goal goal, bool reach, const Completion& completion,
                        std::size_t week) {
  // The mask is dropped here, so every week game must be decided: a free one would read as 0.
  Known known{packed(completion, week).value,
              Completion(completion.begin() + static_cast<std::ptrdiff_t>(week), completion.end())};
  std::vector<Known>& all = pool(team, goal, reach);
  // A branch search meets the latest witnesses first, so a repeat is found
  // near the end.
  const auto recent = all.size() > 64 ? all.end() - 64 : all.begin();
  const bool repeat = std::any_of(recent, all.end(), [&](const Known& k) {
    return k.week == known.week && k.later == known.later;
  });
  if (!repeat) all.push_back(std::move(known));
}

std::optional<Completion> WeekWitnesses::find(int team, Goal goal, bool reach,
                                              const Completion& decided) const {
  const Packed branch = packed(decided, decided.size());
  const std::vector<Known>& all = pool(team, goal, reach);
  const auto found = std::find_if(all.rbegin(), all.rend(), [&](const Known& k) {
    // The outcome 2, 1, 0 packs to 6, and 6 & 51 is 2: within the branch 2, free, 0.
    return (k.week & branch.mask) == branch.value;
  });
  if (found == all.rend()) return std::nullopt;
  Completion completion(decided.size());
  for (std::size_t i = 0; i < completion.size(); ++i) {
    completion[i] = static_cast<signed char>((found->week >> (2 * i)) & 3);
  }
  completion.insert(completion.end(), found->later.begin(), found->later.end());
  return completion;
}

}  // namespace gridstat::clinching
