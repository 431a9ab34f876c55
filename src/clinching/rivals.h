#pragma once

#include <array>

#include "clinching/answer.h"
#include "clinching/season.h"

namespace gridstat::clinching {

// The rivals of team X for its goals: the teams of its conference that have
// games, by division, and the wild cards they compete for.
struct Rivals {
  unsigned division = 0;                       // X's division mates, X excluded
  unsigned conference = 0;                     // X's conference mates, X excluded
  std::array<int, kDivisions> divisions{};     // their division ids, ascending
  std::array<unsigned, kDivisions> members{};  // the mates of each of those divisions
  int division_count = 0;
  int own_division = 0;  // X's division id
  int wild_cards = 0;

  static Rivals of(const Season& season, int team);

  // The rivals that can take the goal from X.
  unsigned of_goal(Goal goal) const { return goal == Goal::kDivisionTitle ? division : conference; }
  // Members of s that cannot all be division winners and so take wild cards.
  int wild_card_takers(unsigned s) const;
  // Whether rivals found above, level with or still open against X already
  // decide that X misses the goal (reach) or gets it (not reach), whatever
  // the ties among them.
  bool settled(Goal goal, bool reach, unsigned above, unsigned level, unsigned open) const;
};

}  // namespace gridstat::clinching
