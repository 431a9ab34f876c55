/*
 * Exposes the engine's routines to R's .Call interface. Each entry function runs its work inside
 * call_frame, directly or through elo_week_entry: it converts the arguments that need a fixed
 * type, then calls the routine of the matching name in gridstat::host. Arguments whose R type the
 * routine must see for itself go through unconverted. A table pairs the entries with their names
 * and argument counts, and register_routines gives it to R and closes the other ways of finding a
 * symbol. A new entry therefore needs a function, a table row and a matching count.
 */
#include "host/r_api.h"

#include "host/call_frame.h"
#include "host/deferred_strings.h"
#include "host/registration.h"
#include "host/routines.h"

using gridstat::host::as_bool;
using gridstat::host::as_doubles;
using gridstat::host::as_int;
using gridstat::host::as_integers;
using gridstat::host::as_list;
using gridstat::host::as_logicals;
using gridstat::host::call_frame;

namespace {

// Both rating-week entries take the same ten columns, converted alike; the
// one under the model's settings takes its weights as well (null otherwise).
SEXP elo_week_entry(SEXP season, SEXP away, SEXP home, SEXP home_adjust, SEXP home_field,
                    SEXP amplify, SEXP result, SEXP team_season, SEXP team, SEXP elo, SEXP model) {
  return call_frame([&] {
    // The week routine reads its columns with readers that refuse other types, so a column of
    // doubles given for integers has to be converted here first.
    SEXP seasons = as_integers(season);
    SEXP away_teams = as_integers(away);
    SEXP home_teams = as_integers(home);
    SEXP adjustments = as_doubles(home_adjust);
    SEXP home_fields = as_logicals(home_field);
    SEXP amplified = as_logicals(amplify);
    SEXP results = as_integers(result);
    SEXP team_seasons = as_integers(team_season);
    SEXP teams = as_integers(team);
    SEXP ratings = as_doubles(elo);
    // This is C++'s null pointer, passed only by the entry without a model. R's NULL is a real
    // object and not equal to it, so a NULL model from R goes on to the conversion below instead
    // of choosing the default weights.
    if (model == nullptr) {
      return gridstat::host::elo_week_cpp(seasons, away_teams, home_teams, adjustments, home_fields,
                                          amplified, results, team_seasons, teams, ratings);
    }
    // Converted after the ten columns, so a malformed column is reported before malformed weights.
    SEXP weights = as_doubles(model);
    return gridstat::host::elo_week_model_cpp(seasons, away_teams, home_teams, adjustments,
                                              home_fields, amplified, results, team_seasons, teams,
                                              ratings, weights);
  });
}

}  // namespace

// Entry functions, named as registered. Each converts every argument inside
// the frame, so that a conversion failure is an R error like any other, and
// left to right, which fixes the message when several are malformed.
extern "C" {

// Both arguments go on as R gave them; the frame still matters, because the routine itself can
// fail.
SEXP _gridstat_chunk_finish_cpp(SEXP chunk, SEXP target) {
  return call_frame([&] { return gridstat::host::chunk_finish_cpp(chunk, target); });
}

SEXP _gridstat_chunk_results_cpp(SEXP chunk, SEXP results) {
  // With a single conversion there is no order to fix, so it can stand inside the call; it still
  // runs within the frame.
  return call_frame([&] { return gridstat::host::chunk_results_cpp(chunk, as_integers(results)); });
}

SEXP _gridstat_chunk_round_cpp(SEXP chunk, SEXP margins) {
  return call_frame([&] { return gridstat::host::chunk_round_cpp(chunk, as_integers(margins)); });
}

SEXP _gridstat_chunk_start_cpp(SEXP setup, SEXP first, SEXP count) {
  return call_frame([&] {
    // Each conversion gets its own statement because C++ leaves the order in which function
    // arguments are evaluated open. Nested in the call, a bad `first` and a bad `count` could be
    // reported in either order.
    SEXP setup_list = as_list(setup);
    const int first_season = as_int(first);
    const int seasons = as_int(count);
    return gridstat::host::chunk_start_cpp(setup_list, first_season, seasons);
  });
}

SEXP _gridstat_clinching_status_cpp(SEXP games, SEXP remaining, SEXP seeds, SEXP goals,
                                    SEXP scenarios, SEXP search, SEXP self_check,
                                    SEXP group_checks) {
  return call_frame([&] {
    SEXP games_list = as_list(games);
    SEXP remaining_list = as_list(remaining);
    // Here the seeds are a whole integer column, while the scenarios entry below takes a single
    // number under the same parameter name.
    SEXP seed_column = as_integers(seeds);
    SEXP goal_flags = as_logicals(goals);
    const bool want_scenarios = as_bool(scenarios);
    const bool want_search = as_bool(search);
    const bool want_self_check = as_bool(self_check);
    const int samples = as_int(group_checks);
    return gridstat::host::clinching_status_cpp(games_list, remaining_list, seed_column, goal_flags,
                                                want_scenarios, want_search, want_self_check,
                                                samples);
  });
}

SEXP _gridstat_clinching_quick_cpp(SEXP played, SEXP remaining, SEXP layout, SEXP seeds, SEXP goals,
                                   SEXP scenarios, SEXP search, SEXP self_check, SEXP group_checks,
                                   SEXP words) {
  // `played`, `remaining` and `seeds` are passed on raw, so the routine has to deal with their
  // types. The other arguments are converted first, and a malformed layout is thus reported before
  // anything the routine finds in those three.
  return call_frame([&] {
    SEXP layout_list = as_list(layout);
    SEXP goal_flags = as_logicals(goals);
    const bool want_scenarios = as_bool(scenarios);
    const bool want_search = as_bool(search);
    const bool want_self_check = as_bool(self_check);
    const int samples = as_int(group_checks);
    SEXP word_list = as_list(words);
    return gridstat::host::clinching_quick_cpp(played, remaining, layout_list, seeds, goal_flags,
                                               want_scenarios, want_search, want_self_check,
                                               samples, word_list);
  });
}

SEXP _gridstat_clinching_tables_cpp(SEXP answer, SEXP parts) {
  return call_frame([&] {
    SEXP answer_list = as_list(answer);
    SEXP part_list = as_list(parts);
    return gridstat::host::clinching_tables_cpp(answer_list, part_list);
  });
}

SEXP _gridstat_clinching_scenarios_cpp(SEXP played, SEXP week, SEXP later, SEXP seeds, SEXP goals,
                                       SEXP teams, SEXP query_limit) {
  return call_frame([&] {
    SEXP played_list = as_list(played);
    SEXP week_list = as_list(week);
    SEXP later_list = as_list(later);
    // A single count, unlike the seed column of the status entry, so the two entries cannot share
    // their conversions.
    const int seed_count = as_int(seeds);
    SEXP goal_flags = as_logicals(goals);
    SEXP team_flags = as_logicals(teams);
    const int limit = as_int(query_limit);
    return gridstat::host::clinching_scenarios_cpp(played_list, week_list, later_list, seed_count,
                                                   goal_flags, team_flags, limit);
  });
}

SEXP _gridstat_coded_factor_cpp(SEXP values, SEXP codes, SEXP levels) {
  // `levels` goes through unconverted; only the values and the code table are made integer.
  return call_frame([&] {
    SEXP value_column = as_integers(values);
    SEXP code_table = as_integers(codes);
    return gridstat::host::coded_factor_cpp(value_column, code_table, levels);
  });
}

SEXP _gridstat_counted_seasons_cpp(SEXP columns) {
  return call_frame([&] { return gridstat::host::counted_seasons_cpp(as_list(columns)); });
}

SEXP _gridstat_draft_ranks_cpp(SEXP season_list, SEXP sim, SEXP team, SEXP div_rank, SEXP conf_rank,
                               SEXP exit, SEXP depth) {
  return call_frame([&] {
    // The routine reads these columns with strict readers that accept integer vectors only, and
    // takes the depth as a plain int, so everything is brought to those types here.
    SEXP list = as_list(season_list);
    SEXP sims = as_integers(sim);
    SEXP teams = as_integers(team);
    SEXP division_ranks = as_integers(div_rank);
    SEXP conference_ranks = as_integers(conf_rank);
    SEXP exits = as_integers(exit);
    const int tie_depth = as_int(depth);
    return gridstat::host::draft_ranks_cpp(list, sims, teams, division_ranks, conference_ranks,
                                           exits, tie_depth);
  });
}

SEXP _gridstat_elo_week_cpp(SEXP season, SEXP away, SEXP home, SEXP home_adjust, SEXP home_field,
                            SEXP amplify, SEXP result, SEXP team_season, SEXP team, SEXP elo) {
  // The null pointer tells the shared helper that there is no model argument; R itself never
  // passes one.
  return elo_week_entry(season, away, home, home_adjust, home_field, amplify, result, team_season,
                        team, elo, nullptr);
}

SEXP _gridstat_elo_week_model_cpp(SEXP season, SEXP away, SEXP home, SEXP home_adjust,
                                  SEXP home_field, SEXP amplify, SEXP result, SEXP team_season,
                                  SEXP team, SEXP elo, SEXP model) {
  return elo_week_entry(season, away, home, home_adjust, home_field, amplify, result, team_season,
                        team, elo, model);
}

SEXP _gridstat_game_columns_cpp(SEXP away, SEXP home, SEXP type, SEXP teams, SEXP result,
                                SEXP away_score, SEXP home_score) {
  // Nothing is converted, because the routine chooses its path by the type of each column.
  // Strings, whole doubles and integers are looked up differently, factors are turned away, and
  // integer scores are returned as integers. A conversion here would hide those differences and
  // could copy columns that the routine hands back as they are.
  return call_frame([&] {
    return gridstat::host::game_columns_cpp(away, home, type, teams, result, away_score,
                                            home_score);
  });
}

SEXP _gridstat_positions_of_cpp(SEXP x, SEXP value) {
  return call_frame([&] {
    SEXP column = as_integers(x);
    // The wanted value is a single int, converted after the column it is searched for in.
    const int wanted = as_int(value);
    return gridstat::host::positions_of_cpp(column, wanted);
  });
}

SEXP _gridstat_standings_cpp(SEXP season_list, SEXP season_status, SEXP ranking, SEXP depth,
                             SEXP seeds) {
  return call_frame([&] {
    SEXP list = as_list(season_list);
    // The order of these statements is the order of the parameters, and so decides which of
    // several malformed arguments is named.
    SEXP status = as_integers(season_status);
    const int ranking_level = as_int(ranking);
    const int tie_depth = as_int(depth);
    const int seed_count = as_int(seeds);
    return gridstat::host::standings_cpp(list, status, ranking_level, tie_depth, seed_count);
  });
}

SEXP _gridstat_scenario_lines_cpp(SEXP team, SEXP goal, SEXP proves, SEXP coin_toss, SEXP offsets,
                                  SEXP away, SEXP home, SEXP result, SEXP needed, SEXP names,
                                  SEXP deferred) {
  return call_frame([&] {
    // The only argument converted here, although it comes last; an error in it is therefore raised
    // before the routine looks at the other ten.
    const bool later = as_bool(deferred);
    return gridstat::host::scenario_lines_cpp(team, goal, proves, coin_toss, offsets, away, home,
                                              result, needed, names, later);
  });
}

SEXP _gridstat_scenario_rows_cpp(SEXP offsets, SEXP goal, SEXP proves, SEXP coin_toss, SEXP lines,
                                 SEXP result, SEXP goal_labels, SEXP proof_labels,
                                 SEXP outcome_labels) {
  // All nine arguments reach the routine unconverted, so its own checks decide which types are
  // accepted.
  return call_frame([&] {
    return gridstat::host::scenario_rows_cpp(offsets, goal, proves, coin_toss, lines, result,
                                             goal_labels, proof_labels, outcome_labels);
  });
}

SEXP _gridstat_simulate_chunk_cpp(SEXP setup, SEXP target, SEXP first, SEXP count) {
  return call_frame([&] {
    // `target` is passed on untouched, while the setup and the two numbers are converted in
    // parameter order.
    SEXP setup_list = as_list(setup);
    const int first_season = as_int(first);
    const int seasons = as_int(count);
    return gridstat::host::simulate_chunk_cpp(setup_list, target, first_season, seasons);
  });
}

SEXP _gridstat_simulation_result_cpp(SEXP table) {
  return call_frame([&] { return gridstat::host::simulation_result_cpp(table); });
}

SEXP _gridstat_simulation_table_cpp(SEXP setup) {
  return call_frame([&] { return gridstat::host::simulation_table_cpp(as_list(setup)); });
}

SEXP _gridstat_unpack_seasons_cpp(SEXP table, SEXP packed) {
  return call_frame([&] { return gridstat::host::unpack_seasons_cpp(table, packed); });
}

}  // extern "C"

namespace {

// R stores every routine as a DL_FUNC; the detour through void (*)() is the
// conversion that the compiler accepts for any function type.
template <class Function>
DL_FUNC routine(Function* function) {
  // The cast drops the signature, so the compiler no longer checks how the function is called. R
  // rebuilds the call from the argument count in the table.
  return reinterpret_cast<DL_FUNC>(reinterpret_cast<void (*)()>(function));
}

// The number in each row must equal the count of SEXP parameters of its function: 10 for the plain
// rating week, 11 for the one that adds the model. R checks a call against this number and passes
// that many arguments, so a wrong one is not caught at compile time. The row of nulls ends the
// table; without it R would read past the array.
const R_CallMethodDef call_table[] = {
    {"_gridstat_clinching_scenarios_cpp", routine(&_gridstat_clinching_scenarios_cpp), 7},
    {"_gridstat_chunk_finish_cpp", routine(&_gridstat_chunk_finish_cpp), 2},
    {"_gridstat_chunk_results_cpp", routine(&_gridstat_chunk_results_cpp), 2},
    {"_gridstat_chunk_round_cpp", routine(&_gridstat_chunk_round_cpp), 2},
    {"_gridstat_chunk_start_cpp", routine(&_gridstat_chunk_start_cpp), 3},
    {"_gridstat_clinching_quick_cpp", routine(&_gridstat_clinching_quick_cpp), 10},
    {"_gridstat_clinching_status_cpp", routine(&_gridstat_clinching_status_cpp), 8},
    {"_gridstat_clinching_tables_cpp", routine(&_gridstat_clinching_tables_cpp), 2},
    {"_gridstat_coded_factor_cpp", routine(&_gridstat_coded_factor_cpp), 3},
    {"_gridstat_counted_seasons_cpp", routine(&_gridstat_counted_seasons_cpp), 1},
    {"_gridstat_draft_ranks_cpp", routine(&_gridstat_draft_ranks_cpp), 7},
    {"_gridstat_elo_week_cpp", routine(&_gridstat_elo_week_cpp), 10},
    {"_gridstat_elo_week_model_cpp", routine(&_gridstat_elo_week_model_cpp), 11},
    {"_gridstat_game_columns_cpp", routine(&_gridstat_game_columns_cpp), 7},
    {"_gridstat_positions_of_cpp", routine(&_gridstat_positions_of_cpp), 2},
    {"_gridstat_scenario_lines_cpp", routine(&_gridstat_scenario_lines_cpp), 11},
    {"_gridstat_scenario_rows_cpp", routine(&_gridstat_scenario_rows_cpp), 9},
    {"_gridstat_simulate_chunk_cpp", routine(&_gridstat_simulate_chunk_cpp), 4},
    {"_gridstat_simulation_result_cpp", routine(&_gridstat_simulation_result_cpp), 1},
    {"_gridstat_simulation_table_cpp", routine(&_gridstat_simulation_table_cpp), 1},
    {"_gridstat_standings_cpp", routine(&_gridstat_standings_cpp), 5},
    {"_gridstat_unpack_seasons_cpp", routine(&_gridstat_unpack_seasons_cpp), 2},
    {nullptr, nullptr, 0},
};

}  // namespace

void gridstat::host::register_routines(DllInfo* dll) {
  // The table goes in the .Call slot; the null slots are those for .C, .Fortran and .External
  // routines, of which there are none.
  R_registerRoutines(dll, nullptr, call_table, nullptr, nullptr);
  // R no longer searches the library for names outside the table, so an entry function without a
  // row cannot be reached.
  R_useDynamicSymbols(dll, FALSE);
  // R code must call through the registered symbol objects; a routine's name given as a character
  // string is refused.
  R_forceSymbols(dll, TRUE);
  gridstat::host::register_deferred_strings(dll);
}
