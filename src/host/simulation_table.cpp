/*
 * Holds the columns of all simulated seasons, allocated as R vectors up front and filled in place
 * by row position, so that chunks may arrive in any order. Rows come straight from write_lines and
 * write_games, or from collect, which unpacks packed seasons on threads; both ways end in
 * put_lines and put_games. Threads started by the constructor first fill the columns with NA, and
 * writers wait for them, as a late fill would wipe out finished rows. At the end result joins
 * every thread, rethrows a recorded failure and returns the columns as R lists.
 */
#include "host/simulation_table.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <utility>

#include "host/call_frame.h"
#include "host/host_columns.h"

namespace gridstat::host {
namespace {

// The order matters: double_column and write_rows address the columns by these positions, and
// result finds the factor columns by the ending _tiebreak.
constexpr std::array<const char*, 24> kStandingsNames{
    "sim",          "team",       "games",       "wins",
    "true_wins",    "losses",     "ties",        "pf",
    "pa",           "win_pct",    "div_pct",     "conf_pct",
    "sov",          "sos",        "div_rank",    "div_label",
    "div_tiebreak", "conf_rank",  "conf_label",  "conf_tiebreak",
    "exit",         "draft_rank", "draft_label", "draft_tiebreak"};
// Columns 3 and 7 to 13 hold doubles.
bool double_column(std::size_t k) { return k == 3 || (k >= 7 && k <= 13); }

constexpr std::array<const char*, 6> kGamesNames{"sim", "week", "type", "away", "home", "result"};

constexpr std::array<const char*, 3> kLabelNames{"team", "division", "conference"};

int na_if_missing(int value) { return value == kMissing ? NA_INTEGER : value; }

std::vector<cpp11::sexp> allocate(std::span<const char* const> names, R_xlen_t n,
                                  bool (*is_double)(std::size_t)) {
  // Holding the columns as cpp11::sexp protects the earlier ones while the next is allocated,
  // which may run R's garbage collector.
  std::vector<cpp11::sexp> columns;
  for (std::size_t k = 0; k < names.size(); ++k) {
    columns.emplace_back(cpp11::safe[Rf_allocVector](is_double(k) ? REALSXP : INTSXP, n));
  }
  return columns;
}

// Part `part` of `parts` of a column's storage set to `value`.
template <class T>
void fill_part(T* column, std::size_t n, std::size_t part, std::size_t parts, T value) {
  // One part ends where the next starts, so the parts cover the column without gap or overlap: 10
  // values in 4 parts are cut at 0, 2, 5, 7 and 10.
  std::fill(column + n * part / parts, column + n * (part + 1) / parts, value);
}

bool no_double(std::size_t) { return false; }

cpp11::sexp named(std::span<const char* const> names, const std::vector<cpp11::sexp>& columns) {
  // A table that is not kept has no columns and becomes R's NULL.
  if (columns.empty()) return R_NilValue;
  std::vector<NamedColumn> pairs;
  for (std::size_t k = 0; k < names.size(); ++k) pairs.emplace_back(names[k], columns[k]);
  return result_list(pairs);
}

// The concatenated blocks of `bytes` cut into at most `parts` runs of whole
// blocks, each of about as many bytes.
std::vector<std::span<const unsigned char>> block_runs(std::span<const unsigned char> bytes,
                                                       std::size_t parts) {
  std::vector<std::span<const unsigned char>> runs;
  // The + 1 puts the share above an exact split, so no more than `parts` runs can come out: 100
  // bytes in 4 parts give a share of 26, and three full runs leave at most 22 bytes for the last.
  const std::size_t share = bytes.size() / parts + 1;
  std::size_t start = 0;
  for (std::size_t at = 0; at < bytes.size();) {
    at += packed_length(bytes.subspan(at));
    // A run closes at the first block end that reaches the share; the end of the bytes closes the
    // last run even if it is short.
    if (at - start >= share || at == bytes.size()) {
      runs.push_back(bytes.subspan(start, at - start));
      start = at;
    }
  }
  return runs;
}

// R calls this when the pointer is collected or the session ends. Clearing the address makes
// table_of refuse the pointer from then on.
void finalize(SEXP pointer) {
  delete static_cast<SimulationTable*>(R_ExternalPtrAddr(pointer));
  R_ClearExternalPtr(pointer);
}

}  // namespace

SimulationTable::SimulationTable(SEXP setup)
    : keep_standings_(as_bool(list_element(setup, "keep_standings"))),
      keep_games_(as_bool(list_element(setup, "keep_games"))),
      n_sims_(as_int(list_element(setup, "n_sims"))),
      playoff_games_(as_int(list_element(setup, "playoff_games"))) {
  const auto week = read_integers(list_element(setup, "week"));
  const auto away = read_integers(list_element(setup, "away"));
  const auto home = read_integers(list_element(setup, "home"));
  if (away.size() != week.size() || home.size() != week.size()) {
    throw EngineError("All game columns need the same length");
  }
  // The table outlives this call, so it takes its own copies of the schedule rather than views of
  // the setup's vectors.
  week_.assign(week.begin(), week.end());
  away_.assign(away.begin(), away.end());
  home_.assign(home.begin(), home.end());
  for (int w : week_) last_week_ = std::max(last_week_, w);
  const auto levels = read_integers(list_element(setup, "label_levels"));
  if (levels.size() != levels_.size()) throw EngineError("Need a factor code for every label");
  std::copy(levels.begin(), levels.end(), levels_.begin());
  words_ = list_element(setup, "label_words");
  if (TYPEOF(words_) != STRSXP) throw EngineError("Need the words of the labels");
  // Checked before the counts size any allocation or are cast to unsigned, where a negative count
  // would turn huge.
  if (n_sims_ < 0 || playoff_games_ < 0) throw EngineError("Invalid season count");
  const auto seasons = static_cast<R_xlen_t>(n_sims_);
  if (keep_standings_) {
    standings_ = allocate(kStandingsNames, seasons * kTeams, double_column);
    // The raw pointers are taken here, on R's thread, so that other threads can write the columns
    // without calling R. A column gets either a double or an integer pointer, as double_column
    // says.
    for (std::size_t k = 0; k < standings_.size(); ++k) {
      if (double_column(k)) {
        reals_[k] = REAL(standings_[k]);
      } else {
        integers_[k] = INTEGER(standings_[k]);
      }
    }
    read_team_labels(list_element(setup, "team_labels"));
  }
  if (keep_games_) {
    const auto per_season = static_cast<R_xlen_t>(week_.size()) + playoff_games_;
    games_ = allocate(kGamesNames, seasons * per_season, no_double);
    for (std::size_t k = 0; k < games_.size(); ++k) game_columns_[k] = INTEGER(games_[k]);
  }
  // This comes last because the threads it starts read the sizes and pointers set above.
  fill_missing();
}

void SimulationTable::read_team_labels(SEXP labels) {
  if (TYPEOF(labels) != VECSXP || Rf_xlength(labels) != static_cast<R_xlen_t>(labels_.size())) {
    throw EngineError("Need the team labels");
  }
  const auto rows = static_cast<R_xlen_t>(n_sims_) * kTeams;
  for (std::size_t k = 0; k < labels_.size(); ++k) {
    const SEXP values = VECTOR_ELT(labels, static_cast<R_xlen_t>(k));
    // A label given as NULL gets no storage; the filling and writing loops pass over labels whose
    // output pointers are null.
    if (Rf_isNull(values)) continue;
    LabelColumn& label = labels_[k];
    if (TYPEOF(values) == INTSXP) {
      const auto given = read_integers(values);
      if (given.size() != kTeams) throw EngineError("Need a label for every team");
      std::copy(given.begin(), given.end(), label.integers.begin());
      label.column = cpp11::safe[Rf_allocVector](INTSXP, rows);
      label.integer_out = INTEGER(label.column);
    } else {
      const auto given = read_doubles(values);
      if (given.size() != kTeams) throw EngineError("Need a label for every team");
      std::copy(given.begin(), given.end(), label.reals.begin());
      label.column = cpp11::safe[Rf_allocVector](REALSXP, rows);
      label.real_out = REAL(label.column);
    }
  }
}

// Destroying a thread that was not joined ends the program, and these threads write into the
// table's columns, so all are joined before the members go.
SimulationTable::~SimulationTable() {
  for (std::thread& thread : fill_) thread.join();
  for (Collector& collector : collectors_) collector.thread.join();
}

// Every column starts as NA, so that no row a chunk has not written can
// show what memory held before. Touching the pages of a large table takes
// long enough that it is shared among threads, and on workers it runs while
// the session waits for the first pieces.
void SimulationTable::fill_missing() {
  const std::size_t rows = static_cast<std::size_t>(n_sims_) * kTeams;
  const std::size_t games = keep_games_
                                ? static_cast<std::size_t>(n_sims_) *
                                      (week_.size() + static_cast<std::size_t>(playoff_games_))
                                : 0;
  // Only the table's own storage is written: no R on these threads.
  const auto fill = [this, rows, games](std::size_t part) {
    for (std::size_t k = 0; k < standings_.size(); ++k) {
      if (double_column(k)) {
        fill_part(reals_[k], rows, part, kThreads, NA_REAL);
      } else {
        fill_part(integers_[k], rows, part, kThreads, NA_INTEGER);
      }
    }
    for (std::size_t k = 0; k < games_.size(); ++k) {
      fill_part(game_columns_[k], games, part, kThreads, NA_INTEGER);
    }
    for (const LabelColumn& label : labels_) {
      if (label.integer_out != nullptr) {
        fill_part(label.integer_out, rows, part, kThreads, NA_INTEGER);
      }
      if (label.real_out != nullptr) fill_part(label.real_out, rows, part, kThreads, NA_REAL);
    }
  };
  fill_.reserve(kThreads);
  try {
    for (std::size_t part = 0; part < kThreads; ++part) fill_.emplace_back(fill, part);
  } catch (...) {
    // The destructor does not run when the constructor throws, so the threads already started must
    // be joined here before the error goes on.
    wait_for_fill();
    throw;
  }
}

// Clearing the joined threads makes later calls return at once, so every writer can begin with
// this. It is for the session's thread only: fill_ has no lock, and the collector threads
// therefore call put_lines and put_games directly.
void SimulationTable::wait_for_fill() {
  for (std::thread& thread : fill_) thread.join();
  fill_.clear();
}

void SimulationTable::wait_for_all() {
  wait_for_fill();
  while (!collectors_.empty()) {
    collectors_.front().thread.join();
    collectors_.pop_front();
  }
  // With every collector joined, no thread can still record a failure. The stored one is cleared
  // as it is rethrown, so it is reported once.
  const std::lock_guard<std::mutex> hold(failure_lock_);
  if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

// Returns while its threads may still be unpacking; an error they meet surfaces later, in
// wait_for_all. The fill is awaited here because the threads themselves do not wait for it.
void SimulationTable::collect(SEXP packed) {
  if (TYPEOF(packed) != RAWSXP) throw EngineError("Expected packed seasons");
  wait_for_fill();
  const std::span<const unsigned char> bytes(RAW(packed),
                                             static_cast<std::size_t>(Rf_xlength(packed)));
  for (const std::span<const unsigned char> run : block_runs(bytes, kThreads)) {
    // At most kThreads collectors exist at a time. When the places are taken the oldest is joined,
    // even if a later one has finished sooner.
    if (collectors_.size() >= kThreads) {
      collectors_.front().thread.join();
      collectors_.pop_front();
    }
    Collector& collector = collectors_.emplace_back();
    // The run is only a view of the packed vector's bytes, so the collector holds the vector for
    // as long as its thread may read them.
    collector.packed = packed;
    try {
      collector.thread = std::thread([this, run] {
        // An exception leaving a thread's function would end the program, so the first one is
        // stored under the lock for the session's thread to rethrow.
        try {
          unpack(run);
        } catch (...) {
          const std::lock_guard<std::mutex> hold(failure_lock_);
          if (!failure_) failure_ = std::current_exception();
        }
      });
    } catch (...) {
      // No thread started, so the entry has to go: a later join on its empty thread would throw.
      collectors_.pop_back();
      throw;
    }
  }
}

// Runs on a collector thread and so must not call R. Each piece names its first season, which
// fixes its rows: pieces of different seasons write to different places and need no lock or order.
void SimulationTable::unpack(std::span<const unsigned char> bytes) {
  SeasonPiece piece;
  for (std::size_t at = 0; at < bytes.size();) {
    at += unpack_piece(bytes.subspan(at), piece);
    if (!piece.lines.empty()) {
      if (piece.lines.size() != static_cast<std::size_t>(piece.seasons) * kTeams) {
        throw EngineError("Packed seasons are corrupt");
      }
      put_lines(piece.first, piece.lines);
    }
    if (keep_games_) put_games(piece.first, piece.seasons, piece.results, piece.playoffs);
  }
}

void SimulationTable::write_lines(int sim, std::span<const TeamLine> lines) {
  wait_for_fill();
  put_lines(sim, lines);
}

void SimulationTable::write_games(int first, int seasons, std::span<const int> results,
                                  std::span<const PlayedGame> playoffs) {
  wait_for_fill();
  put_games(first, seasons, results, playoffs);
}

// The rows of a few seasons at a time, written column after column, so
// that each pass writes one stretch of one vector.
void SimulationTable::put_lines(int sim, std::span<const TeamLine> lines) {
  if (!keep_standings_) return;
  const std::size_t seasons = lines.size() / kTeams;
  if (sim < 1 || lines.size() % kTeams != 0 ||
      static_cast<std::size_t>(n_sims_ - sim + 1) < seasons) {
    throw EngineError("Seasons outside the simulation's table");
  }
  constexpr std::size_t kBatch = 8 * kTeams;
  std::array<StandingsRow, kBatch> rows;
  for (std::size_t first = 0; first < lines.size(); first += kBatch) {
    const std::size_t n = std::min(kBatch, lines.size() - first);
    for (std::size_t i = 0; i < n; ++i) {
      rows[i] = standings_row(sim + static_cast<int>((first + i) / kTeams), lines[first + i]);
    }
    // Seasons count from 1 and rows from 0, so season 3 starts at row 2 * kTeams.
    write_rows(static_cast<std::size_t>(sim - 1) * kTeams + first, std::span(rows).first(n));
  }
}

// Writes rows from table row `at` on. The column numbers given to ints and reals must agree with
// double_column, since only the pointer of the matching type was set.
void SimulationTable::write_rows(std::size_t at, std::span<const StandingsRow> rows) {
  auto ints = [&](std::size_t k, auto value) {
    int* out = integers_[k] + at;
    for (std::size_t i = 0; i < rows.size(); ++i) out[i] = value(rows[i]);
  };
  auto reals = [&](std::size_t k, double StandingsRow::*field) {
    double* out = reals_[k] + at;
    for (std::size_t i = 0; i < rows.size(); ++i) out[i] = rows[i].*field;
  };
  ints(0, [](const StandingsRow& r) { return r.sim; });
  // Team ids count from 0 in the engine and from 1 in R.
  ints(1, [](const StandingsRow& r) { return r.team + 1; });
  ints(2, [](const StandingsRow& r) { return r.games; });
  reals(3, &StandingsRow::wins);
  ints(4, [](const StandingsRow& r) { return r.true_wins; });
  ints(5, [](const StandingsRow& r) { return r.losses; });
  ints(6, [](const StandingsRow& r) { return r.ties; });
  reals(7, &StandingsRow::pf);
  reals(8, &StandingsRow::pa);
  reals(9, &StandingsRow::win_pct);
  reals(10, &StandingsRow::div_pct);
  reals(11, &StandingsRow::conf_pct);
  reals(12, &StandingsRow::sov);
  reals(13, &StandingsRow::sos);
  ints(14, [](const StandingsRow& r) { return na_if_missing(r.div_rank); });
  ints(15, [](const StandingsRow& r) { return na_if_missing(r.div_label); });
  ints(16, [&](const StandingsRow& r) { return label_code(r.div_label); });
  ints(17, [](const StandingsRow& r) { return na_if_missing(r.conf_rank); });
  ints(18, [](const StandingsRow& r) { return na_if_missing(r.conf_label); });
  ints(19, [&](const StandingsRow& r) { return label_code(r.conf_label); });
  ints(20, [](const StandingsRow& r) { return r.exit; });
  ints(21, [](const StandingsRow& r) { return na_if_missing(r.draft_rank); });
  ints(22, [](const StandingsRow& r) { return na_if_missing(r.draft_label); });
  ints(23, [&](const StandingsRow& r) { return label_code(r.draft_label); });
  // Labels depend on the team alone, so each season repeats them. The pointer test in the loop
  // condition skips the kind of storage a label does not have.
  for (const LabelColumn& label : labels_) {
    for (std::size_t i = 0; label.integer_out != nullptr && i < rows.size(); ++i) {
      label.integer_out[at + i] = label.integers[rows[i].team];
    }
    for (std::size_t i = 0; label.real_out != nullptr && i < rows.size(); ++i) {
      label.real_out[at + i] = label.reals[rows[i].team];
    }
  }
}

void SimulationTable::put_games(int first, int seasons, std::span<const int> results,
                                std::span<const PlayedGame> playoffs) {
  if (!keep_games_) return;
  const std::size_t n = week_.size();
  // Subtracting avoids an overflow that first + seasons could have. In a table of 100 seasons, 10
  // seasons may start at 91 at the latest, as 90 > 90 is false.
  if (first < 1 || seasons < 0 || first - 1 > n_sims_ - seasons ||
      results.size() != static_cast<std::size_t>(seasons) * n ||
      playoffs.size() != static_cast<std::size_t>(seasons) * playoff_games_) {
    throw EngineError("Seasons outside the simulation's table");
  }
  // The rows belong to the piece as a whole: first the regular games of all its seasons, then all
  // its playoff games. With 10 regular and 3 playoff games a season, seasons 5 and 6 start at row
  // 52, and their playoffs fill rows 72 to 77.
  const std::size_t at = static_cast<std::size_t>(first - 1) * (n + playoff_games_);
  std::array<int*, kGamesNames.size()> out;
  for (std::size_t k = 0; k < out.size(); ++k) out[k] = game_columns_[k] + at;
  std::size_t i = 0;
  for (int s = 0; s < seasons; ++s) {
    for (std::size_t g = 0; g < n; ++g, ++i) {
      out[0][i] = first + s;
      out[1][i] = week_[g];
      out[2][i] = kRegularSeason;
      out[3][i] = away_[g] + 1;
      out[4][i] = home_[g] + 1;
      // The row counter i also indexes results, because the regular games come first and in the
      // same order.
      out[5][i] = results[i];
    }
  }
  for (const PlayedGame& g : playoffs) {
    out[0][i] = first + g.season;
    // Playoff rounds continue the week count: after a last week of 18, round 2 is week 20.
    out[1][i] = last_week_ + g.round;
    out[2][i] = g.round;
    out[3][i] = g.away + 1;
    out[4][i] = g.home + 1;
    out[5][i] = g.result;
    ++i;
  }
}

cpp11::sexp SimulationTable::result() {
  // Must come first, as threads may still be writing the columns handed out below.
  wait_for_all();
  // The columns are set as factors where they are: a copy of a column of
  // many seasons would cost as much as filling it.
  const cpp11::sexp factor(cpp11::safe[Rf_mkString]("factor"));
  for (std::size_t k = 0; k < standings_.size(); ++k) {
    if (std::string_view(kStandingsNames[k]).ends_with("_tiebreak")) {
      // These columns already hold integer codes from label_code; the words become the levels that
      // the codes point to.
      cpp11::safe[Rf_setAttrib](standings_[k], R_LevelsSymbol, words_);
      cpp11::safe[Rf_setAttrib](standings_[k], R_ClassSymbol, factor);
    }
  }
  cpp11::sexp labels(R_NilValue);
  if (keep_standings_) {
    std::vector<NamedColumn> pairs;
    for (std::size_t k = 0; k < labels_.size(); ++k) {
      pairs.emplace_back(kLabelNames[k], labels_[k].column);
    }
    labels = result_list(pairs);
  }
  return result_list({{"standings", named(kStandingsNames, standings_)},
                      {"games", named(kGamesNames, games_)},
                      {"labels", labels}});
}

SimulationTable& table_of(SEXP pointer) {
  // The address is null once finalize has cleared it, and also in a pointer that R restored from a
  // saved session.
  if (TYPEOF(pointer) != EXTPTRSXP || R_ExternalPtrAddr(pointer) == nullptr) {
    throw EngineError("Expected a simulation table");
  }
  return *static_cast<SimulationTable*>(R_ExternalPtrAddr(pointer));
}

cpp11::sexp new_table(SEXP setup) {
  // The unique_ptr owns the table until the finalizer is registered, so a failure to make the
  // external pointer still frees it. Releasing it any later would leave two owners and delete the
  // table twice.
  auto table = std::make_unique<SimulationTable>(setup);
  cpp11::sexp pointer(cpp11::safe[R_MakeExternalPtr](table.get(), R_NilValue, R_NilValue));
  R_RegisterCFinalizerEx(pointer, finalize, TRUE);
  table.release();
  return pointer;
}

}  // namespace gridstat::host
