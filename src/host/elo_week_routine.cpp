#include "host/routines.h"

#include <vector>

#include "host/host_columns.h"
#include "host/r_random.h"
#include "rating/elo_week.h"

namespace gridstat::host {
namespace {

// R numbers teams from 1; the engine from 0, with -1 for a missing team.
std::vector<int> zero_based_teams(SEXP x) {
  const auto ids = read_integers(x);
  std::vector<int> out(ids.size());
  for (std::size_t i = 0; i < ids.size(); ++i) out[i] = ids[i] == NA_INTEGER ? -1 : ids[i] - 1;
  return out;
}

}  // namespace

SEXP elo_week_cpp(SEXP season, SEXP away, SEXP home, SEXP home_adjust, SEXP home_field,
                  SEXP amplify, SEXP result, SEXP team_season, SEXP team, SEXP elo) {
  const std::vector<int> away_ids = zero_based_teams(away);
  const std::vector<int> home_ids = zero_based_teams(home);
  const std::vector<int> team_ids = zero_based_teams(team);
  EloGames games;
  games.season = read_integers(season);
  games.away = away_ids;
  games.home = home_ids;
  games.home_adjust = read_doubles(home_adjust);
  games.home_field = read_logicals(home_field);
  games.amplify = read_logicals(amplify);
  games.result = read_integers(result);
  EloTeams teams;
  teams.season = read_integers(team_season);
  teams.team = team_ids;
  teams.elo = read_doubles(elo);

  const std::size_t n = games.season.size();
  if (games.away.size() != n || games.home.size() != n || games.home_adjust.size() != n ||
      games.home_field.size() != n || games.amplify.size() != n || games.result.size() != n ||
      teams.team.size() != teams.season.size() || teams.elo.size() != teams.season.size()) {
    throw EngineError("Inputs must have the same length");
  }

  // R's generator state is saved back as soon as the engine returns or fails.
  const EloWeek week = [&] {
    RRandom random;
    return simulate_elo_week(games, teams, random);
  }();
  return result_list({{"result", write_integers(week.result)},
                      {"elo", write_doubles(week.elo)},
                      {"away_elo", write_missing_doubles(week.away_elo)},
                      {"home_elo", write_missing_doubles(week.home_elo)}});
}

}  // namespace gridstat::host
