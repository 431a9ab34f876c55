#include <cstddef>
#include <span>
#include <string>

#include "host/host_columns.h"
#include "host/routines.h"
#include "season/engine_error.h"

namespace gridstat::host {
namespace {

// The labels of a code column: a code must name one of them.
std::span<const int> checked_codes(SEXP codes, SEXP labels, int low, const char* what) {
  const auto values = read_integers(codes);
  if (TYPEOF(labels) != STRSXP) throw EngineError("Labels must be strings");
  const int high = low + static_cast<int>(Rf_xlength(labels)) - 1;
  for (int v : values) {
    if (v < low || v > high) throw EngineError(std::string("Invalid ") + what);
  }
  return values;
}

cpp11::sexp new_strings(std::size_t n) {
  return cpp11::sexp(cpp11::safe[Rf_allocVector](STRSXP, static_cast<R_xlen_t>(n)));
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
  if (starts.size() != k + 1 || proof.size() != k || tosses.size() != k ||
      TYPEOF(lines) != STRSXP || static_cast<std::size_t>(Rf_xlength(lines)) != k ||
      starts[0] != 0 || static_cast<std::size_t>(starts[k]) != n) {
    throw EngineError("Scenario columns of unequal lengths");
  }
  for (std::size_t s = 0; s < k; ++s) {
    if (starts[s] > starts[s + 1]) throw EngineError("Invalid scenario offsets");
  }
  const OutputColumn<int> scenario = new_integers(n);
  cpp11::sexp goal_rows = new_strings(n), proof_rows = new_strings(n),
              outcome_rows = new_strings(n), lines_rows = new_strings(n);
  cpp11::sexp toss_rows(cpp11::safe[Rf_allocVector](LGLSXP, static_cast<R_xlen_t>(n)));
  int* toss_values = LOGICAL(toss_rows);
  for (std::size_t s = 0; s < k; ++s) {
    SEXP goal_label = STRING_ELT(goal_labels, goals[s]);
    SEXP proof_label = STRING_ELT(proof_labels, proof[s]);
    SEXP line = STRING_ELT(lines, static_cast<R_xlen_t>(s));
    for (auto row = static_cast<R_xlen_t>(starts[s]); row < starts[s + 1]; ++row) {
      scenario.values[row] = static_cast<int>(s) + 1;
      toss_values[row] = tosses[s];
      SET_STRING_ELT(goal_rows, row, goal_label);
      SET_STRING_ELT(proof_rows, row, proof_label);
      SET_STRING_ELT(lines_rows, row, line);
      SET_STRING_ELT(outcome_rows, row, STRING_ELT(outcome_labels, outcomes[row] + 1));
    }
  }
  return result_list({{"scenario", scenario.vector},
                      {"goal", goal_rows},
                      {"proves", proof_rows},
                      {"coin_toss", toss_rows},
                      {"outcome", outcome_rows},
                      {"description", lines_rows}});
}

}  // namespace gridstat::host
