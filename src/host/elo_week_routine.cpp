/*
 * Simulates one week of games from team ratings and hands R the results and ratings. Both entries
 * end in play_week, one with a default-constructed model, the other with weights read from R.
 * There the columns are read as views, their lengths are compared, and the answer's vectors are
 * allocated before the engine fills them while drawing from R's random generator.
 */
#include "host/routines.h"

#include "host/elo_model_reader.h"
#include "host/host_columns.h"
#include "host/r_random.h"
#include "rating/elo_week.h"

namespace gridstat::host {
namespace {

SEXP play_week(SEXP season, SEXP away, SEXP home, SEXP home_adjust, SEXP home_field, SEXP amplify,
               SEXP result, SEXP team_season, SEXP team, SEXP elo, const EloModel& model) {
  // Team ids cross 0-based, as everywhere; R's NA is negative, so the engine
  // finds no rating for it.
  EloGames games;
  games.season = read_integers(season);
  games.away = read_integers(away);
  games.home = read_integers(home);
  games.home_adjust = read_doubles(home_adjust);
  games.home_field = read_logicals(home_field);
  games.amplify = read_logicals(amplify);
  games.result = read_integers(result);
  EloTeams teams;
  teams.season = read_integers(team_season);
  teams.team = read_integers(team);
  teams.elo = read_doubles(elo);

  // Games and team ratings are two tables with lengths of their own: game columns must match
  // `season`, team columns `team_season`. With 16 games and 32 ratings, n is 16 and the team
  // columns are compared with 32.
  const std::size_t n = games.season.size();
  if (games.away.size() != n || games.home.size() != n || games.home_adjust.size() != n ||
      games.home_field.size() != n || games.amplify.size() != n || games.result.size() != n ||
      teams.team.size() != teams.season.size() || teams.elo.size() != teams.season.size()) {
    throw EngineError("Inputs must have the same length");
  }

  // The engine writes the week straight into the R vectors of the answer,
  // a missing rating as R's NA.
  const auto result_column = new_integers(n);
  // One value per row of the ratings, not per game, so its length differs from that of the other
  // three columns.
  const auto elo_column = new_doubles(teams.elo.size());
  const auto away_column = new_doubles(n);
  const auto home_column = new_doubles(n);
  with_r_random([&](RandomSource& random) {
    simulate_elo_week(
        games, teams, model, random,
        {result_column.values, elo_column.values, away_column.values, home_column.values, NA_REAL});
  });
  return result_list({{"result", result_column.vector},
                      {"elo", elo_column.vector},
                      {"away_elo", away_column.vector},
                      {"home_elo", home_column.vector}});
}

}  // namespace

SEXP elo_week_cpp(SEXP season, SEXP away, SEXP home, SEXP home_adjust, SEXP home_field,
                  SEXP amplify, SEXP result, SEXP team_season, SEXP team, SEXP elo) {
  return play_week(season, away, home, home_adjust, home_field, amplify, result, team_season, team,
                   elo, EloModel{});
}

SEXP elo_week_model_cpp(SEXP season, SEXP away, SEXP home, SEXP home_adjust, SEXP home_field,
                        SEXP amplify, SEXP result, SEXP team_season, SEXP team, SEXP elo,
                        SEXP model) {
  // The weights are read before play_week starts, so a wrong number of them is reported ahead of
  // any mismatch in the columns.
  return play_week(season, away, home, home_adjust, home_field, amplify, result, team_season, team,
                   elo, read_elo_model(model));
}

}  // namespace gridstat::host
