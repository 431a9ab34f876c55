#pragma once

#include "host/r_api.h"

namespace gridstat::host {

// The routines behind the registered .Call entries. Each receives arguments
// already converted by its entry function and returns the R result.
SEXP positions_of_cpp(SEXP x, int value);

}  // namespace gridstat::host
