/*
 * Expands a table of scenarios into columns with one row per scenario and game. Codes, lengths and
 * offsets are checked first, since the later steps index by them unchecked. Scenario numbers and
 * coin tosses are then filled at once, while the four word columns go to deferred_rows with the
 * labels, codes or offsets they are made from.
 */
#include <cstddef>
#include <span>
#include <string>

#include "host/deferred_strings.h"
#include "host/host_columns.h"
#include "host/routines.h"
#include "season/engine_error.h"

namespace gridstat::host {
namespace {

// The labels of a code column: a code must name one of them.
std::span<const int> checked_codes(SEXP codes, SEXP labels, int low, const char* what) {
  const auto values = read_integers(codes);
  if (TYPEOF(labels) != STRSXP) throw EngineError("Labels must be strings");
  // With low -1 and three labels high is 1, so -1, 0 and 1 pass. R's NA is the smallest integer
  // and fails the lower bound.
  const int high = low + static_cast<int>(Rf_xlength(labels)) - 1;
  for (int v : values) {
    if (v < low || v > high) throw EngineError(std::string("Invalid ") + what);
  }
  return values;
}

}  // namespace

SEXP scenario_rows_cpp(SEXP offsets, SEXP goal, SEXP proves, SEXP coin_toss, SEXP lines,
                       SEXP result, SEXP goal_labels, SEXP proof_labels, SEXP outcome_labels) {
  const auto starts = read_integers(offsets);
  const auto goals = checked_codes(goal, goal_labels, 0, "goal");
  const auto proof = checked_codes(proves, proof_labels, 0, "proof");
  const auto outcomes = checked_codes(result, outcome_labels, -1, "game outcome");
  const auto tosses = read_logicals(coin_toss);
  const std::size_t k = goals.size();
  const std::size_t n = outcomes.size();
  // The k scenarios need k + 1 offsets. The size is tested first, so that starts[0] and starts[k]
  // exist when they are read.
  if (starts.size() != k + 1 || proof.size() != k || tosses.size() != k ||
      TYPEOF(lines) != STRSXP || static_cast<std::size_t>(Rf_xlength(lines)) != k ||
      starts[0] != 0 || static_cast<std::size_t>(starts[k]) != n) {
    throw EngineError("Scenario columns of unequal lengths");
  }
  for (std::size_t s = 0; s < k; ++s) {
    if (starts[s] > starts[s + 1]) throw EngineError("Invalid scenario offsets");
  }
  const OutputColumn<int> scenario = new_integers(n);
  cpp11::sexp toss_rows(cpp11::safe[Rf_allocVector](LGLSXP, static_cast<R_xlen_t>(n)));
  int* toss_values = LOGICAL(toss_rows);
  for (std::size_t s = 0; s < k; ++s) {
    // Offsets 0, 2, 5 give the scenario numbers 1, 1, 2, 2, 2; two equal offsets give a scenario
    // no rows.
    for (auto row = static_cast<R_xlen_t>(starts[s]); row < starts[s + 1]; ++row) {
      scenario.values[row] = static_cast<int>(s) + 1;
      toss_values[row] = tosses[s];
    }
  }
  // The words are written when first read: most callers read few rows.
  cpp11::sexp goal_rows = cpp11::safe[deferred_rows](goal_labels, goal, offsets, 0);
  cpp11::sexp proof_rows = cpp11::safe[deferred_rows](proof_labels, proves, offsets, 0);
  cpp11::sexp outcome_rows = cpp11::safe[deferred_rows](outcome_labels, result, R_NilValue, -1);
  cpp11::sexp lines_rows = cpp11::safe[deferred_rows](lines, R_NilValue, offsets, 0);
  return result_list({{"scenario", scenario.vector},
                      {"goal", goal_rows},
                      {"proves", proof_rows},
                      {"coin_toss", toss_rows},
                      {"outcome", outcome_rows},
                      {"description", lines_rows}});
}

}  // namespace gridstat::host
