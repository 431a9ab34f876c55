#pragma once

#include <span>

#include "season/games_input.h"
#include "season/season_data.h"

namespace gridstat {

// Team X's final half-wins under one assumption on its own open games (it
// wins all of them or loses all of them), with the range of half-wins every
// team can still end with; X's range is its one final value.
struct Assumption {
  // Where a team's final half-wins meet X's percentage: the team is level
  // with X at exactly `value` half-wins when `exact`, below at fewer, above
  // at more.
  struct Threshold {
    int value = 0;
    bool exact = false;
  };

  int team = 0;
  bool wins_out = false;
  TeamArray<int> low{};          // fewest half-wins each team can end with
  TeamArray<int> high{};         // most half-wins each team can end with
  TeamArray<int> total_games{};  // the denominator of every final percentage
  int target = 0;                // X's final half-wins

  // The assumption for X in the season of `data`'s played games and the
  // `remaining` ones. X must have at least one game.
  static Assumption of(const SeasonData& data, std::span<const Game> remaining, int team,
                       bool wins_out);

  Threshold threshold(int t) const;
};

}  // namespace gridstat
