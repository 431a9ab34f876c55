#pragma once

#include <vector>

#include "season/games_input.h"

namespace gridstat::testing {

// Owns game columns and hands them to the engine as a GamesInput view.
struct GameRows {
  std::vector<int> sim, type, away, home;
  std::vector<double> result, away_score, home_score;
  bool has_scores = false;
  int n_sims = 1;

  GameRows& add(int s, int away_team, int home_team, double margin, int game_type = 0) {
    sim.push_back(s);
    type.push_back(game_type);
    away.push_back(away_team);
    home.push_back(home_team);
    result.push_back(margin);
    away_score.push_back(0.0);
    home_score.push_back(margin);
    return *this;
  }

  GamesInput input() const {
    return {sim, type, away, home, result, away_score, home_score, has_scores, n_sims};
  }
};

}  // namespace gridstat::testing
