/*
 * Turns the list that clinching_status_cpp returns into two R data frames and a pair of counts, in
 * the user's own season keys, teams and words. The status table lays out a slot for every team of
 * every season, maps the engine's rows onto the slots and fills idle ones with zeros and NA. The
 * scenario table repeats each scenario over the remaining games of its season, along offsets that
 * the text columns share. Positions are zero-based throughout, and rows_of gathers the user's
 * columns by them. Seasons, teams and status codes out of range end in an EngineError.
 */
#include "host/clinching_tables.h"

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "host/host_columns.h"
#include "host/routines.h"
#include "season/engine_error.h"
#include "season/league.h"

namespace gridstat::host {
namespace {

constexpr int kStatuses = 4;  // clinched, open, eliminated, undetermined
constexpr int kGoalCount = 3;
// These names serve both to read the answer and to label the table. Their order also fixes the
// place of each status in the outlook index, so reordering them would pick the wrong outlook
// words.
constexpr std::array<const char*, kGoalCount> kStatusColumns{"div_status", "playoffs_status",
                                                             "seed1_status"};

// For parts that must be there: R's NULL counts as missing. An optional part has to be read with
// list_element instead, as read_clinching_parts does for needed.
SEXP element(SEXP list, const char* name) {
  SEXP value = list_element(list, name);
  if (Rf_isNull(value)) throw EngineError(std::string("Missing part '") + name + "'");
  return value;
}

// x[at + 1] as R would take it. A vector without class or names loses
// nothing when its elements are copied, which is much the quicker; any
// other goes through R's own subsetting, its class's method included.
cpp11::sexp rows_of(SEXP x, std::span<const int> at) {
  const std::size_t n = at.size();
  // A factor or a date has a class and so takes R's way below, which lets its attributes survive.
  // Positions must lie within x, since the quick copy reads them directly.
  const bool plain = !OBJECT(x) && Rf_isNull(Rf_getAttrib(x, R_NamesSymbol)) &&
                     Rf_isNull(Rf_getAttrib(x, R_DimSymbol));
  const auto type = TYPEOF(x);
  if (plain && (type == INTSXP || type == LGLSXP || type == REALSXP || type == STRSXP)) {
    cpp11::sexp out = new_vector(type, n);
    if (type == REALSXP) {
      const double* from = REAL(x);
      double* to = REAL(out);
      for (std::size_t i = 0; i < n; ++i) to[i] = from[at[i]];
    } else if (type == STRSXP) {
      for (std::size_t i = 0; i < n; ++i) {
        // Strings go in through R's setter rather than a raw pointer, because the garbage
        // collector has to learn of each reference stored in a vector.
        SET_STRING_ELT(out, static_cast<R_xlen_t>(i), STRING_ELT(x, at[i]));
      }
    } else {
      const int* from = type == INTSXP ? INTEGER(x) : LOGICAL(x);
      int* to = type == INTSXP ? INTEGER(out) : LOGICAL(out);
      for (std::size_t i = 0; i < n; ++i) to[i] = from[at[i]];
    }
    return out;
  }
  const OutputColumn<int> index = new_integers(n);
  // R counts from 1, so positions 2 and 0 become the index 3, 1.
  for (std::size_t i = 0; i < n; ++i) index.values[i] = at[i] + 1;
  cpp11::sexp call(cpp11::safe[Rf_lang3](R_BracketSymbol, x, index.vector));
  // A class's own subsetting method may raise an R error; the safe wrapper turns that into a C++
  // exception, so that destructors still run.
  return cpp11::sexp(cpp11::safe[Rf_eval](call, R_BaseEnv));
}

// A data frame of columns of n rows each, with compact row names.
cpp11::sexp data_frame(std::span<const NamedColumn> columns, std::size_t n) {
  cpp11::sexp frame = result_list(columns);
  // R's short form for row names 1 to n is the pair NA, -n: three rows give NA, -3. A frame
  // without rows takes an empty integer vector instead.
  cpp11::sexp row_names = new_vector(INTSXP, n > 0 ? 2 : 0);
  if (n > 0) {
    INTEGER(row_names)[0] = NA_INTEGER;
    INTEGER(row_names)[1] = -static_cast<int>(n);
  }
  cpp11::safe[Rf_setAttrib](frame, R_RowNamesSymbol, row_names);
  cpp11::safe[Rf_setAttrib](frame, R_ClassSymbol, cpp11::safe[Rf_mkString]("data.frame"));
  return frame;
}

std::span<const int> answer_column(SEXP answer, const char* name) {
  return read_integers(element(answer, name));
}

// The engine's rows cover the teams with games; every other slot (season,
// team) is an idle team's. slots[r] is the engine row of slot r, or -1.
std::vector<int> status_slots(SEXP answer, std::size_t n_seasons) {
  const auto sim = answer_column(answer, "sim");
  const auto team = answer_column(answer, "team");
  std::vector<int> slots(n_seasons * kTeams, -1);
  for (std::size_t r = 0; r < sim.size(); ++r) {
    // NA is the smallest integer, so it fails these lower bounds as well. The checks must come
    // before the slot is computed, which would otherwise fall outside the vector.
    if (sim[r] < 1 || static_cast<std::size_t>(sim[r]) > n_seasons || team[r] < 0 ||
        team[r] >= kTeams) {
      throw EngineError("Invalid status row");
    }
    // Seasons count from 1 and teams from 0, so season 2, team 3 has slot kTeams + 3. A slot
    // already filled means two engine rows for the same team and season, which is refused.
    int& slot = slots[static_cast<std::size_t>(sim[r] - 1) * kTeams + team[r]];
    if (slot >= 0) throw EngineError("Invalid status row");
    slot = static_cast<int>(r);
  }
  return slots;
}

// A count column of the status table: an idle team's counts are zeros.
cpp11::sexp slot_counts(std::span<const int> values, std::span<const int> slots) {
  const OutputColumn<int> out = new_integers(slots.size());
  for (std::size_t r = 0; r < slots.size(); ++r) {
    out.values[r] = slots[r] < 0 ? 0 : values[slots[r]];
  }
  return out.vector;
}

// A status code (1 to 4) from 0, kStatuses for NA: an idle team's, or a goal
// not analysed.
std::vector<int> status_codes(std::span<const int> values, std::span<const int> slots) {
  std::vector<int> codes(slots.size(), kStatuses);
  for (std::size_t r = 0; r < slots.size(); ++r) {
    // Such a row keeps the kStatuses it was filled with. With four statuses, engine values 1, 4
    // and NA become the codes 0, 3 and 4.
    if (slots[r] < 0 || values[slots[r]] == NA_INTEGER) continue;
    const int code = values[slots[r]];
    if (code < 1 || code > kStatuses) throw EngineError("Invalid status");
    codes[r] = code - 1;
  }
  return codes;
}

// One string per row from its code into `labels`; the last code is NA.
cpp11::sexp coded_strings(std::span<const int> codes, SEXP labels) {
  cpp11::sexp out = new_vector(STRSXP, codes.size());
  // The number of labels doubles as the code for NA, so it has to equal kStatuses, which
  // status_table checks before it calls this.
  const int missing = static_cast<int>(Rf_xlength(labels));
  for (std::size_t r = 0; r < codes.size(); ++r) {
    if (codes[r] > missing) throw EngineError("Invalid status");
    SET_STRING_ELT(out, static_cast<R_xlen_t>(r),
                   codes[r] == missing ? NA_STRING : STRING_ELT(labels, codes[r]));
  }
  return out;
}

cpp11::sexp status_table(SEXP answer, const ClinchingParts& parts) {
  const auto n_seasons = static_cast<std::size_t>(Rf_xlength(parts.keys));
  const std::vector<int> slots = status_slots(answer, n_seasons);
  const std::size_t n = slots.size();
  std::vector<int> season(n);
  std::vector<int> team(n);
  for (std::size_t r = 0; r < n; ++r) {
    // Undoes the slot numbering of status_slots: the quotient is the zero-based season and the
    // remainder the team, so rows run through all teams of a season before the next one.
    season[r] = static_cast<int>(r / kTeams);
    team[r] = static_cast<int>(r % kTeams);
  }
  SEXP status_names = element(parts.words, "status");
  SEXP outlook = element(parts.words, "outlook");
  // Three statuses with five codes each, NA among them, make 5 * 5 * 5 = 125 outlooks. The index
  // built below reaches 124, so a shorter vector would be read past its end.
  if (Rf_xlength(status_names) != kStatuses || TYPEOF(outlook) != STRSXP ||
      Rf_xlength(outlook) != (kStatuses + 1) * (kStatuses + 1) * (kStatuses + 1)) {
    throw EngineError("Invalid status words");
  }
  // Room for every column at once: a column moved is a column protected anew.
  std::vector<NamedColumn> columns;
  // Four identifying columns, four counts, three statuses and the outlook make 12; a column added
  // to the table should raise this too.
  columns.reserve(12);
  columns.emplace_back(CHAR(STRING_ELT(parts.key_name, 0)), rows_of(parts.keys, season));
  columns.emplace_back("team", rows_of(element(parts.layout, "team"), team));
  columns.emplace_back("division", rows_of(element(parts.layout, "division_of"), team));
  columns.emplace_back("conference", rows_of(element(parts.layout, "conference_of"), team));
  for (const char* count : {"wins", "losses", "ties", "games_left"}) {
    columns.emplace_back(count, slot_counts(answer_column(answer, count), slots));
  }
  // Every outlook there can be is worded once, by the codes of the three
  // statuses (NA the last), the division title's varying slowest.
  std::vector<int> line(n, 0);
  for (const char* goal : kStatusColumns) {
    const std::vector<int> codes = status_codes(answer_column(answer, goal), slots);
    columns.emplace_back(goal, coded_strings(codes, status_names));
    // Reads the three codes as digits in base 5. Codes 0, 1 and 4 give 0, then 0 * 5 + 1 = 1, then
    // 1 * 5 + 4 = 9, so the row takes the outlook at position 9.
    for (std::size_t r = 0; r < n; ++r) line[r] = line[r] * (kStatuses + 1) + codes[r];
  }
  columns.emplace_back("outlook", rows_of(outlook, line));
  return data_frame(columns, n);
}

// The remaining games of every season in their order: season s (1-based)
// holds rows[first[s - 1]] up to rows[first[s]].
struct SeasonGameRows {
  std::vector<int> first;
  std::vector<int> rows;
};

// A counting sort that keeps the games of a season in their given order. For seasons 2, 1, 2 the
// counts 0, 1, 2 add up to first = 0, 1, 3, and rows becomes 1, 0, 2: game 1 for season 1, then
// games 0 and 2 for season 2.
SeasonGameRows season_game_rows(std::span<const int> sim, std::size_t n_seasons) {
  SeasonGameRows index{std::vector<int>(n_seasons + 1, 0), std::vector<int>(sim.size())};
  for (int s : sim) {
    if (s < 1 || static_cast<std::size_t>(s) > n_seasons) throw EngineError("Invalid season");
    ++index.first[s];
  }
  for (std::size_t s = 0; s < n_seasons; ++s) index.first[s + 1] += index.first[s];
  // The write positions advance in a copy, because first must keep the season bounds for its
  // readers.
  std::vector<int> next(index.first.begin(), index.first.end() - 1);
  for (std::size_t g = 0; g < sim.size(); ++g) index.rows[next[sim[g] - 1]++] = static_cast<int>(g);
  return index;
}

// Where the scenarios' rows lie: scenario k's rows are offsets[k] up to
// offsets[k + 1], one per remaining game of its season (`game`), and each
// row's season and team.
struct ScenarioPlaces {
  OutputColumn<int> offsets;
  std::vector<int> game, season, team;
  SeasonGameRows seasons;          // the remaining games by season
  OutputColumn<int> season_games;  // where scenario k's season starts in seasons.rows
};

// Goes over the scenarios twice: first to check them and add up their rows, then to fill the
// columns in space reserved once. If season 1 has one game and season 2 has two, scenarios of
// seasons 2, 2, 1 get offsets 0, 2, 4, 5 and season_games 1, 1, 0. A season without remaining
// games gives its scenarios no rows, so two neighbouring offsets are equal.
ScenarioPlaces scenario_places(SEXP answer, const ClinchingParts& parts) {
  const auto sims = answer_column(answer, "scenario_sim");
  const auto teams = answer_column(answer, "scenario_team");
  const auto n_seasons = static_cast<std::size_t>(Rf_xlength(parts.keys));
  ScenarioPlaces places{new_integers(sims.size() + 1),
                        {},
                        {},
                        {},
                        season_game_rows(read_integers(element(parts.open, "sim")), n_seasons),
                        new_integers(sims.size())};
  const SeasonGameRows& index = places.seasons;
  places.offsets.values[0] = 0;
  std::size_t n = 0;
  for (std::size_t k = 0; k < sims.size(); ++k) {
    // Must precede the reads of index.first, which this season number indexes; the second loop
    // relies on it and does not check again.
    if (sims[k] < 1 || static_cast<std::size_t>(sims[k]) > n_seasons || teams[k] < 0 ||
        teams[k] >= kTeams) {
      throw EngineError("Invalid scenario");
    }
    n += static_cast<std::size_t>(index.first[sims[k]] - index.first[sims[k] - 1]);
  }
  places.game.reserve(n);
  places.season.reserve(n);
  places.team.reserve(n);
  for (std::size_t k = 0; k < sims.size(); ++k) {
    const int first = index.first[sims[k] - 1];
    const int end = index.first[sims[k]];
    places.season_games.values[k] = first;
    for (int g = first; g < end; ++g) {
      places.game.push_back(index.rows[g]);
      // Stored from 0, unlike the engine's season, because rows_of takes it as a position in the
      // user's keys.
      places.season.push_back(sims[k] - 1);
      places.team.push_back(teams[k]);
    }
    places.offsets.values[k + 1] = static_cast<int>(places.game.size());
  }
  return places;
}

cpp11::sexp integer_rows(std::span<const int> values, std::span<const int> at) {
  const OutputColumn<int> out = new_integers(at.size());
  for (std::size_t i = 0; i < at.size(); ++i) out.values[i] = values[at[i]];
  return out.vector;
}

cpp11::sexp scenario_table(SEXP answer, const ClinchingParts& parts) {
  const ScenarioPlaces places = scenario_places(answer, parts);
  // The offsets have one entry more than there are scenarios, the last being the total number of
  // rows.
  const std::size_t k = places.offsets.values.size() - 1;
  const std::size_t n = places.game.size();
  const auto proves = answer_column(answer, "scenario_proves");
  const auto tosses = answer_column(answer, "scenario_coin_toss");
  if (proves.size() != k || tosses.size() != k) throw EngineError("Invalid scenario");
  const OutputColumn<int> proof = new_integers(k);
  cpp11::sexp coin_toss = new_vector(LGLSXP, k);
  int* toss = LOGICAL(coin_toss);
  for (std::size_t s = 0; s < k; ++s) {
    // The engine's codes count from 1 and are moved to count from 0. NA is kept apart, since
    // subtracting 1 from the smallest integer would overflow.
    proof.values[s] = proves[s] == NA_INTEGER ? NA_INTEGER : proves[s] - 1;
    toss[s] = tosses[s] == NA_INTEGER ? NA_LOGICAL : tosses[s] == 1;
  }
  SEXP goal = element(answer, "scenario_goal");
  SEXP result = element(answer, "scenario_result");
  // The lines read each season's games once, in season order.
  const std::span<const int> by_season = places.seasons.rows;
  // The list is unnamed, so its order is the contract with scenario_lines. Both team columns are
  // sorted by season here to match season_games: the first game of scenario k is at
  // season_games[k], and its others follow.
  cpp11::writable::list inputs(
      {element(answer, "scenario_team"), goal, proof.vector, coin_toss, places.offsets.vector,
       integer_rows(read_integers(element(parts.open, "away")), by_season),
       integer_rows(read_integers(element(parts.open, "home")), by_season), result, parts.needed,
       element(parts.layout, "team_names"), places.season_games.vector});
  cpp11::sexp lines = scenario_lines(inputs, true);
  cpp11::sexp rows =
      scenario_rows_cpp(places.offsets.vector, goal, proof.vector, coin_toss, lines, result,
                        element(parts.words, "goals"), element(parts.words, "proves"),
                        element(parts.words, "outcomes"));
  std::vector<NamedColumn> columns;
  // Eleven counts the optional needed column; without it ten are used. The parts of rows are taken
  // by position: scenario, goal, proves, coin toss, outcome and description.
  columns.reserve(11);
  columns.emplace_back("scenario", VECTOR_ELT(rows, 0));
  columns.emplace_back(CHAR(STRING_ELT(parts.key_name, 0)), rows_of(parts.keys, places.season));
  columns.emplace_back("team", rows_of(element(parts.layout, "team"), places.team));
  columns.emplace_back("goal", VECTOR_ELT(rows, 1));
  columns.emplace_back("proves", VECTOR_ELT(rows, 2));
  columns.emplace_back("coin_toss", VECTOR_ELT(rows, 3));
  // The user's team columns are still in their given order, so they are read through the game
  // numbers in places.game and not through the season order used for the lines.
  columns.emplace_back("away", rows_of(parts.away, places.game));
  columns.emplace_back("home", rows_of(parts.home, places.game));
  columns.emplace_back("outcome", VECTOR_ELT(rows, 4));
  // Taken as it stands, so it must already have one entry per row of this table, in the same
  // order.
  if (!Rf_isNull(parts.needed)) columns.emplace_back("needed", parts.needed);
  columns.emplace_back("description", VECTOR_ELT(rows, 5));
  return data_frame(columns, n);
}

}  // namespace

SEXP clinching_tables(SEXP answer, const ClinchingParts& parts) {
  // Checked ahead of both tables, since each reads the first string of key_name to name its season
  // column.
  if (TYPEOF(parts.key_name) != STRSXP || Rf_xlength(parts.key_name) != 1) {
    throw EngineError("Invalid season column name");
  }
  cpp11::sexp status = status_table(answer, parts);
  cpp11::sexp scenarios = scenario_table(answer, parts);
  const OutputColumn<int> counts = new_integers(2);
  counts.values[0] = answer_column(answer, "group_checks")[0];
  counts.values[1] = answer_column(answer, "group_checks_incomplete")[0];
  cpp11::sexp names = new_vector(STRSXP, 2);
  SET_STRING_ELT(names, 0, cpp11::safe[Rf_mkChar]("finished"));
  SET_STRING_ELT(names, 1, cpp11::safe[Rf_mkChar]("incomplete"));
  cpp11::safe[Rf_setAttrib](counts.vector, R_NamesSymbol, names);
  return result_list(
      {{"status", status}, {"scenarios", scenarios}, {"group_checks", counts.vector}});
}

// The struct holds bare SEXPs and protects nothing, so the list must stay reachable for R while
// the parts are in use.
ClinchingParts read_clinching_parts(SEXP parts) {
  return {element(parts, "keys"),   element(parts, "key_name"), element(parts, "open"),
          element(parts, "away"),   element(parts, "home"),     list_element(parts, "needed"),
          element(parts, "layout"), element(parts, "words")};
}

}  // namespace gridstat::host
