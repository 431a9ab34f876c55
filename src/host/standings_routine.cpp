#include "host/routines.h"

#include <array>
#include <cstddef>

#include "host/call_frame.h"
#include "host/host_columns.h"
#include "host/r_random.h"
#include "standings/standings_driver.h"

namespace gridstat::host {
namespace {

// The R columns of the table, written season by season as the engine ranks
// them: a table of many thousand seasons is held once, in R's own vectors.
class TableWriter {
 public:
  // Room for every row the call can produce; pages that no row reaches are
  // never touched.
  void reserve(std::size_t n) {
    for (std::size_t k = 0; k < kStandingsColumns.size(); ++k) {
      columns_[k] = new_vector(kStandingsColumns[k].integer != nullptr ? INTSXP : REALSXP, n);
    }
  }

  void append(std::span<const StandingsRow> rows) {
    for (std::size_t k = 0; k < kStandingsColumns.size(); ++k) {
      if (kStandingsColumns[k].integer != nullptr) {
        int* out = INTEGER(columns_[k]) + count_;
        for (std::size_t i = 0; i < rows.size(); ++i) {
          out[i] = r_integer(rows[i].*kStandingsColumns[k].integer);
        }
      } else {
        double* out = REAL(columns_[k]) + count_;
        for (std::size_t i = 0; i < rows.size(); ++i) out[i] = rows[i].*kStandingsColumns[k].real;
      }
    }
    count_ += static_cast<R_xlen_t>(rows.size());
  }

  // The named list of the columns, cut to the rows written: seasons in which
  // some team has no game leave room unused.
  cpp11::sexp result() {
    std::array<NamedColumn, kStandingsColumns.size()> named;
    for (std::size_t k = 0; k < kStandingsColumns.size(); ++k) {
      if (Rf_xlength(columns_[k]) != count_) {
        columns_[k] = cpp11::sexp(cpp11::safe[Rf_xlengthgets](columns_[k], count_));
      }
      named[k] = {kStandingsColumns[k].name, columns_[k]};
    }
    return result_list(named);
  }

 private:
  std::array<cpp11::sexp, kStandingsColumns.size()> columns_;
  R_xlen_t count_ = 0;
};

}  // namespace

SEXP standings_cpp(SEXP season_list, SEXP season_status, int ranking, int depth, int seeds) {
  const GamesInput games = read_games(season_list);
  const League league = read_league(season_list);
  const StandingsOptions options{ranking, seeds, depth, read_integers(season_status)};
  TableWriter table;
  const StandingsOutput output{[&](std::size_t n) { table.reserve(n); },
                               [&](std::span<const StandingsRow> rows) { table.append(rows); }};
  with_r_random([&](RandomSource& random) {
    write_standings(games, league, options, random, interrupt_callback(), output);
  });
  return table.result();
}

}  // namespace gridstat::host
