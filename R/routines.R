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

# Team ids of games and ratings count from 1 here, as the rating routine reads
# them.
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

# The arguments are promises evaluated here, so a mistake the package found
# in preparing them passes unchanged.
routine_call <- function(call, task) {
  tryCatch(call, error = function(e) {
    if (inherits(e, "gridstat_error")) stop(e)
    message <- conditionMessage(e)
    if (grepl("bad_alloc|cannot allocate", message)) {
      fail("not enough memory while %s (%s)", task, message)
    }
    fail("failed while %s: %s", task, message)
  })
}
