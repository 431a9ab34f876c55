/*
 * Turns a team's conference into bit masks of rivals, then decides from such masks whether a goal
 * is already lost or secured. The masks are built once per team and intersected with the rivals
 * standing above, level or open. Only a playoff berth needs the count of wild card takers.
 */
#include "clinching/rivals.h"

#include <algorithm>

#include "season/team_mask.h"

namespace gridstat::clinching {

Rivals Rivals::of(const Season& season, int team) {
  const League& league = *season.league;
  Rivals r;
  r.own_division = league.team_division[team];
  r.wild_cards = season.wild_cards;
  for (int t = 0; t < kTeams; ++t) {
    if (t == team || season.total_games[t] < 1) continue;
    if (league.team_conference[t] != league.team_conference[team]) continue;
    r.conference |= team_bit(t);
    if (league.team_division[t] == r.own_division) r.division |= team_bit(t);
    const int d = league.team_division[t];
    const auto listed = r.divisions.begin() + r.division_count;
    if (std::find(r.divisions.begin(), listed, d) == listed) r.divisions[r.division_count++] = d;
  }
  // Sorting comes before the masks are filled, because members[k] belongs to divisions[k] by index
  // alone.
  std::sort(r.divisions.begin(), r.divisions.begin() + r.division_count);
  for (int k = 0; k < r.division_count; ++k) {
    for_each_team(r.conference, [&](int t) {
      if (league.team_division[t] == r.divisions[k]) r.members[k] |= team_bit(t);
    });
  }
  return r;
}

int Rivals::wild_card_takers(unsigned s) const {
  int takers = 0;
  for (int k = 0; k < division_count; ++k) {
    // One member per division may be its winner, so three from one division and two from another
    // give 2 + 1 = 3 takers.
    takers += std::max(0, team_count(s & members[k]) - 1);
  }
  return takers;
}

bool Rivals::settled(Goal goal, bool reach, unsigned above, unsigned level, unsigned open) const {
  if (reach) {
    // X is out when a rival ends above it in every way that matters.
    if (goal == Goal::kFirstSeed) return (above & conference) != 0;
    if ((above & division) == 0) return false;
    if (goal == Goal::kDivisionTitle) return true;
    return wild_card_takers(above) >= wild_cards;
  }
  // X is in when too few rivals can end at or above it.
  const unsigned ahead = above | level | open;
  if (goal == Goal::kFirstSeed) return (ahead & conference) == 0;
  if ((ahead & division) == 0) return true;
  if (goal == Goal::kDivisionTitle) return false;
  // Open rivals count as ahead, so a wild card left over here is left however they end.
  return wild_card_takers(ahead) < wild_cards;
}

}  // namespace gridstat::clinching
