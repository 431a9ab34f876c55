# Every call of a native routine, one thin wrapper each. The callers prepare
# the arguments (types and numbering as the routines read them, every value
# checked) and make one call with named arguments. Should a routine still
# fail, above all when memory runs out, its error is raised again from the
# user's function with what the routine was doing.

standings_routine <- function(season, status, ranking, depth, seeds) {
  routine_call(.Call(`_gridstat_standings_cpp`, season, status, ranking, depth, seeds),
               "ranking the seasons")
}

draft_routine <- function(season, sim, team, div_rank, conf_rank, exit, depth) {
  routine_call(.Call(`_gridstat_draft_ranks_cpp`, season, sim, team, div_rank, conf_rank,
                     exit, depth),
               "ordering the draft")
}

elo_week_routine <- function(sim, away, home, home_adjust, home_field, amplify, result,
                             team_sim, team, elo) {
  routine_call(.Call(`_gridstat_elo_week_cpp`, sim, away, home, home_adjust, home_field,
                     amplify, result, team_sim, team, elo),
               "playing the week")
}

clinching_routine <- function(played, remaining, seeds, goals, scenarios, search, self_check,
                              group_checks) {
  routine_call(.Call(`_gridstat_clinching_status_cpp`, played, remaining, seeds, goals,
                     scenarios, search, self_check, group_checks),
               "analysing the remaining games")
}

# The status and scenario tables of an analysis, finished: `answer` is the
# clinching routine's, `parts` names the seasons (keys, key_name), the
# remaining games as read (open) and as given (away, home), the games each
# scenario needs (needed, or NULL), the league layout and the words.
clinching_tables_routine <- function(answer, parts) {
  routine_call(.Call(`_gridstat_clinching_tables_cpp`, answer, parts), "describing the scenarios")
}

# The same from the user's tables in one call, read as game_columns_routine
# reads them, or NULL for R to read and check them.
clinching_quick_routine <- function(played, remaining, layout, seeds, goals, scenarios, search,
                                    self_check, group_checks, words) {
  routine_call(.Call(`_gridstat_clinching_quick_cpp`, played, remaining, layout, seeds, goals,
                     scenarios, search, self_check, group_checks, words),
               "analysing the remaining games")
}

scenarios_routine <- function(played, week, later, seeds, goals, teams, query_limit) {
  routine_call(.Call(`_gridstat_clinching_scenarios_cpp`, played, week, later, seeds, goals,
                     teams, query_limit),
               "working out the week's scenarios")
}

# The line of every witness scenario: the games of scenario k are rows
# offsets[k] + 1 to offsets[k + 1] of away, home, result and needed (NULL:
# every game is needed); goals are counted from 0 (division, playoffs, first
# seed), as are proofs (reach, miss); names are the 32 teams' names.
# Deferred lines are written when first read.
scenario_lines_routine <- function(team, goal, proves, coin_toss, offsets, away, home, result,
                                   needed, names, deferred) {
  routine_call(.Call(`_gridstat_scenario_lines_cpp`, team, goal, proves, coin_toss, offsets, away,
                     home, result, needed, names, deferred),
               "describing the scenarios")
}

# The scenario table's goal, proves, coin_toss, outcome and description, and
# the scenario of every row: rows offsets[k] + 1 to offsets[k + 1] are
# scenario k's, result holds each row's outcome (-1 to 1) and the codes count
# from 0 into the labels. The words are written when first read.
scenario_rows_routine <- function(offsets, goal, proves, coin_toss, lines, result, goal_labels,
                                  proof_labels, outcome_labels) {
  routine_call(.Call(`_gridstat_scenario_rows_cpp`, offsets, goal, proves, coin_toss, lines,
                     result, goal_labels, proof_labels, outcome_labels),
               "describing the scenarios")
}

# The arguments are promises evaluated here, so a mistake the package found
# in preparing them passes unchanged. A calling handler costs a short call
# less than an exiting one; raising the new error from it leaves the old one.
routine_call <- function(call, task) {
  withCallingHandlers(call, error = function(e) {
    if (inherits(e, "gridstat_error")) return()
    message <- conditionMessage(e)
    if (grepl("bad_alloc|cannot allocate", message)) {
      fail("not enough memory while %s (%s)", task, message)
    }
    fail("failed while %s: %s", task, message)
  })
}

# The week under the rating model's weights (see elo_model()).
elo_week_model_routine <- function(sim, away, home, home_adjust, home_field, amplify, result,
                                   team_sim, team, elo, model) {
  routine_call(.Call(`_gridstat_elo_week_model_cpp`, sim, away, home, home_adjust, home_field,
                     amplify, result, team_sim, team, elo, model),
               "playing the week")
}

# A simulation's answer: a table allocated once for every season, filled by
# the chunks, whether played here (into the table) or on a worker (packed,
# then unpacked into it), and its columns once full. `setup` is the
# simulation's native setup (see native_setup).
simulation_table_routine <- function(setup) {
  routine_call(.Call(`_gridstat_simulation_table_cpp`, setup), "setting up the answer")
}

simulate_chunk_routine <- function(setup, table, first, count) {
  routine_call(.Call(`_gridstat_simulate_chunk_cpp`, setup, table, first, count),
               "simulating the seasons")
}

unpack_seasons_routine <- function(table, packed) {
  routine_call(.Call(`_gridstat_unpack_seasons_cpp`, table, packed),
               "collecting the seasons")
}

simulation_result_routine <- function(table) {
  routine_call(.Call(`_gridstat_simulation_result_cpp`, table), "collecting the seasons")
}

# A chunk whose games a model of R plays: started, given the margins of its
# regular seasons (the seasons are ranked, the first playoff round comes
# back), given each round's margins (the next round comes back, NULL after
# the final), and finished into the table or packed.
chunk_start_routine <- function(setup, first, count) {
  routine_call(.Call(`_gridstat_chunk_start_cpp`, setup, first, count),
               "simulating the seasons")
}

chunk_results_routine <- function(chunk, results) {
  routine_call(.Call(`_gridstat_chunk_results_cpp`, chunk, results), "ranking the seasons")
}

chunk_round_routine <- function(chunk, margins) {
  routine_call(.Call(`_gridstat_chunk_round_cpp`, chunk, margins), "playing the playoffs")
}

chunk_finish_routine <- function(chunk, table) {
  routine_call(.Call(`_gridstat_chunk_finish_cpp`, chunk, table), "ordering the draft")
}

# A factor of `levels` from integer values: value v has code codes[v + 1]
# (NA for a value without one).
coded_factor_routine <- function(values, codes, levels) {
  routine_call(.Call(`_gridstat_coded_factor_cpp`, values, codes, levels), "wording the labels")
}

# The sorted distinct values of a list of columns of positive integers, or
# NULL when some value is above the columns' total length.
counted_seasons_routine <- function(columns) {
  routine_call(.Call(`_gridstat_counted_seasons_cpp`, columns), "numbering the seasons")
}

# A games table's teams as engine ids, its types as integers and its margins
# (or scores) as the engine reads them, in one pass per column, or NULL for
# R to read and check it.
game_columns_routine <- function(away, home, type, teams, result, away_score, home_score) {
  routine_call(.Call(`_gridstat_game_columns_cpp`, away, home, type, teams, result, away_score,
                     home_score),
               "reading the games")
}
