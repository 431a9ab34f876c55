/*
 * Finds the level rivals that X is sure to finish ahead of or behind, whichever of the level teams
 * really end level with it. Results are two team masks packed into 64 bits, ahead in the low half
 * and behind in the high half. The division part replays the order pick by pick through two cached
 * recursions. The conference part starts from those masks and tests X against sets holding at most
 * one team per other division. For playoffs it also allows for teams that take a division title
 * and so leave the wild-card race.
 */
#include "season/team_mask.h"
#include "tieproof/tie_proof.h"

namespace gridstat {
namespace {

// X is not part of the key, so cached entries hold for one value of team_ only.
std::uint64_t side_key(int rival, unsigned group) {
  return (static_cast<std::uint64_t>(rival) << 32) | group;
}

// Calls f(s) for every sub-set s of `set`, from `set` itself down to the
// empty set in decreasing numeric order, until f returns false.
template <class F>
bool all_subsets(unsigned set, F&& f) {
  // For the set 101 in binary this visits 101, 100, 001 and 000. The test for zero must follow the
  // call, because stepping on from zero would wrap round to the full set.
  for (unsigned s = set;; s = (s - 1) & set) {
    if (!f(s)) return false;
    if (s == 0) return true;
  }
}

}  // namespace

// The division order is built by repeated picks, each restart leaving out
// the team just placed.
bool TieProof::ranks_ahead(unsigned group, int rival) {
  // The two directions need separate caches, since both use the same key for a different question.
  auto& cache = side_cache_[0];
  const std::uint64_t key = side_key(rival, group);
  if (const auto found = cache.find(key); found != cache.end()) return found->second;
  const unsigned picks = possible_picks(group, Procedure::kDivision);
  bool result = true;
  if (picks != team_bit(team_)) {
    if (has_team(picks, rival)) {
      result = false;
    } else {
      // A third team picked first decides nothing between X and the rival, so it is taken out and
      // the smaller group asked again. One order with the rival first is enough to fail.
      for_each_team(picks & ~team_bit(team_), [&](int p) {
        if (result && !ranks_ahead(group & ~team_bit(p), rival)) result = false;
      });
    }
  }
  cache.emplace(key, result);
  return result;
}

bool TieProof::ranks_behind(unsigned group, int rival) {
  auto& cache = side_cache_[1];
  const std::uint64_t key = side_key(rival, group);
  if (const auto found = cache.find(key); found != cache.end()) return found->second;
  const unsigned picks = possible_picks(group, Procedure::kDivision);
  // Any chance of X being picked now refutes the claim; a pick of the rival settles its branch, so
  // only third teams are followed further.
  bool result = !has_team(picks, team_);
  for_each_team(picks & ~team_bit(team_) & ~team_bit(rival), [&](int p) {
    if (result && !ranks_behind(group & ~team_bit(p), rival)) result = false;
  });
  cache.emplace(key, result);
  return result;
}

std::uint64_t TieProof::division_sides(unsigned level) {
  const unsigned x = team_bit(team_);
  const unsigned rivals = level & division_mates_[team_] & ~x;
  unsigned ahead = 0;
  unsigned behind = 0;
  for_each_team(rivals, [&](int d) {
    const unsigned others = rivals & ~team_bit(d);
    const unsigned pair = x | team_bit(d);
    // Which other rivals end level is unknown, so the claim must hold for every sub-set of them,
    // with X and d always in the tie.
    if (all_subsets(others, [&](unsigned s) { return ranks_ahead(pair | s, d); })) {
      ahead |= team_bit(d);
    }
    if (all_subsets(others, [&](unsigned s) { return ranks_behind(pair | s, d); })) {
      behind |= team_bit(d);
    }
  });
  return ahead | (static_cast<std::uint64_t>(behind) << 32);
}

bool TieProof::wins_division_ties(unsigned level) {
  const unsigned x = team_bit(team_);
  const unsigned rivals = level & division_mates_[team_] & ~x;
  // The empty set passes because X then has no division tie to win; without level rivals the
  // answer is therefore true.
  return all_subsets(rivals, [&](unsigned q) {
    return q == 0 || possible_picks(q | x, Procedure::kDivision) == x;
  });
}

bool TieProof::survives_wild_card_reduction(unsigned level) {
  const unsigned x = team_bit(team_);
  const unsigned rivals = level & division_mates_[team_] & ~x;
  return all_subsets(rivals, [&](unsigned q) {
    if (q == 0) return true;
    const unsigned d = q | x;
    const unsigned picks = possible_picks(d, Procedure::kDivision);
    if (picks == x) return true;
    // Second in the division is enough when the winner is a level rival and
    // nobody outside the tie can take the title instead.
    bool second = true;
    for_each_team(picks & ~x, [&](int p) {
      // If A can be picked from X, A and B, X must be the only pick between X and B. A then leaves
      // with the title and X represents the division.
      if (possible_picks(d & ~team_bit(p), Procedure::kDivision) != x) second = false;
    });
    for_each_team(division_mates_[team_] & ~d, [&](int m) {
      if (can_end_above_x(m)) second = false;
    });
    return second;
  });
}

bool TieProof::wins_division_when_level(int team, unsigned level) {
  const unsigned mates = division_mates_[team];
  // X belongs to the tie whenever it shares the division, so it is fixed in the core and not
  // varied with the other level mates.
  const unsigned core = team_bit(team) | (mates & team_bit(team_));
  bool open_above = false;
  for_each_team(mates & ~team_bit(team), [&](int m) {
    if (can_end_above_x(m)) open_above = true;
  });
  // A mate above X would also be above a team level with X, so the title is not sure.
  if (open_above) return false;
  return all_subsets(level & mates & ~core, [&](unsigned s) {
    return (possible_picks(core | s, Procedure::kDivision) & ~team_bit(team)) == 0;
  });
}

std::vector<unsigned> ProofRecords::representative_sets(unsigned teams) const {
  teams &= ~division_mates_[team_];
  std::vector<unsigned> sets{0};
  for (int division = 0; division < kDivisions; ++division) {
    const std::size_t before = sets.size();
    for_each_team(teams, [&](int m) {
      if (league_.team_division[m] != division) return;
      // Stopping at the old size keeps two teams of one division out of the same set. Divisions
      // {A, B} and {C} give A, B, C, AC and BC once the empty set is erased.
      for (std::size_t k = 0; k < before; ++k) sets.push_back(sets[k] | team_bit(m));
    });
  }
  sets.erase(sets.begin());
  return sets;
}

bool TieProof::never_picked_before_x(int rival, unsigned division_level,
                                     std::span<const unsigned> sets, unsigned contenders) {
  for (const unsigned s : sets) {
    // Only sets in which the rival itself represents its division matter here.
    if ((s & division_level) != team_bit(rival)) continue;
    bool picked = false;
    for_each_team(contenders, [&](int e) {
      if (has_team(possible_picks(s | team_bit(e), Procedure::kWildCard), rival)) picked = true;
    });
    if (picked) return false;
  }
  return true;
}

bool TieProof::x_never_picked_before(int rival, unsigned division_level,
                                     std::span<const unsigned> sets, unsigned level) {
  const unsigned mates = level & division_mates_[rival] & ~team_bit(rival);
  unsigned reduced = team_bit(rival);  // who can come out of rival's division
  for_each_team(mates, [&](int m) {
    const unsigned pair = team_bit(rival) | team_bit(m);
    // A mate counts as able to come out when at least one sub-set of the other level mates lets it
    // be picked with the rival also in the tie.
    const bool can_survive = !all_subsets(mates & ~team_bit(m), [&](unsigned s) {
      return !has_team(possible_picks(pair | s, Procedure::kDivision), m);
    });
    if (can_survive) reduced |= team_bit(m);
  });
  const unsigned x = team_bit(team_);
  for (const unsigned s : sets) {
    if ((s & division_level & reduced) == 0) continue;
    if (has_team(possible_picks(s | x, Procedure::kWildCard), team_)) return false;
  }
  return true;
}

unsigned TieProof::level_division_winners(unsigned level, unsigned winners, unsigned ahead,
                                          unsigned others) {
  unsigned result = 0;
  for_each_team(ahead, [&](int e) {
    const unsigned rest = division_mates_[e] & ~team_bit(e);
    if (rest == 0) return;
    bool sure_above = false;
    for_each_team(rest, [&](int m) {
      if (always_above_x(m)) sure_above = true;
    });
    // With a mate surely above X, e cannot win the title while level with X, so it stays in the
    // race.
    if (sure_above) return;
    const unsigned candidates = others & rest & ~winners & ~ahead;
    bool takes_title = false;
    for_each_team(candidates, [&](int m) {
      const unsigned pair = team_bit(e) | team_bit(m);
      // If e can come out of a tie with m, e may take the title and leave m in the race, and m is
      // not among the teams X is known to be ahead of.
      if (!all_subsets(rest & level & ~team_bit(m), [&](unsigned s) {
            return !has_team(possible_picks(pair | s, Procedure::kDivision), e);
          })) {
        takes_title = true;
      }
    });
    if (takes_title) result |= team_bit(e);
  });
  return result;
}

std::uint64_t TieProof::conference_sides(unsigned level, bool playoffs) {
  const std::uint64_t division = division_sides(level);
  unsigned ahead = static_cast<unsigned>(division);
  unsigned behind = static_cast<unsigned>(division >> 32);
  const unsigned x = team_bit(team_);
  const unsigned own_division = division_mates_[team_];
  const unsigned outside = level & conference_mates_[team_] & ~own_division;
  unsigned others = outside;
  unsigned contenders = x;
  bool survive = false;
  if (playoffs) {
    survive = survives_wild_card_reduction(level);
    // A team that takes its division title when level leaves the race.
    for_each_team(outside, [&](int t) {
      if (wins_division_when_level(t, level)) others &= ~team_bit(t);
    });
    if (others == 0) return division;
    for_each_team(level & own_division & ~x & ~ahead, [&](int d) {
      bool third = false;
      for_each_team(own_division & ~x & ~team_bit(d), [&](int m) {
        // Both d and X can be in the wild-card race only if a third mate, level or able to end
        // above X, can take the title.
        if (has_team(level, m) || can_end_above_x(m)) third = true;
      });
      if (third && !wins_division_when_level(d, level)) contenders |= team_bit(d);
    });
  } else {
    survive = wins_division_ties(level);
    if (others == 0) return division;
  }
  const std::vector<unsigned> sets = representative_sets(others);
  for (int i = 0; i < kDivisions; ++i) {
    unsigned block = 0;
    for_each_team(others, [&](int t) {
      if (league_.team_division[t] == i) block |= team_bit(t);
    });
    if (block == 0) continue;
    for_each_team(block, [&](int l) {
      // X must first come out of its own division's ties; otherwise winning the conference ties
      // proves nothing here.
      bool x_first = survive;
      for (const unsigned s : sets) {
        if (x_first && (s & block) == team_bit(l)) {
          x_first = possible_picks(s | x, Procedure::kWildCard) == x;
        }
      }
      if (x_first || (playoffs && never_picked_before_x(l, block, sets, contenders))) {
        ahead |= team_bit(l);
      }
    });
    bool x_can_win = false;
    for (const unsigned s : sets) {
      if (!x_can_win && (s & block) != 0) {
        x_can_win = has_team(possible_picks(s | x, Procedure::kWildCard), team_);
      }
    }
    if (!x_can_win) {
      // X can be picked in no tie that includes a team of this division, so the whole block goes
      // behind without a test per team.
      behind |= block;
    } else if (playoffs) {
      for_each_team(block, [&](int l) {
        if (x_never_picked_before(l, block, sets, level)) behind |= team_bit(l);
      });
    }
  }
  if (playoffs) {
    // This waits until ahead is complete, because mates already in that mask are not candidates
    // for staying in the race.
    ahead &= ~level_division_winners(level, outside & ~others, others & ahead, others);
  }
  return ahead | (static_cast<std::uint64_t>(behind) << 32);
}

}  // namespace gridstat
