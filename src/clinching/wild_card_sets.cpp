#include "clinching/wild_card_sets.h"

#include <algorithm>
#include <bit>

#include "season/team_mask.h"

namespace gridstat::clinching {
namespace {

// Per division of X's conference: the rivals that end on the far side of X
// in any completion (sure) and those that can still end on either side.
struct Split {
  std::array<unsigned, kDivisions> sure{};
  std::array<unsigned, kDivisions> maybe{};
};

// Calls visit(b) for every submask b of m with exactly `size` members, in
// decreasing numeric order, until visit returns true.
template <class Visit>
bool for_each_submask(unsigned m, int size, Visit&& visit) {
  for (unsigned b = m;; b = (b - 1) & m) {
    if (std::popcount(b) == size && visit(b)) return true;
    if (b == 0) return false;
  }
}

}  // namespace

// A wild card needs fewer than wild_cards teams that are not division winners
// above X. Division k may have c + 1 teams above X (one of them its winner,
// using c slots); the maybe-teams beyond what the sure-teams leave room for
// must stay at or below X.
bool wild_card_sets(const Check& check, const Rivals& rivals, unsigned strict,
                    const std::function<bool(unsigned)>& test) {
  Split split;
  for (int k = 0; k < rivals.division_count; ++k) {
    for_each_team(rivals.members[k], [&](int t) {
      const int most = check.most_below(t, has_team(strict, t));
      if (most < check.low[t]) {
        split.sure[k] |= team_bit(t);
      } else if (most < check.high[t]) {
        split.maybe[k] |= team_bit(t);
      }
    });
  }
  auto visit = [&](auto& self, int k, int slots, unsigned keep) -> bool {
    if (k == rivals.division_count) return test(keep);
    const int sure = std::popcount(split.sure[k]);
    const int maybe = std::popcount(split.maybe[k]);
    const bool last = k == rivals.division_count - 1;
    if (!last && slots < 0) return false;
    for (int c = last ? slots : 0; c <= slots; ++c) {
      const int allowed = c + 1;
      if (allowed < sure) continue;
      const int room = allowed - sure;
      const bool found = for_each_submask(split.maybe[k], std::min(room, maybe), [&](unsigned b) {
        return self(self, k + 1, slots - c, keep | (split.maybe[k] & ~b));
      });
      if (found) return true;
      if (maybe <= room) return false;
    }
    return false;
  };
  return visit(visit, 0, rivals.wild_cards - 1, 0u);
}

// X misses the playoffs when a division rival is at or above it and at least
// wild_cards teams that are not division winners are too. Division k with a
// teams at or above X gives a - 1 of them; a foreign division with one such
// team gives none and forces nobody.
bool forced_sets(const Check& check, const Rivals& rivals, unsigned strict,
                 const std::function<bool(unsigned)>& test) {
  // Alone in its division X wins it, whatever the others do.
  if (rivals.division == 0) return false;
  Split split;
  for (int k = 0; k < rivals.division_count; ++k) {
    for_each_team(rivals.members[k], [&](int t) {
      const int need = check.least_above(t, has_team(strict, t));
      if (check.low[t] >= need) {
        split.sure[k] |= team_bit(t);
      } else if (check.high[t] >= need) {
        split.maybe[k] |= team_bit(t);
      }
    });
  }
  auto visit = [&](auto& self, int k, int need, unsigned keep) -> bool {
    if (k == rivals.division_count) return need == 0 && test(keep);
    const bool last = k == rivals.division_count - 1;
    if (!last && need < 0) return false;
    const bool own = rivals.divisions[k] == rivals.own_division;
    const int sure = std::popcount(split.sure[k]);
    const int maybe = std::popcount(split.maybe[k]);
    for (int a = last ? need + 1 : 1; a <= need + 1; ++a) {
      if (!own && a == 1) {
        if (self(self, k + 1, need, keep)) return true;
        continue;
      }
      if (a > sure + maybe) continue;
      const bool found = for_each_submask(split.maybe[k], std::max(0, a - sure), [&](unsigned l) {
        return self(self, k + 1, need - (a - 1), keep | split.sure[k] | l);
      });
      if (found) return true;
    }
    return false;
  };
  return visit(visit, 0, rivals.wild_cards, 0u);
}

}  // namespace gridstat::clinching
