#include "host/routines.h"

#include <memory>
#include <span>

#include "host/elo_model_reader.h"
#include "host/host_columns.h"
#include "host/r_random.h"
#include "rating/elo_week.h"

namespace gridstat::host {
namespace {

// R numbers teams from 1; the engine from 0, with -1 for a missing team.
// Every id is written, so the storage is not zeroed first.
class ZeroBasedTeams {
 public:
  explicit ZeroBasedTeams(SEXP x) {
    const auto ids = read_integers(x);
    size_ = ids.size();
    ids_ = std::make_unique_for_overwrite<int[]>(size_);
    for (std::size_t i = 0; i < size_; ++i) ids_[i] = ids[i] == NA_INTEGER ? -1 : ids[i] - 1;
  }
  std::span<const int> ids() const { return {ids_.get(), size_}; }

 private:
  std::unique_ptr<int[]> ids_;
  std::size_t size_ = 0;
};

SEXP play_week(SEXP season, SEXP away, SEXP home, SEXP home_adjust, SEXP home_field, SEXP amplify,
               SEXP result, SEXP team_season, SEXP team, SEXP elo, const EloModel& model) {
  const ZeroBasedTeams away_ids(away);
  const ZeroBasedTeams home_ids(home);
  const ZeroBasedTeams team_ids(team);
  EloGames games;
  games.season = read_integers(season);
  games.away = away_ids.ids();
  games.home = home_ids.ids();
  games.home_adjust = read_doubles(home_adjust);
  games.home_field = read_logicals(home_field);
  games.amplify = read_logicals(amplify);
  games.result = read_integers(result);
  EloTeams teams;
  teams.season = read_integers(team_season);
  teams.team = team_ids.ids();
  teams.elo = read_doubles(elo);

  const std::size_t n = games.season.size();
  if (games.away.size() != n || games.home.size() != n || games.home_adjust.size() != n ||
      games.home_field.size() != n || games.amplify.size() != n || games.result.size() != n ||
      teams.team.size() != teams.season.size() || teams.elo.size() != teams.season.size()) {
    throw EngineError("Inputs must have the same length");
  }

  // The engine writes the week straight into the R vectors of the answer,
  // a missing rating as R's NA.
  const auto result_column = new_integers(n);
  const auto elo_column = new_doubles(teams.elo.size());
  const auto away_column = new_doubles(n);
  const auto home_column = new_doubles(n);
  {
    // R's generator state is saved back as soon as the engine returns or fails.
    RRandom random;
    simulate_elo_week(
        games, teams, model, random,
        {result_column.values, elo_column.values, away_column.values, home_column.values, NA_REAL});
  }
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
  return play_week(season, away, home, home_adjust, home_field, amplify, result, team_season, team,
                   elo, read_elo_model(model));
}

}  // namespace gridstat::host
