/*
 * Finds the 1-based positions of a value in an integer column: one pass counts the matches to size
 * the result, a second fills it.
 */
#include "host/routines.h"

#include "host/host_columns.h"

namespace gridstat::host {

SEXP positions_of_cpp(SEXP x, int value) {
  const auto column = read_integers(x);
  R_xlen_t count = 0;
  for (int v : column) count += v == value;
  const OutputColumn<int> out = new_integers(static_cast<std::size_t>(count));
  int* positions = out.values.data();
  for (std::size_t i = 0; i < column.size(); ++i) {
    if (column[i] == value) *positions++ = static_cast<int>(i + 1);
  }
  return out.vector;
}

}  // namespace gridstat::host
