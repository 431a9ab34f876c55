# Which results of a witness scenario its team needs: the games whose
# result can go any way while the scenario still reaches (or misses) the
# goal are freed one at a time, the team's own games last, so that what is
# left reads as conditions on the others first and on the team itself last.

# One logical vector per scenario, over the remaining games of its season
# in the order of `remaining`; every game is needed in a scenario that
# also needs a coin toss.
witness_needs <- function(answer, games, open, seasons, layout, seeds) {
  witness <- scenario_games(answer, open, seasons)
  season_games <- witness$season_games
  results <- witness$results
  games$result <- margins_of(games)
  lapply(seq_along(answer$scenario_sim), function(k) {
    sim <- answer$scenario_sim[[k]]
    rows <- season_games[[sim]]
    if (answer$scenario_coin_toss[[k]] == 1L) return(rep(TRUE, length(rows)))
    query <- list(played = games$sim == sim, away = open$away[rows],
                  home = open$home[rows], result = results[[k]],
                  team = answer$scenario_team[[k]], goal = answer$scenario_goal[[k]] + 1L,
                  status = c(1L, 3L)[answer$scenario_proves[[k]]], seeds = seeds[[sim]])
    needed_games(query, games, layout)
  })
}

needed_games <- function(query, games, layout) {
  fixed <- rep(TRUE, length(query$away))
  own <- query$away == query$team | query$home == query$team
  for (game in c(which(!own), which(own))) {
    fixed[[game]] <- FALSE
    if (!witness_holds(query, fixed, games, layout)) fixed[[game]] <- TRUE
  }
  fixed
}

# Whether the team's status for the goal is the one the scenario proves
# once only the `fixed` games are decided. Decided games count by their
# result alone, as played games known by margins.
witness_holds <- function(query, fixed, games, layout) {
  rows <- query$played
  played <- c(list(sim = rep(1L, sum(rows) + sum(fixed)),
                   type = c(games$type[rows], integer(sum(fixed))),
                   away = c(games$away[rows], query$away[fixed]),
                   home = c(games$home[rows], query$home[fixed])),
              margins_only(c(games$result[rows], query$result[fixed])))
  free <- c(list(sim = rep(1L, sum(!fixed)), type = integer(sum(!fixed)),
                 away = query$away[!fixed], home = query$home[!fixed]),
            margins_only(double(sum(!fixed))))
  answer <- clinching_routine(played = season_list(played, layout, 1L),
                              remaining = season_list(free, layout, 1L), seeds = query$seeds,
                              goals = seq_along(goal_columns) == query$goal,
                              scenarios = FALSE, search = FALSE, self_check = FALSE,
                              group_checks = 0L)
  status <- answer[[goal_columns[[query$goal]]]][answer$team == query$team]
  identical(status, query$status)
}
