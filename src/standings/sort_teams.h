#pragma once

#include <span>

#include "season/team_set.h"

namespace gridstat {

// Stable insertion sort of a team set: equal teams keep their order. Sets
// hold at most 32 teams, so this beats a general sort and never allocates.
template <class Before>
void sort_teams(TeamSet& teams, Before before) {
  for (int i = 1; i < teams.size(); ++i) {
    const int team = teams[i];
    int j = i;
    for (; j > 0 && before(team, teams[j - 1]); --j) teams[j] = teams[j - 1];
    teams[j] = team;
  }
}

// Calls place(first, run) for every maximal run of consecutive teams of
// `sorted` that are equal to the run's first team; first is the 0-based
// position of the run and run a view of its teams in `sorted`.
template <class Equal, class Place>
void for_each_tie_group(const TeamSet& sorted, Equal equal, Place place) {
  for (int p = 0; p < sorted.size();) {
    int end = p + 1;
    while (end < sorted.size() && equal(sorted[p], sorted[end])) ++end;
    place(p, std::span<const int>(sorted.begin() + p, sorted.begin() + end));
    p = end;
  }
}

inline TeamSet team_set_of(std::span<const int> teams) {
  TeamSet set;
  for (int t : teams) set.add(t);
  return set;
}

}  // namespace gridstat
