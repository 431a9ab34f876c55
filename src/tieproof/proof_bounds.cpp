/*
 * Turns a placement of teams above, level with or below X into ranges of final half-wins, and
 * derives the pair bounds from them. Each new context starts again from the decided and maximum
 * half-wins, so nothing of the previous one remains.
 */
#include "tieproof/proof_bounds.h"

#include <algorithm>
#include <cstdint>

#include "season/team_mask.h"

namespace gridstat {

ProofBounds::ProofBounds(const SeasonData& data, std::span<const Game> played,
                         std::span<const Game> remaining, const League& league,
                         const Assumption& assumption)
    : ProofRecords(data, played, remaining, league, assumption),
      low_(decided_half_wins_),
      high_(max_half_wins_) {}

bool ProofBounds::set_context(unsigned above, unsigned tied, unsigned below, unsigned at_most) {
  if (context_set_ && above == above_ && tied == tied_ && below == below_ && at_most == at_most_) {
    return false;
  }
  low_ = decided_half_wins_;
  high_ = max_half_wins_;
  for_each_team((above | tied | below | at_most) & ~team_bit(team_), [&](int a) {
    // Tested first, so a team also listed as tied or below still gets the wider range.
    if (has_team(at_most, a)) {
      high_[a] = std::min(high_[a], level_[a].value);
    } else if (has_team(tied, a)) {
      if (tie_level_[a] != -1) low_[a] = high_[a] = tie_level_[a];
    } else if (has_team(above, a)) {
      low_[a] = std::max(low_[a], level_[a].value + 1);
    } else {
      // An exact level of 20 leaves at most 19 below X; an inexact 20 is already below it and
      // stays allowed.
      high_[a] = std::min(high_[a], level_[a].exact ? level_[a].value - 1 : level_[a].value);
    }
  });
  context_set_ = true;
  above_ = above;
  tied_ = tied;
  below_ = below;
  at_most_ = at_most;
  bounds_ = PairBounds{};
  // Each side of an open pair can take at most two half-wins per game; propagate then tightens
  // this to the ranges above.
  for (const OpenPair& p : open_pairs_) {
    bounds_.high[p.first][p.second] = static_cast<std::int8_t>(2 * p.games);
    bounds_.high[p.second][p.first] = static_cast<std::int8_t>(2 * p.games);
  }
  propagate(bounds_, kAllTeams);
  return true;
}

bool ProofBounds::set_switches(bool carry, bool joint) {
  // Asking for joint checks without carrying leaves them off.
  const bool joint_checks = carry && joint;
  if (carry == carry_ && joint_checks == joint_checks_) return false;
  carry_ = carry;
  joint_checks_ = joint_checks;
  return true;
}

int ProofBounds::low_in(int team, unsigned pinned) const {
  return has_team(pinned, team) ? tie_level_[team] : low_[team];
}

int ProofBounds::high_in(int team, unsigned pinned) const {
  return has_team(pinned, team) ? tie_level_[team] : high_[team];
}

bool ProofBounds::propagates(unsigned group) const {
  return context_set_ && (group & ~team_bit(team_) & ~tied_ & ~at_most_) == 0;
}

}  // namespace gridstat
