#pragma once

#include <initializer_list>
#include <vector>

#include "season/season_data.h"
#include "support/league_fixture.h"

namespace gridstat::testing {

// Game lines for fixtures: a regular-season game with its home margin, one
// with real scores, and a playoff game of a given round.
inline Game game(int away, int home, double result) { return {away, home, 0, result, 0.0, 0.0}; }
inline Game scored(int away, int home, double away_score, double home_score) {
  return {away, home, 0, home_score - away_score, away_score, home_score};
}
inline Game playoff(int away, int home, int type, double result) {
  return {away, home, type, result, 0.0, 0.0};
}

// A season built from a few lines of games on the standard league.
inline SeasonData season_of(const std::vector<Game>& games, bool use_scores = false,
                            bool regular_season_done = true) {
  SeasonData season;
  season.build(games, standard_league(), use_scores, regular_season_done);
  return season;
}

}  // namespace gridstat::testing
