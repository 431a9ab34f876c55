# Season lists and routine calls for the standings and draft tests.

standard_division <- rep(0:7, each = 4)
standard_conference <- rep(0:1, each = 16)

# A season list from a data frame of games (sim, type, away, home, result and
# the two scores), with the column types the routines require.
season_input <- function(games, n_sims = max(1L, games$sim), has_scores = TRUE,
                        team_division = standard_division,
                        team_conference = standard_conference) {
  list(
    sim = as.integer(games$sim), type = as.integer(games$type),
    away = as.integer(games$away), home = as.integer(games$home),
    result = as.double(games$result),
    away_score = as.double(games$away_score), home_score = as.double(games$home_score),
    has_scores = has_scores, n_sims = as.integer(n_sims),
    team_division = as.integer(team_division),
    team_conference = as.integer(team_conference)
  )
}

fixture_games <- function(sim, away, home, result, type = 0L,
                        away_score = 0, home_score = result) {
  n <- length(sim)
  data.frame(sim = sim, type = rep_len(type, n), away = away, home = home,
             result = result, away_score = rep_len(away_score, n),
             home_score = rep_len(home_score, n))
}

# Seasons 1..n_sims in which every team plays `rounds` games: round r pairs
# team t with t xor (r mod 31 + 1); scores are random, so ties happen.
full_seasons <- function(n_sims, rounds = 17L) {
  one <- do.call(rbind, lapply(seq_len(rounds) - 1L, function(r) {
    t <- 0:31
    u <- bitwXor(t, r %% 31L + 1L)
    keep <- t < u
    data.frame(away = t[keep], home = u[keep])
  }))
  n <- nrow(one)
  away_score <- sample(0:6, n * n_sims, replace = TRUE) * 3
  home_score <- sample(0:6, n * n_sims, replace = TRUE) * 3
  fixture_games(rep(seq_len(n_sims), each = n), rep(one$away, n_sims), rep(one$home, n_sims),
              home_score - away_score, away_score = away_score, home_score = home_score)
}

# One of the real example seasons with the real league layout.
fixture_league <- function() {
  league <- read.csv(system.file("extdata", "league.csv", package = "gridstat"))
  league[order(league$team), ]
}

fixture_season <- function(name) {
  games <- read.csv(system.file("extdata", paste0(name, ".csv"), package = "gridstat"))
  league <- fixture_league()
  season_input(games, team_division = league$division, team_conference = league$conference)
}

raw_standings <- function(list, status = rep(1L, list$n_sims), ranking = 3L, depth = 3L,
                      seeds = 7L) {
  .Call(routine("standings"), list, status, ranking, depth, seeds)
}

draft_ranks <- function(list, sim, team, div_rank, conf_rank, exit, depth = 3L) {
  .Call(routine("draft_ranks"), list, sim, team, div_rank, conf_rank, exit, depth)
}

# The condition an expression raises (NULL when it returns).
raised <- function(expr) tryCatch({
  expr
  NULL
}, condition = identity)

# Expects one R error with exactly this message and an empty call.
expect_engine_error <- function(expr, message) {
  err <- raised(expr)
  expect_s3_class(err, "error")
  expect_identical(conditionMessage(err), message)
  expect_null(conditionCall(err))
}

rng_state <- function() get(".Random.seed", envir = globalenv())
