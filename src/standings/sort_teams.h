#pragma once

#include "season/team_set.h"

namespace gridstat {

// Stable insertion sort of a team set: equal teams keep their order. Sets hold
// at most 32 teams, and the rankings sort once per season, so this beats a
// general sort and never allocates.
template <class Before>
void sort_teams(TeamSet& teams, Before before) {
  for (int i = 1; i < teams.size(); ++i) {
    const int team = teams[i];
    int j = i;
    for (; j > 0 && before(team, teams[j - 1]); --j) teams[j] = teams[j - 1];
    teams[j] = team;
  }
}

// Calls place(first, group) for every maximal run of consecutive teams of
// `sorted` that are equal to the run's first team; first is the 0-based
// position of the run.
template <class Equal, class Place>
void for_each_tie_group(const TeamSet& sorted, Equal equal, Place place) {
  for (int p = 0; p < sorted.size();) {
    TeamSet group;
    group.add(sorted[p]);
    int end = p + 1;
    for (; end < sorted.size() && equal(sorted[p], sorted[end]); ++end) group.add(sorted[end]);
    place(p, group);
    p = end;
  }
}

}  // namespace gridstat
