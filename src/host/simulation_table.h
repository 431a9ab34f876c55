#pragma once

#include "host/r_api.h"

#include <array>
#include <deque>
#include <exception>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "simulation/packed_piece.h"
#include "simulation/season_chunk.h"

namespace gridstat::host {

// The answer of a whole simulation in R's own vectors, allocated once at
// full length and filled chunk by chunk, wherever the chunks were played:
// the standings (32 rows a season) and the games (the regular season's, then
// the playoffs', of each chunk in turn). Tie-break labels are also written
// as the codes of one factor, from a lookup of every label code 0 to 150.
// Team ids are written from 1, as R indexes the league's teams; where the
// league names its teams, divisions or conferences by plain numbers, those
// are written as well, so that the session does not map millions of rows
// after the last piece is in.
//
// The session that collects the pieces of workers should spend its time
// receiving them: the columns are set to NA, and each piece is unpacked, on
// threads of the table's own that call no R, while R goes on. The pieces
// write rows of their own seasons, so several are unpacked at once.
class SimulationTable {
 public:
  // `setup` names: n_sims, keep_standings, keep_games, the schedule's week,
  // away and home (0-based) of each game, playoff_games (per season),
  // label_levels and label_words (the factor's levels), and team_labels:
  // the team, division and conference of each team id, each an integer or
  // double vector of 32 without attributes, or NULL.
  explicit SimulationTable(SEXP setup);
  ~SimulationTable();
  SimulationTable(const SimulationTable&) = delete;
  SimulationTable& operator=(const SimulationTable&) = delete;

  // The lines of consecutive seasons, 32 each, the first of them season
  // `sim` (counted from 1 over the whole simulation).
  void write_lines(int sim, std::span<const TeamLine> lines);
  // The games of the chunk whose first season is `first`.
  void write_games(int first, int seasons, std::span<const int> results,
                   std::span<const PlayedGame> playoffs);
  // Starts unpacking `packed`, concatenated packed pieces, into the table,
  // the pieces shared among the table's threads so that the last to come
  // in is read as fast as the first; the vector is held until they are
  // in. A piece cut short fails here, a corrupt one the next call that
  // waits for it.
  void collect(SEXP packed);

  bool keeps_standings() const { return keep_standings_; }
  bool keeps_games() const { return keep_games_; }

  // A list of the standings and the games columns, each NULL when not kept,
  // and the label columns (NULL where none was asked for), once every piece
  // is in; the tie-break words are factors.
  cpp11::sexp result();

 private:
  struct Collector {
    std::thread thread;
    cpp11::sexp packed;
  };
  static constexpr std::size_t kThreads = 4;

  void fill_missing();
  // Waits for the filling threads, or for every thread, and raises the
  // first failure of any of them.
  void wait_for_fill();
  void wait_for_all();
  void unpack(std::span<const unsigned char> bytes);
  void put_lines(int sim, std::span<const TeamLine> lines);
  void put_games(int first, int seasons, std::span<const int> results,
                 std::span<const PlayedGame> playoffs);
  int label_code(int label) const {
    return label < 0 || static_cast<std::size_t>(label) >= levels_.size() ? NA_INTEGER
                                                                          : levels_[label];
  }
  void write_rows(std::size_t at, std::span<const StandingsRow> rows);
  void read_team_labels(SEXP labels);

  // A column of the league's labels of each row's team, from the labels
  // of the 32 team ids.
  struct LabelColumn {
    cpp11::sexp column;
    std::array<int, kTeams> integers{};
    std::array<double, kTeams> reals{};
    int* integer_out = nullptr;
    double* real_out = nullptr;
  };

  bool keep_standings_;
  bool keep_games_;
  int n_sims_;
  std::vector<int> week_, away_, home_;
  int last_week_ = 0;
  int playoff_games_;
  std::array<int, 151> levels_{};
  cpp11::sexp words_;
  // The columns, and their storage as it is written (R never moves a
  // vector's storage).
  std::vector<cpp11::sexp> standings_;
  std::vector<cpp11::sexp> games_;
  std::array<int*, 24> integers_{};
  std::array<double*, 24> reals_{};
  std::array<int*, 6> game_columns_{};
  std::array<LabelColumn, 3> labels_;
  std::vector<std::thread> fill_;
  std::deque<Collector> collectors_;
  std::mutex failure_lock_;
  std::exception_ptr failure_;
};

// The table behind an external pointer made by new_table.
SimulationTable& table_of(SEXP pointer);
cpp11::sexp new_table(SEXP setup);

}  // namespace gridstat::host
