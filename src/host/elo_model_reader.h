#pragma once

#include "host/r_api.h"

#include "rating/elo_model.h"

namespace gridstat::host {

// The rating model's weights as R passes them: a double vector of home
// field, update factor, margin spread, rating points per point and
// amplification, in that order.
EloModel read_elo_model(SEXP weights);

}  // namespace gridstat::host
