#pragma once

#include "host/r_api.h"

namespace gridstat::host {

// The routines behind the registered .Call entries. Each receives arguments
// already converted by its entry function and returns the R result.
SEXP clinching_status_cpp(SEXP games, SEXP remaining, SEXP seeds, SEXP goals, bool scenarios,
                          bool search, bool self_check, int group_checks);
// The finished tables of an analysis (see clinching_tables.h); and the whole
// call in one, from the user's tables as they come, for tables of the common
// kind (R's NULL otherwise, for R to read and check them).
SEXP clinching_tables_cpp(SEXP answer, SEXP parts);
SEXP clinching_quick_cpp(SEXP played, SEXP remaining, SEXP layout, SEXP seeds, SEXP goals,
                         bool scenarios, bool search, bool self_check, int group_checks,
                         SEXP words);
SEXP clinching_scenarios_cpp(SEXP played, SEXP week, SEXP later, int seeds, SEXP goals, SEXP teams,
                             int query_limit);
SEXP elo_week_cpp(SEXP season, SEXP away, SEXP home, SEXP home_adjust, SEXP home_field,
                  SEXP amplify, SEXP result, SEXP team_season, SEXP team, SEXP elo);
// The same week under the rating model's weights (an 11th argument).
SEXP elo_week_model_cpp(SEXP season, SEXP away, SEXP home, SEXP home_adjust, SEXP home_field,
                        SEXP amplify, SEXP result, SEXP team_season, SEXP team, SEXP elo,
                        SEXP model);
SEXP draft_ranks_cpp(SEXP season_list, SEXP sim, SEXP team, SEXP div_rank, SEXP conf_rank,
                     SEXP exit, int depth);
SEXP positions_of_cpp(SEXP x, int value);
// A factor from integer values by a table of codes; the sorted distinct
// values of columns of positive integers, or NULL when they reach too far.
SEXP coded_factor_cpp(SEXP values, SEXP codes, SEXP levels);
SEXP counted_seasons_cpp(SEXP columns);
SEXP game_columns_cpp(SEXP away, SEXP home, SEXP type, SEXP teams, SEXP result, SEXP away_score,
                      SEXP home_score);
SEXP standings_cpp(SEXP season_list, SEXP season_status, int ranking, int depth, int seeds);
// The one-line description of every witness scenario, written at once or
// when first read (deferred).
SEXP scenario_lines_cpp(SEXP team, SEXP goal, SEXP proves, SEXP coin_toss, SEXP offsets, SEXP away,
                        SEXP home, SEXP result, SEXP needed, SEXP names, bool deferred);
// The same from the list of those ten inputs and an eleventh, where each
// scenario's games start among away and home (R's NULL: at its offset, one
// game per row), so that the scenarios of a season share its games.
SEXP scenario_lines(SEXP inputs, bool deferred);
// The scenario table's columns, one row per scenario and game; its words
// are written when first read.
SEXP scenario_rows_cpp(SEXP offsets, SEXP goal, SEXP proves, SEXP coin_toss, SEXP lines,
                       SEXP result, SEXP goal_labels, SEXP proof_labels, SEXP outcome_labels);

// Simulated seasons: a table for the whole answer, a chunk of seasons played
// into it (or packed when no table is given), packed seasons read into it,
// and the table's columns.
SEXP simulation_table_cpp(SEXP setup);
SEXP simulate_chunk_cpp(SEXP setup, SEXP target, int first, int count);
SEXP unpack_seasons_cpp(SEXP table, SEXP packed);
SEXP simulation_result_cpp(SEXP table);

// A chunk whose margins another model gives: started, given its regular
// season's margins (it ranks and returns the first playoff round), given
// each round's margins (returns the next round, NULL after the final), and
// finished like a chunk played by the rating model.
SEXP chunk_start_cpp(SEXP setup, int first, int count);
SEXP chunk_results_cpp(SEXP chunk, SEXP results);
SEXP chunk_round_cpp(SEXP chunk, SEXP margins);
SEXP chunk_finish_cpp(SEXP chunk, SEXP target);

}  // namespace gridstat::host
