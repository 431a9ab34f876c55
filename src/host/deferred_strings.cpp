#include "host/deferred_strings.h"

#include <R_ext/Altrep.h>

#include <initializer_list>

#include "host/call_frame.h"

namespace gridstat::host {
namespace {

// The state of a column not yet written (data1) ends with its length; once
// written the plain vector is data2 and the state is dropped. Serialising
// writes the plain vector: the classes keep no state of their own to send.
R_xlen_t state_length(SEXP state) {
  return static_cast<R_xlen_t>(REAL(VECTOR_ELT(state, Rf_xlength(state) - 1))[0]);
}

SEXP new_state(std::initializer_list<SEXP> parts, R_xlen_t n) {
  SEXP state = PROTECT(Rf_allocVector(VECSXP, static_cast<R_xlen_t>(parts.size()) + 1));
  R_xlen_t at = 0;
  for (SEXP part : parts) SET_VECTOR_ELT(state, at++, part);
  SET_VECTOR_ELT(state, at, Rf_ScalarReal(static_cast<double>(n)));
  UNPROTECT(1);
  return state;
}

// Rows from their groups' strings. Plain R calls only: an R error here
// leaves no C++ object behind.
SEXP write_rows(SEXP state) {
  SEXP source = VECTOR_ELT(state, 0);
  SEXP codes = VECTOR_ELT(state, 1);
  SEXP offsets = VECTOR_ELT(state, 2);
  const int low = INTEGER(VECTOR_ELT(state, 3))[0];
  const R_xlen_t n = state_length(state);
  SEXP rows = PROTECT(Rf_allocVector(STRSXP, n));
  const R_xlen_t groups = offsets == R_NilValue ? n : Rf_xlength(offsets) - 1;
  for (R_xlen_t s = 0; s < groups; ++s) {
    SEXP value = STRING_ELT(source, codes == R_NilValue ? s : INTEGER(codes)[s] - low);
    const R_xlen_t first = offsets == R_NilValue ? s : INTEGER(offsets)[s];
    const R_xlen_t end = offsets == R_NilValue ? s + 1 : INTEGER(offsets)[s + 1];
    for (R_xlen_t row = first; row < end; ++row) SET_STRING_ELT(rows, row, value);
  }
  UNPROTECT(1);
  return rows;
}

SEXP write_strings(SEXP state) {
  // Function pointers pass through void (*)(), which converts to any of them.
  auto* write = reinterpret_cast<StringWriter>(
      reinterpret_cast<void (*)()>(R_ExternalPtrAddrFn(VECTOR_ELT(state, 0))));
  SEXP inputs = VECTOR_ELT(state, 1);
  return call_frame([&] { return write(inputs); });
}

// The methods of a class whose plain vector `Write` makes from the state.
template <SEXP (*Write)(SEXP)>
struct Deferred {
  static SEXP plain(SEXP x) {
    SEXP written = R_altrep_data2(x);
    if (written != R_NilValue) return written;
    written = PROTECT(Write(R_altrep_data1(x)));
    R_set_altrep_data2(x, written);
    R_set_altrep_data1(x, R_NilValue);
    UNPROTECT(1);
    return written;
  }
  static R_xlen_t length(SEXP x) {
    SEXP written = R_altrep_data2(x);
    return written != R_NilValue ? Rf_xlength(written) : state_length(R_altrep_data1(x));
  }
  static void* dataptr(SEXP x, Rboolean) { return DATAPTR(plain(x)); }
  static const void* dataptr_or_null(SEXP x) {
    SEXP written = R_altrep_data2(x);
    return written != R_NilValue ? DATAPTR_RO(written) : nullptr;
  }
  static SEXP elt(SEXP x, R_xlen_t i) { return STRING_ELT(plain(x), i); }
  static void set_elt(SEXP x, R_xlen_t i, SEXP value) { SET_STRING_ELT(plain(x), i, value); }

  static R_altrep_class_t make(const char* name, DllInfo* dll) {
    R_altrep_class_t cls = R_make_altstring_class(name, "gridstat", dll);
    R_set_altrep_Length_method(cls, length);
    R_set_altvec_Dataptr_method(cls, dataptr);
    R_set_altvec_Dataptr_or_null_method(cls, dataptr_or_null);
    R_set_altstring_Elt_method(cls, elt);
    R_set_altstring_Set_elt_method(cls, set_elt);
    return cls;
  }
};

R_altrep_class_t rows_class;
R_altrep_class_t strings_class;

}  // namespace

SEXP deferred_rows(SEXP source, SEXP codes, SEXP offsets, int low) {
  const R_xlen_t n =
      offsets == R_NilValue ? Rf_xlength(codes) : INTEGER(offsets)[Rf_xlength(offsets) - 1];
  SEXP low_value = PROTECT(Rf_ScalarInteger(low));
  SEXP state = PROTECT(new_state({source, codes, offsets, low_value}, n));
  SEXP column = R_new_altrep(rows_class, state, R_NilValue);
  UNPROTECT(2);
  return column;
}

SEXP deferred_strings(StringWriter write, SEXP inputs, R_xlen_t k) {
  SEXP pointer = PROTECT(R_MakeExternalPtrFn(
      reinterpret_cast<DL_FUNC>(reinterpret_cast<void (*)()>(write)), R_NilValue, R_NilValue));
  SEXP state = PROTECT(new_state({pointer, inputs}, k));
  SEXP column = R_new_altrep(strings_class, state, R_NilValue);
  UNPROTECT(2);
  return column;
}

void register_deferred_strings(DllInfo* dll) {
  rows_class = Deferred<write_rows>::make("gridstat_deferred_rows", dll);
  strings_class = Deferred<write_strings>::make("gridstat_deferred_strings", dll);
}

}  // namespace gridstat::host
