#pragma once

#include <initializer_list>
#include <vector>

#include "season/season_data.h"
#include "season/team_set.h"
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

// Sets a team's overall record directly, for rankings whose fixtures only
// need records (the head-to-head tables stay as they are).
inline void set_record(SeasonData& season, int team, int wins, int losses, int ties = 0) {
  season.games[team] = wins + losses + ties;
  season.half_wins[team] = 2 * wins + ties;
  season.wins[team] = wins;
  season.losses[team] = losses;
  season.ties[team] = ties;
}

inline TeamSet team_set(std::initializer_list<int> teams) {
  TeamSet set;
  for (int t : teams) set.add(t);
  return set;
}

inline std::vector<int> teams_of(const TeamSet& set) { return {set.begin(), set.end()}; }

// The mask of a few teams, as the clinching analysis and the tie proofs take
// team sets.
constexpr unsigned teams(std::initializer_list<int> ids) {
  unsigned mask = 0;
  for (int t : ids) mask |= 1u << t;
  return mask;
}

}  // namespace gridstat::testing
