#include <vector>

#include "host/host_columns.h"
#include "host/routines.h"
#include "season/engine_error.h"

namespace gridstat::host {

// The distinct values of some columns of positive integers, in order, when
// none exceeds the columns' total length (so that a table indexed by value
// is no larger than the columns); R's NULL otherwise. One pass over each
// column: the common season keys 1..n of a large table cost one read.
SEXP counted_seasons_cpp(SEXP columns) {
  if (TYPEOF(columns) != VECSXP) throw EngineError("Expected a list of columns");
  const R_xlen_t n_columns = Rf_xlength(columns);
  std::size_t total = 0;
  for (R_xlen_t c = 0; c < n_columns; ++c) total += read_integers(VECTOR_ELT(columns, c)).size();
  std::vector<char> present(total + 1, 0);
  for (R_xlen_t c = 0; c < n_columns; ++c) {
    for (const int v : read_integers(VECTOR_ELT(columns, c))) {
      // NA and values below 1 wrap beyond the total.
      const auto at = static_cast<std::size_t>(static_cast<unsigned>(v));
      if (at < 1 || at > total) return R_NilValue;
      present[at] = 1;
    }
  }
  std::size_t count = 0;
  for (const char p : present) count += p;
  const OutputColumn<int> keys = new_integers(count);
  std::size_t k = 0;
  for (std::size_t v = 1; v <= total; ++v) {
    if (present[v] != 0) keys.values[k++] = static_cast<int>(v);
  }
  return keys.vector;
}

}  // namespace gridstat::host
