#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "clinching/answer.h"
#include "clinching/season.h"
#include "flow/max_flow.h"
#include "season/team_mask.h"
#include "tieproof/assumption.h"

namespace gridstat::clinching {

// What the last level test that held gave each open game inside the group
// (kFree for the others); valid until a test fails.
struct LevelWitness {
  Completion value;
  std::vector<int> home_arcs;  // scratch of the test
  bool valid = false;
};

// The flow checks of team X under one assumption on its own open games. Its
// operations ask, by a maximum flow over the games X is not in, whether
// chosen teams can end below, above or level with X at once, and can write a
// completion that does it.
struct Check : Assumption {
  const Season* season = nullptr;

  // The check of X under the assumption that it wins out or loses out.
  static Check assume(const Season& season, int team, bool wins_out);

  // Most half-wins with which t ends not above X (strictly below if strict).
  int most_below(int t, bool strict) const;
  // Fewest half-wins with which t ends not below X (strictly above if strict).
  int least_above(int t, bool strict) const;
  // The teams of `mask` that can end exactly level with X.
  unsigned level_teams(unsigned mask) const;
  // X's half-wins from open game i under the assumption (i involves X).
  signed char own_result(int i) const;

  // Every team of capped ends not above X, those of strict strictly below.
  bool cap(unsigned capped, unsigned strict, MaxFlow& flow, Completion* out) const;
  // Every team of pushed ends not below X, those of strict strictly above.
  bool push(unsigned pushed, unsigned strict, MaxFlow& flow, Completion* out) const;
  // The teams of above end strictly above X, level exactly level, below
  // strictly below, with the games that fixed decides taken as decided.
  // Without an output a true answer is only a necessary condition.
  bool exact(unsigned above, unsigned level, unsigned below, MaxFlow& flow, Completion* out,
             const Completion* fixed) const;
  // Decides open game i of `fixed` by the first of `tries` with which exact()
  // still holds; a game of two teams outside the partition cannot change it
  // and takes the first try unchecked. False when no try keeps it. A witness
  // carried through the decisions of one completion lets a try that agrees
  // with the last flow found be taken without a new one.
  bool decide_keeping(unsigned above, unsigned level, unsigned below, MaxFlow& flow,
                      Completion& fixed, std::size_t i, std::span<const signed char> tries,
                      LevelWitness* witness = nullptr) const;

 private:
  bool involves_team(int i) const {
    const Game& game = season->remaining[i];
    return game.away == team || game.home == team;
  }
  void fill_own_games(Completion& out) const;
  // Open game i is in the network: not X's, not decided by fixed, inside the
  // group, or touching it when the whole network is built.
  bool modelled(std::size_t i, unsigned group, bool whole, const Completion* fixed) const {
    if (involves_team(static_cast<int>(i)) || (fixed && (*fixed)[i] != kFree)) return false;
    const bool away = has_team(group, season->remaining[i].away);
    const bool home = has_team(group, season->remaining[i].home);
    return (away && home) || (whole && (away || home));
  }
  bool solve_exact(unsigned above, unsigned level, unsigned below, MaxFlow& flow, bool whole,
                   const Completion* fixed, std::vector<int>* home_arcs) const;
  bool level_test(unsigned above, unsigned level, unsigned below, MaxFlow& flow,
                  const Completion& fixed, LevelWitness* witness) const;
};

// One undecided team of a group and the sides of X it can still end on.
struct Side {
  int team = 0;
  bool can_above = false;
  bool can_level = false;
  bool can_below = false;
};

struct GroupSides {
  std::vector<Side> open;  // teams with at least two possible sides, ascending
  unsigned above = 0;      // teams whose side is already decided
  unsigned level = 0;
  unsigned below = 0;
  // open_ahead[k]: the teams of open[k..] that can end above or level.
  std::vector<unsigned> open_ahead;
};

// Which side of X each team of the group can still end on; the teams of
// `never_level` are known not to end level in the completions asked about.
GroupSides group_sides(const Check& check, unsigned group, unsigned never_level = 0);

// The open teams of `sides` reordered by division, the division of `team`
// first, then by division id, each division's teams in ascending order.
void order_by_division(GroupSides& sides, const League& league, int team);

}  // namespace gridstat::clinching
