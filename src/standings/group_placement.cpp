/*
 * Writes ranks and labels into a RankResult for groups of teams, in a given order, by coin toss or
 * pick by pick, and tests whether a group shares a division or conference.
 */
#include "standings/group_placement.h"

namespace gridstat {
namespace {

template <std::size_t N>
bool all_same(const TeamSet& group, const std::array<int, N>& key) {
  for (int t : group) {
    if (key[t] != key[group[0]]) return false;
  }
  return true;
}

}  // namespace

void place_in_order(const TeamSet& teams, int first, int label, RankResult& result) {
  for (int i = 0; i < teams.size(); ++i) {
    result.rank[teams[i]] = first + i;
    result.label[teams[i]] = label;
  }
}

void place_in_random_order(TeamSet group, int first, RandomSource& random, RankResult& result) {
  shuffle_teams(group, random);
  place_in_order(group, first, kCoinTossLabel, result);
}

bool place_pick(const Pick& pick, TeamSet& group, int& place, RankResult& result) {
  result.rank[pick.team] = place++;
  result.label[pick.team] = pick.label;
  group.erase(pick.team);
  if (group.size() > 1) return false;
  // `place` is not moved past the last team: a group of three from place 5 first fills 5, then on
  // the second pick 6 and 7, and leaves `place` at 7.
  result.rank[group[0]] = place;
  return true;
}

bool one_division(const TeamSet& group, const League& league) {
  return all_same(group, league.team_division);
}

bool one_conference(const TeamSet& group, const League& league) {
  return all_same(group, league.team_conference);
}

}  // namespace gridstat
