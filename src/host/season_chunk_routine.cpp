#include "host/routines.h"

#include <cstring>

#include "host/call_frame.h"
#include "host/host_columns.h"
#include "host/r_random.h"
#include "host/simulation_table.h"
#include "simulation/packed_piece.h"
#include "simulation/season_chunk.h"

namespace gridstat::host {
namespace {

// The model's weights in the order R passes them.
EloModel read_model(SEXP x) {
  const auto weights = read_doubles(x);
  if (weights.size() != 5) throw EngineError("The rating model needs 5 weights");
  return {weights[0], weights[1], weights[2], weights[3], weights[4]};
}

// Everything a chunk reads of the simulation's setup list: the schedule in
// week order with 0-based team ids, the rated games week by week, the
// starting ratings in team order, the league, seeds, depth and the model.
struct ChunkSetup {
  Schedule schedule;
  League league;
  ChunkOptions options;
  std::span<const double> ratings;
  bool keep_standings = false;
  bool keep_games = false;
};

ChunkSetup read_setup(SEXP setup, int count) {
  ChunkSetup s;
  s.schedule.away = read_integers(list_element(setup, "away"));
  s.schedule.home = read_integers(list_element(setup, "home"));
  s.schedule.home_adjust = read_doubles(list_element(setup, "home_adjust"));
  s.schedule.home_field = read_logicals(list_element(setup, "home_field"));
  s.schedule.amplify = read_logicals(list_element(setup, "amplify"));
  s.schedule.result = read_integers(list_element(setup, "result"));
  s.schedule.rated = read_integers(list_element(setup, "rated"));
  s.schedule.rated_weeks = read_integers(list_element(setup, "rated_weeks"));
  s.league = read_league(setup);
  s.options = {count, as_int(list_element(setup, "seeds")), as_int(list_element(setup, "depth")),
               read_model(list_element(setup, "model"))};
  s.ratings = read_doubles(list_element(setup, "ratings"));
  s.keep_standings = as_bool(list_element(setup, "keep_standings"));
  s.keep_games = as_bool(list_element(setup, "keep_games"));
  return s;
}

// Counts of every team as R's matrices: a row per team, a column per seed,
// exit round or draft slot.
template <std::size_t N>
cpp11::sexp count_matrix(const TeamArray<std::array<int, N>>& counts, int columns) {
  cpp11::sexp out(cpp11::safe[Rf_allocMatrix](INTSXP, kTeams, columns));
  int* values = INTEGER(out);
  for (int c = 0; c < columns; ++c) {
    for (int t = 0; t < kTeams; ++t) values[c * kTeams + t] = counts[t][c];
  }
  return out;
}

cpp11::sexp count_list(const SeasonCounts& counts, int seeds) {
  const auto division = new_integers(kTeams);
  const auto half_wins = new_doubles(kTeams);
  for (int t = 0; t < kTeams; ++t) {
    division.values[t] = counts.division[t];
    half_wins.values[t] = static_cast<double>(counts.half_wins[t]);
  }
  return result_list({{"seed", count_matrix(counts.seed, seeds)},
                      {"division", division.vector},
                      {"exit", count_matrix(counts.exit, 6)},
                      {"pick", count_matrix(counts.pick, kTeams)},
                      {"half_wins", half_wins.vector}});
}

cpp11::sexp raw_vector(const std::vector<unsigned char>& bytes) {
  cpp11::sexp out(cpp11::safe[Rf_allocVector](RAWSXP, static_cast<R_xlen_t>(bytes.size())));
  if (!bytes.empty()) std::memcpy(RAW(out), bytes.data(), bytes.size());
  return out;
}

}  // namespace

SEXP simulation_table_cpp(SEXP setup) { return new_table(setup); }

SEXP simulation_result_cpp(SEXP table) { return table_of(table).result(); }

// Without a table the chunk's seasons come back packed, for a process that
// collects them into its own.
SEXP simulate_chunk_cpp(SEXP setup, SEXP target, int first, int count) {
  const ChunkSetup s = read_setup(setup, count);
  SimulationTable* table = Rf_isNull(target) ? nullptr : &table_of(target);
  SeasonChunk chunk(s.schedule, s.league, s.options);
  SeasonCounts counts;
  SeasonPiece piece{first, count, {}, {}, {}};
  {
    RRandom random;
    chunk.play_regular_season(s.ratings, random);
    chunk.rank(random);
    chunk.play_playoffs(random);
    chunk.draft(random, counts, [&](int season, std::span<const TeamLine> lines) {
      if (table != nullptr) {
        table->write_lines(first + season, lines);
      } else if (s.keep_standings) {
        piece.lines.insert(piece.lines.end(), lines.begin(), lines.end());
      }
    });
  }
  cpp11::sexp packed(R_NilValue);
  if (table != nullptr) {
    table->write_games(first, count, chunk.results(), chunk.playoff_games());
  } else {
    if (s.keep_games) {
      piece.results.assign(chunk.results().begin(), chunk.results().end());
      piece.playoffs.assign(chunk.playoff_games().begin(), chunk.playoff_games().end());
    }
    std::vector<unsigned char> bytes;
    pack_piece(piece, bytes);
    packed = raw_vector(bytes);
  }
  return result_list({{"counts", count_list(counts, s.options.seeds)}, {"packed", packed}});
}

SEXP unpack_seasons_cpp(SEXP table, SEXP packed) {
  SimulationTable& into = table_of(table);
  if (TYPEOF(packed) != RAWSXP) throw EngineError("Expected packed seasons");
  const std::span<const unsigned char> bytes(RAW(packed),
                                             static_cast<std::size_t>(Rf_xlength(packed)));
  SeasonPiece piece;
  for (std::size_t at = 0; at < bytes.size();) {
    at += unpack_piece(bytes.subspan(at), piece);
    into.write_piece(piece);
  }
  return R_NilValue;
}

}  // namespace gridstat::host
