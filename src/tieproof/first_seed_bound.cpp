#include <array>

#include "season/team_mask.h"
#include "tieproof/tie_proof.h"

namespace gridstat {

// The level teams of X's division decide whether X can come out of its own
// division's tie; those of every other division only which team they send
// to the conference tie. Every level set between `level` and `level |
// optional` splits into one choice per division, so the choices of each
// division are gathered once and the conference ties of their combinations
// asked, rather than every level set in turn.
bool TieProof::first_seed_never(unsigned level, unsigned optional) {
  if (!wins_division_for_some(level, optional)) return true;
  const unsigned mates = division_mates_[team_];
  std::array<Entrants, kDivisions> divisions{};
  std::size_t count = 0;
  for (unsigned rest = (level | optional) & ~mates; rest != 0;) {
    const unsigned block = rest & division_mates_[lowest_team(rest)];
    const unsigned sure = level & block;
    Entrants& e = divisions[count++];
    e.none = sure == 0;
    for_each_subset(optional & block & ~sure, [&](unsigned subset) {
      if ((sure | subset) != 0) e.teams |= possible_picks(sure | subset, Procedure::kDivision);
    });
    rest &= ~block;
  }
  return !first_seed_choice(std::span<const Entrants>(divisions.data(), count), team_bit(team_));
}

bool TieProof::wins_division_for_some(unsigned level, unsigned optional) {
  const unsigned mates = division_mates_[team_];
  const unsigned sure = (level & mates) | team_bit(team_);
  bool wins = false;
  for_each_subset(optional & mates, [&](unsigned subset) {
    wins = wins || has_team(possible_picks(sure | subset, Procedure::kDivision), team_);
  });
  return wins;
}

// Whether some choice of one entrant (or none) per division gives X the
// first pick of the conference tie with the teams of `chosen`.
bool TieProof::first_seed_choice(std::span<const Entrants> divisions, unsigned chosen) {
  if (divisions.empty()) {
    return has_team(possible_picks(chosen, Procedure::kWildCard), team_);
  }
  const Entrants& e = divisions.front();
  if (e.none && first_seed_choice(divisions.subspan(1), chosen)) return true;
  for (unsigned rest = e.teams; rest != 0; rest &= rest - 1) {
    if (first_seed_choice(divisions.subspan(1), chosen | team_bit(lowest_team(rest)))) return true;
  }
  return false;
}

}  // namespace gridstat
