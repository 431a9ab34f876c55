#pragma once

#include <span>
#include <vector>

#include "clinching/answer.h"
#include "clinching/check.h"
#include "clinching/rivals.h"
#include "clinching/season.h"
#include "flow/max_flow.h"
#include "season/games_input.h"
#include "season/league.h"

namespace gridstat::clinching {

// Record bounds over a branch of the coming week (some of its games decided,
// the others free) and the later games: whether every outcome of the free
// games leaves a completion of the later games in which the team ends
// strictly above (below) every rival it must pass (be passed by), so that
// no outcome of the branch eliminates it from (clinches) the goal, whatever
// the tie-breaks.
//
// Every outcome at once: the team's free games go against it, and each other
// free game counts, for the rivals it must stay above, as a win for both
// sides (for those it needs above it, as a loss for both); records only move
// the other way in each real outcome, so the later games' flow that fits the
// bound fits each of them.
//
// Rivals that the tie-breaks rank on the needed side of the team whenever
// they end level with it, over every completion of the branch, may end
// level.
class WeekBounds {
 public:
  // The spans and the league must outlive the bounds.
  WeekBounds(std::span<const Game> played, std::span<const Game> week, std::span<const Game> later,
             const League& league, int seeds)
      : played_(played), week_(week), later_(later), league_(league), seeds_(seeds) {}

  // Reach: no outcome of the branch eliminates the team; miss: none clinches.
  bool holds(int team, Goal goal, bool reach, const Completion& decided);

 private:
  // games_ and open_ for the branch, the team's free games against the bound.
  void fix(int team, bool reach, const Completion& decided);
  Check relaxed(int team, bool reach, const Completion& decided);
  unsigned strict_rivals(int team, Goal goal, bool reach, const Rivals& rivals);

  std::span<const Game> played_;
  std::span<const Game> week_;
  std::span<const Game> later_;
  const League& league_;
  int seeds_;
  std::vector<Game> games_;  // played, then the week's games the branch fixes
  std::vector<Game> open_;   // the later games, then the week's other free games
  Season season_;            // games_ played, the later games open
  Season open_season_;       // games_ played, open_ open
  MaxFlow flow_;
};

}  // namespace gridstat::clinching
