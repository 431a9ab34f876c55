#include "host/routines.h"

#include "host/host_columns.h"
#include "season/engine_error.h"

namespace gridstat::host {

// A factor of `levels` whose code for each value v is codes[v] (counted from
// 0): a table of many seasons turns its integer labels into words in one
// pass, without any intermediate column. Values that name no code, and NA,
// are NA.
SEXP coded_factor_cpp(SEXP values, SEXP codes, SEXP levels) {
  const auto from = read_integers(values);
  const auto table = read_integers(codes);
  if (TYPEOF(levels) != STRSXP) throw EngineError("Levels must be strings");
  const auto high = static_cast<int>(Rf_xlength(levels));
  for (int code : table) {
    if (code != NA_INTEGER && (code < 1 || code > high)) throw EngineError("Invalid factor code");
  }
  const OutputColumn<int> out = new_integers(from.size());
  const auto n_codes = static_cast<unsigned>(table.size());
  for (std::size_t i = 0; i < from.size(); ++i) {
    const auto v = static_cast<unsigned>(from[i]);  // NA and negatives fall out of range
    out.values[i] = v < n_codes ? table[v] : NA_INTEGER;
  }
  cpp11::safe[Rf_setAttrib](out.vector, R_LevelsSymbol, levels);
  cpp11::safe[Rf_setAttrib](out.vector, R_ClassSymbol, cpp11::safe[Rf_mkString]("factor"));
  return out.vector;
}

}  // namespace gridstat::host
