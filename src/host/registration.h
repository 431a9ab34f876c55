#pragma once

#include "host/r_api.h"

namespace gridstat::host {

// Registers the .Call routines and turns dynamic lookup off, so that R code
// reaches them only through their registered symbols.
void register_routines(DllInfo* dll);

}  // namespace gridstat::host
