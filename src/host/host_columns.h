#pragma once

#include "host/r_api.h"

#include <initializer_list>
#include <span>
#include <utility>

#include "season/games_input.h"
#include "season/league.h"

namespace gridstat::host {

// Typed column readers: views of an R vector's own storage, valid while the
// vector stays protected (for the duration of one .Call). No reader coerces;
// another type, R's NULL included, fails with the reader's message.
std::span<const int> read_integers(SEXP x);
std::span<const double> read_doubles(SEXP x);
std::span<const int> read_logicals(SEXP x);

// The first element of list whose name is `name` (ASCII), or R's NULL.
SEXP list_element(SEXP list, const char* name);

// The games columns and the league layout of a season list. Routines read the
// games first and the league second, which fixes the message of a list that is
// malformed in both.
GamesInput read_games(SEXP season_list);
League read_league(SEXP season_list);

// Every result vector is allocated by new_vector, of R type `type` (INTSXP
// or REALSXP) with its elements left for the caller to write; the writers
// below build on it.
cpp11::sexp new_vector(SEXPTYPE type, std::size_t n);

// An engine int as R's integer: kMissing is NA.
inline int r_integer(int value) { return value == kMissing ? NA_INTEGER : value; }

// A result column that an engine entry fills in place: allocated at its
// final length before the call, written through `values`, and handed to
// result_list afterwards, so a large answer is never copied.
template <class T>
struct OutputColumn {
  cpp11::sexp vector;
  std::span<T> values;
};
OutputColumn<int> new_integers(std::size_t n);
OutputColumn<double> new_doubles(std::size_t n);

// Copies of engine columns. write_missing_integers turns kMissing into NA;
// the plain writer copies every value.
cpp11::sexp write_missing_integers(std::span<const int> values);
cpp11::sexp write_integers(std::span<const int> values);

using NamedColumn = std::pair<const char*, cpp11::sexp>;

// A plain R list of named columns in the given order.
cpp11::sexp result_list(std::span<const NamedColumn> columns);
cpp11::sexp result_list(std::initializer_list<NamedColumn> columns);

}  // namespace gridstat::host
