#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <vector>

#include "host/clinching_tables.h"
#include "host/host_columns.h"
#include "host/routines.h"
#include "season/games_input.h"

namespace gridstat::host {
namespace {

// Whether a table has a column of this name.
bool has_column(SEXP frame, const char* name) {
  SEXP names = Rf_getAttrib(frame, R_NamesSymbol);
  const R_xlen_t n = Rf_xlength(names);
  for (R_xlen_t i = 0; i < n; ++i) {
    if (std::strcmp(CHAR(STRING_ELT(names, i)), name) == 0) return true;
  }
  return false;
}

SEXP column(SEXP frame, const char* name) {
  return has_column(frame, name) ? list_element(frame, name) : R_NilValue;
}

// The seasons of both tables when they are numbered as the engine numbers
// them: no season column at all (one season), or plain whole numbers that
// run 1..n without a gap, in a column of one name in every table that
// holds games of several seasons. Anything else is read in R.
struct QuickSeasons {
  const char* name = "sim";
  int n = 1;
  std::vector<cpp11::sexp> sims;  // per table: its season column, or R's NULL
};

std::optional<QuickSeasons> quick_seasons(std::initializer_list<SEXP> tables) {
  QuickSeasons seasons;
  const char* given = nullptr;
  int high = 0;
  // Numbers 1..n name n seasons only when some row names each of them.
  R_xlen_t bound = 0;
  for (SEXP table : tables) {
    for (const char* name : {"sim", "season"}) bound += Rf_xlength(column(table, name));
  }
  std::vector<char> present(static_cast<std::size_t>(bound) + 1, 0);
  for (SEXP table : tables) {
    const bool sim = has_column(table, "sim");
    const bool season = has_column(table, "season");
    if (sim && season) return std::nullopt;
    seasons.sims.emplace_back(R_NilValue);
    if (!sim && !season) continue;
    const char* name = sim ? "sim" : "season";
    if (given != nullptr && std::strcmp(given, name) != 0) return std::nullopt;
    given = name;
    SEXP values = list_element(table, name);
    if (TYPEOF(values) != INTSXP || OBJECT(values) ||
        !Rf_isNull(Rf_getAttrib(values, R_DimSymbol))) {
      return std::nullopt;
    }
    const int* v = INTEGER(values);
    const R_xlen_t n = Rf_xlength(values);
    for (R_xlen_t i = 0; i < n; ++i) {
      if (v[i] < 1 || v[i] > bound) return std::nullopt;  // NA is below 1
      high = std::max(high, v[i]);
      present[v[i]] = 1;
    }
    seasons.sims.back() = cpp11::sexp(values);
  }
  if (given == nullptr) return seasons;
  for (int s = 1; s <= high; ++s) {
    if (present[s] == 0) return std::nullopt;
  }
  seasons.name = given;
  seasons.n = high;
  return seasons;
}

cpp11::sexp repeated_integer(int value, std::size_t n) {
  const OutputColumn<int> out = new_integers(n);
  for (int& v : out.values) v = value;
  return out.vector;
}

cpp11::sexp flag_value(bool value) { return cpp11::sexp(cpp11::safe[Rf_ScalarLogical](value)); }

// The season list of a games table as the R layer reads it, or R's NULL
// when something is amiss or of a kind read in R. Remaining games carry no
// result, and regular-season games only.
cpp11::sexp quick_games(SEXP table, SEXP sim, SEXP layout, int n_seasons, bool played) {
  if (!has_column(table, "away") || !has_column(table, "home")) return R_NilValue;
  const bool scored = played && has_column(table, "away_score") && has_column(table, "home_score");
  if (played && !scored && !has_column(table, "result")) return R_NilValue;
  SEXP type = column(table, "type");
  const cpp11::sexp read = game_columns_cpp(
      column(table, "away"), column(table, "home"), type, list_element(layout, "team"),
      played && !scored ? column(table, "result") : R_NilValue,
      scored ? column(table, "away_score") : R_NilValue,
      scored ? column(table, "home_score") : R_NilValue);
  if (Rf_isNull(read)) return R_NilValue;
  const auto n = static_cast<std::size_t>(Rf_xlength(list_element(read, "away")));
  cpp11::sexp types = list_element(read, "type");
  if (Rf_isNull(types)) {
    types = repeated_integer(0, n);
  } else if (!played) {
    for (int t : read_integers(types)) {
      if (t != kRegularSeason) return R_NilValue;
    }
  }
  cpp11::sexp result = list_element(read, "result");
  if (!played) {
    const OutputColumn<double> margins = new_doubles(n);
    std::fill(margins.values.begin(), margins.values.end(), 0.0);
    result = margins.vector;
  }
  const cpp11::sexp empty = new_vector(REALSXP, 0);
  const cpp11::sexp away_score = scored ? cpp11::sexp(list_element(read, "away_score")) : empty;
  const cpp11::sexp home_score = scored ? cpp11::sexp(list_element(read, "home_score")) : empty;
  return result_list({{"sim", Rf_isNull(sim) ? repeated_integer(1, n) : cpp11::sexp(sim)},
                      {"type", types},
                      {"away", list_element(read, "away")},
                      {"home", list_element(read, "home")},
                      {"result", result},
                      {"away_score", away_score},
                      {"home_score", home_score},
                      {"has_scores", flag_value(scored)},
                      {"n_sims", cpp11::sexp(cpp11::safe[Rf_ScalarInteger](n_seasons))},
                      {"team_division", list_element(layout, "team_division")},
                      {"team_conference", list_element(layout, "team_conference")}});
}

// Seeds once or once per season, whole numbers from 5 to 16; R's NULL
// otherwise, for R to name the mistake.
cpp11::sexp quick_seeds(SEXP seeds, int n_seasons) {
  const R_xlen_t given = Rf_xlength(seeds);
  if (OBJECT(seeds) || (TYPEOF(seeds) != INTSXP && TYPEOF(seeds) != REALSXP) ||
      (given != 1 && given != n_seasons)) {
    return R_NilValue;
  }
  const OutputColumn<int> out = new_integers(static_cast<std::size_t>(n_seasons));
  for (int s = 0; s < n_seasons; ++s) {
    const double value =
        TYPEOF(seeds) == INTSXP
            ? (INTEGER(seeds)[s % given] == NA_INTEGER ? NAN : INTEGER(seeds)[s % given])
            : REAL(seeds)[s % given];
    if (!(value >= 5 && value <= 16 && std::trunc(value) == value)) return R_NilValue;
    out.values[s] = static_cast<int>(value);
  }
  return out.vector;
}

}  // namespace

SEXP clinching_quick_cpp(SEXP played, SEXP remaining, SEXP layout, SEXP seeds, SEXP goals,
                         bool scenarios, bool search, bool self_check, int group_checks,
                         SEXP words) {
  if (!Rf_inherits(played, "data.frame") || !Rf_inherits(remaining, "data.frame")) {
    return R_NilValue;
  }
  const auto seasons = quick_seasons({played, remaining});
  if (!seasons) return R_NilValue;
  const cpp11::sexp games = quick_games(played, seasons->sims[0], layout, seasons->n, true);
  if (Rf_isNull(games)) return R_NilValue;
  const cpp11::sexp open = quick_games(remaining, seasons->sims[1], layout, seasons->n, false);
  if (Rf_isNull(open)) return R_NilValue;
  // A table without the season column belongs to the only season; without
  // any game the call has none, which R reads.
  const auto rows = [](SEXP list) { return Rf_xlength(list_element(list, "away")); };
  if (rows(games) + rows(open) == 0) return R_NilValue;
  if (seasons->n > 1 && ((Rf_isNull(seasons->sims[0]) && rows(games) > 0) ||
                         (Rf_isNull(seasons->sims[1]) && rows(open) > 0))) {
    return R_NilValue;
  }
  const cpp11::sexp seed_values = quick_seeds(seeds, seasons->n);
  if (Rf_isNull(seed_values)) return R_NilValue;
  const cpp11::sexp answer = clinching_status_cpp(games, open, seed_values, goals, scenarios,
                                                  search, self_check, group_checks);
  const OutputColumn<int> keys = new_integers(static_cast<std::size_t>(seasons->n));
  for (int s = 0; s < seasons->n; ++s) keys.values[s] = s + 1;
  const cpp11::sexp key_name(cpp11::safe[Rf_mkString](seasons->name));
  const ClinchingParts parts{
      keys.vector, key_name, open, list_element(remaining, "away"), list_element(remaining, "home"),
      R_NilValue,  layout,   words};
  return clinching_tables(answer, parts);
}

SEXP clinching_tables_cpp(SEXP answer, SEXP parts) {
  return clinching_tables(answer, read_clinching_parts(parts));
}

}  // namespace gridstat::host
