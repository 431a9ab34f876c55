#include "host/routines.h"

#include <cstring>
#include <memory>

#include "host/call_frame.h"
#include "host/elo_model_reader.h"
#include "host/host_columns.h"
#include "host/r_random.h"
#include "host/simulation_table.h"
#include "simulation/packed_piece.h"
#include "simulation/season_chunk.h"

namespace gridstat::host {
namespace {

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
               read_elo_model(list_element(setup, "model"))};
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

// The chunk's draft, its seasons written into the table or packed, and its
// counts: the last step of every way of playing a chunk.
cpp11::sexp finish_chunk(SeasonChunk& chunk, const ChunkSetup& s, SEXP target, int first,
                         int count) {
  SimulationTable* table = Rf_isNull(target) ? nullptr : &table_of(target);
  SeasonCounts counts;
  SeasonPiece piece{first, count, {}, {}, {}};
  {
    RRandom random;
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

// A chunk whose games another model plays, kept between the calls that
// give its margins: the setup list stays protected as long as the chunk
// views its columns.
struct ChunkHandle {
  ChunkHandle(SEXP setup_list, int first_season, int count)
      : setup(setup_list),
        s(read_setup(setup_list, count)),
        chunk(s.schedule, s.league, s.options),
        first(first_season) {}

  cpp11::sexp setup;
  ChunkSetup s;
  SeasonChunk chunk;
  int first;
};

ChunkHandle& handle_of(SEXP pointer) {
  if (TYPEOF(pointer) != EXTPTRSXP || R_ExternalPtrAddr(pointer) == nullptr) {
    throw EngineError("Expected a chunk of seasons");
  }
  return *static_cast<ChunkHandle*>(R_ExternalPtrAddr(pointer));
}

void finalize_handle(SEXP pointer) {
  delete static_cast<ChunkHandle*>(R_ExternalPtrAddr(pointer));
  R_ClearExternalPtr(pointer);
}

// The games of the next playoff round, seasons numbered over the whole
// simulation and teams from 1; R's NULL once the final is played.
cpp11::sexp round_games(ChunkHandle& h) {
  const std::span<const PlayoffGame> games = h.chunk.round_games();
  if (games.empty()) return R_NilValue;
  const auto sim = new_integers(games.size());
  const auto away = new_integers(games.size());
  const auto home = new_integers(games.size());
  for (std::size_t i = 0; i < games.size(); ++i) {
    sim.values[i] = h.first + games[i].season;
    away.values[i] = games[i].away + 1;
    home.values[i] = games[i].home + 1;
  }
  const auto round = new_integers(1);
  round.values[0] = h.chunk.round();
  return result_list(
      {{"sim", sim.vector}, {"away", away.vector}, {"home", home.vector}, {"round", round.vector}});
}

}  // namespace

SEXP simulation_table_cpp(SEXP setup) { return new_table(setup); }

SEXP simulation_result_cpp(SEXP table) { return table_of(table).result(); }

// Without a table the chunk's seasons come back packed, for a process that
// collects them into its own.
SEXP simulate_chunk_cpp(SEXP setup, SEXP target, int first, int count) {
  const ChunkSetup s = read_setup(setup, count);
  SeasonChunk chunk(s.schedule, s.league, s.options);
  {
    RRandom random;
    chunk.play_regular_season(s.ratings, random);
    chunk.rank(random);
    chunk.play_playoffs(random);
  }
  return finish_chunk(chunk, s, target, first, count);
}

SEXP chunk_start_cpp(SEXP setup, int first, int count) {
  auto handle = std::make_unique<ChunkHandle>(setup, first, count);
  cpp11::sexp pointer(cpp11::safe[R_MakeExternalPtr](handle.get(), R_NilValue, R_NilValue));
  R_RegisterCFinalizerEx(pointer, finalize_handle, TRUE);
  handle.release();
  return pointer;
}

SEXP chunk_results_cpp(SEXP chunk, SEXP results) {
  ChunkHandle& h = handle_of(chunk);
  h.chunk.set_results(read_integers(results));
  {
    RRandom random;
    h.chunk.rank(random);
  }
  return round_games(h);
}

SEXP chunk_round_cpp(SEXP chunk, SEXP margins) {
  ChunkHandle& h = handle_of(chunk);
  h.chunk.finish_round(read_integers(margins));
  return round_games(h);
}

SEXP chunk_finish_cpp(SEXP chunk, SEXP target) {
  ChunkHandle& h = handle_of(chunk);
  return finish_chunk(h.chunk, h.s, target, h.first, h.s.options.seasons);
}

SEXP unpack_seasons_cpp(SEXP table, SEXP packed) {
  table_of(table).collect(packed);
  return R_NilValue;
}

}  // namespace gridstat::host
