#pragma once

#include "host/r_api.h"

namespace gridstat::host {

// A character column whose strings are written the first time anything
// reads an element or its data, after which it is a plain character vector
// kept inside (written out as one when serialised). Row r holds
// source[codes[s] - low], where s is the row's group: the k groups of
// `offsets` hold rows offsets[s] to offsets[s + 1] - 1; without offsets
// (R's NULL) every row is its own group. Without codes the group's own
// string is taken. The source is a character vector, or another column of
// this kind, read only then. The caller checks the codes and offsets.
SEXP deferred_rows(SEXP source, SEXP codes, SEXP offsets, int low);

// The deferred column of the k strings that `write` makes from `inputs` (a
// list the caller has checked), once, when one is first read.
using StringWriter = SEXP (*)(SEXP inputs);
SEXP deferred_strings(StringWriter write, SEXP inputs, R_xlen_t k);

// Makes the class known to R; called once as the library loads.
void register_deferred_strings(DllInfo* dll);

}  // namespace gridstat::host
