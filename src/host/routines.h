#pragma once

#include "host/r_api.h"

namespace gridstat::host {

// The routines behind the registered .Call entries. Each receives arguments
// already converted by its entry function and returns the R result.
SEXP clinching_status_cpp(SEXP games, SEXP remaining, SEXP seeds, SEXP goals, bool scenarios,
                          bool search, bool self_check, int group_checks);
SEXP positions_of_cpp(SEXP x, int value);

}  // namespace gridstat::host
