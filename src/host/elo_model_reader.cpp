/*
 * Checks that R's weight vector holds exactly five doubles, then fills the model by position.
 */
#include "host/elo_model_reader.h"

#include "host/host_columns.h"

namespace gridstat::host {

EloModel read_elo_model(SEXP weights) {
  const auto w = read_doubles(weights);
  if (w.size() != 5) throw EngineError("The rating model needs 5 weights");
  return {w[0], w[1], w[2], w[3], w[4]};
}

}  // namespace gridstat::host
