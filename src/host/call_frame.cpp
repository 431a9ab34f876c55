/*
 * Turns R arguments into C++ scalars, or passes vectors through uncopied after a type check; a
 * mismatch throws, which call_frame reports as an R error.
 */
#include "host/call_frame.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace gridstat::host {
namespace {

// An infinity has a zero fraction under modf, so only the range test rejects it; NaN fails the
// first comparison.
bool is_whole_int(double value) {
  double whole = 0.0;
  return std::modf(value, &whole) == 0.0 && value >= std::numeric_limits<int>::min() &&
         value <= std::numeric_limits<int>::max();
}

SEXP as_typed(SEXP x, int type) {
  if (TYPEOF(x) != type) throw cpp11::type_error(type, TYPEOF(x));
  return x;
}

}  // namespace

int as_int(SEXP x) {
  if (Rf_xlength(x) == 1) {
    if (Rf_isInteger(x)) return INTEGER_ELT(x, 0);
    if (Rf_isReal(x)) {
      const double value = REAL_ELT(x, 0);
      if (ISNA(value)) return NA_INTEGER;
      if (is_whole_int(value)) return static_cast<int>(value);
    }
    // A bare NA in R is logical, so it is accepted here, while TRUE and FALSE fall through to the
    // error.
    if (Rf_isLogical(x) && LOGICAL_ELT(x, 0) == NA_LOGICAL) return NA_INTEGER;
  }
  throw std::length_error("Expected single integer value");
}

bool as_bool(SEXP x) {
  // NA compares unequal to 1 and so reads as false.
  if (Rf_isLogical(x) && Rf_xlength(x) == 1) return LOGICAL_ELT(x, 0) == 1;
  throw std::length_error("Expected single logical value");
}

SEXP as_list(SEXP x) { return as_typed(x, VECSXP); }
SEXP as_integers(SEXP x) { return as_typed(x, INTSXP); }
SEXP as_doubles(SEXP x) { return as_typed(x, REALSXP); }
SEXP as_logicals(SEXP x) { return as_typed(x, LGLSXP); }

std::function<void()> interrupt_callback() {
  return [] { cpp11::safe[R_CheckUserInterrupt](); };
}

}  // namespace gridstat::host
