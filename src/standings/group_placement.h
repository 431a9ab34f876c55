#pragma once

#include <array>
#include <span>

#include "season/league.h"
#include "season/random_source.h"
#include "season/team_set.h"
#include "standings/pick_first.h"
#include "standings/rank_result.h"
#include "standings/sort_teams.h"

namespace gridstat {

// Gives the teams places first, first + 1, ... in their order, all with one
// label.
void place_in_order(const TeamSet& teams, int first, int label, RankResult& result);

// With tie-breaking off (depth 0) a tie group takes its places in random
// order, every place labelled as a coin toss.
void place_in_random_order(TeamSet group, int first, RandomSource& random, RankResult& result);

// Places one run of teams with equal records from place `first` on: a team
// alone keeps no label, a tie at depth 0 goes in random order, and any other
// tie goes to break_tie(group, first).
template <class BreakTie>
void place_run(std::span<const int> run, int first, int depth, RandomSource& random,
               RankResult& result, BreakTie&& break_tie) {
  if (run.size() == 1) {
    result.rank[run[0]] = first;
  } else if (depth < 1) {
    place_in_random_order(team_set_of(run), first, random, result);
  } else {
    break_tie(team_set_of(run), first);
  }
}

// Gives the picked team the next place and takes it out of its group; when
// one team is left it takes the place after, with no label. Returns whether
// the whole group is placed.
bool place_pick(const Pick& pick, TeamSet& group, int& place, RankResult& result);

// True when all teams of the group share one division (or one conference).
bool one_division(const TeamSet& group, const League& league);
bool one_conference(const TeamSet& group, const League& league);

}  // namespace gridstat
