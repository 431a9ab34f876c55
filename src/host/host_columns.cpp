#include "host/host_columns.h"

#include <cstring>

#include "host/call_frame.h"

namespace gridstat::host {
namespace {

template <class T>
std::span<const T> view(SEXP x, const T* data) {
  return std::span<const T>(data, static_cast<std::size_t>(Rf_xlength(x)));
}

}  // namespace

std::span<const int> read_integers(SEXP x) {
  if (TYPEOF(x) != INTSXP) throw EngineError("Expected an integer vector");
  return view<int>(x, INTEGER(x));
}

std::span<const double> read_doubles(SEXP x) {
  if (TYPEOF(x) != REALSXP) throw EngineError("Expected a double vector");
  return view<double>(x, REAL(x));
}

std::span<const int> read_logicals(SEXP x) {
  if (TYPEOF(x) != LGLSXP) throw EngineError("Expected a logical vector");
  return view<int>(x, LOGICAL(x));
}

// The names looked up are ASCII, and in every encoding R reads a name is
// those bytes only when it is that text: the bytes are compared as they
// are, without translating every name first.
SEXP list_element(SEXP list, const char* name) {
  SEXP names = Rf_getAttrib(list, R_NamesSymbol);
  if (TYPEOF(names) != STRSXP) return R_NilValue;
  const R_xlen_t n = Rf_xlength(names);
  for (R_xlen_t i = 0; i < n; ++i) {
    if (std::strcmp(CHAR(STRING_ELT(names, i)), name) == 0) return VECTOR_ELT(list, i);
  }
  return R_NilValue;
}

GamesInput read_games(SEXP season_list) {
  GamesInput games;
  games.sim = read_integers(list_element(season_list, "sim"));
  games.type = read_integers(list_element(season_list, "type"));
  games.away = read_integers(list_element(season_list, "away"));
  games.home = read_integers(list_element(season_list, "home"));
  games.has_scores = as_bool(list_element(season_list, "has_scores"));
  // With scores the margins may be left to the engine, and whole-number
  // scores are read as they are.
  const SEXP result = list_element(season_list, "result");
  if (!games.has_scores || !Rf_isNull(result)) games.result = read_doubles(result);
  const SEXP away_score = list_element(season_list, "away_score");
  const SEXP home_score = list_element(season_list, "home_score");
  if (games.has_scores && TYPEOF(away_score) == INTSXP) {
    games.away_points = read_integers(away_score);
    games.home_points = read_integers(home_score);
  } else {
    games.away_score = read_doubles(away_score);
    games.home_score = read_doubles(home_score);
  }
  games.n_sims = as_int(list_element(season_list, "n_sims"));
  return games;
}

League read_league(SEXP season_list) {
  const auto division = read_integers(list_element(season_list, "team_division"));
  const auto conference = read_integers(list_element(season_list, "team_conference"));
  if (division.size() != kTeams || conference.size() != kTeams) {
    throw EngineError("The league needs 32 teams");
  }
  League league;
  for (int t = 0; t < kTeams; ++t) {
    league.team_division[t] = division[t];
    league.team_conference[t] = conference[t];
  }
  return league;
}

cpp11::sexp new_vector(SEXPTYPE type, std::size_t n) {
  return cpp11::sexp(cpp11::safe[Rf_allocVector](type, static_cast<R_xlen_t>(n)));
}

OutputColumn<int> new_integers(std::size_t n) {
  cpp11::sexp out = new_vector(INTSXP, n);
  return {out, std::span<int>(INTEGER(out), n)};
}

OutputColumn<double> new_doubles(std::size_t n) {
  cpp11::sexp out = new_vector(REALSXP, n);
  return {out, std::span<double>(REAL(out), n)};
}

cpp11::sexp write_missing_integers(std::span<const int> values) {
  const OutputColumn<int> out = new_integers(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) out.values[i] = r_integer(values[i]);
  return out.vector;
}

cpp11::sexp write_integers(std::span<const int> values) {
  const OutputColumn<int> out = new_integers(values.size());
  if (!values.empty()) std::memcpy(out.values.data(), values.data(), values.size_bytes());
  return out.vector;
}

// One guarded stretch of R calls for the whole list: a call that returns
// many small lists would otherwise pay the guard for every name. Nothing in
// the stretch needs a destructor should R's error leave it.
cpp11::sexp result_list(std::span<const NamedColumn> columns) {
  return cpp11::sexp(cpp11::unwind_protect([&] {
    const auto n = static_cast<R_xlen_t>(columns.size());
    SEXP list = PROTECT(Rf_allocVector(VECSXP, n));
    SEXP names = PROTECT(Rf_allocVector(STRSXP, n));
    for (R_xlen_t i = 0; i < n; ++i) {
      const NamedColumn& column = columns[static_cast<std::size_t>(i)];
      SET_VECTOR_ELT(list, i, column.second);
      SET_STRING_ELT(names, i, Rf_mkCharCE(column.first, CE_UTF8));
    }
    Rf_setAttrib(list, R_NamesSymbol, names);
    UNPROTECT(2);
    return list;
  }));
}

cpp11::sexp result_list(std::initializer_list<NamedColumn> columns) {
  return result_list(std::span<const NamedColumn>(columns.begin(), columns.size()));
}

}  // namespace gridstat::host
