# What the registered routines refuse on their own, whatever the R functions
# in front of them check first.

elo_game <- function(home_elo, away_elo = 1500, result = -7L, home_field = TRUE,
                     amplify = FALSE, home_adjust = 0) {
  .Call(routine("elo_week"), 1L, 0L, 1L, home_adjust, home_field, amplify, result,
        c(1L, 1L), 0:1, c(away_elo, home_elo))
}

test_that("standings options without a meaning are refused", {
  list <- season_input(full_seasons(1))
  cases <- list(
    list(ranking = 9L, message = "Invalid ranking level"),
    list(ranking = -1L, message = "Invalid ranking level"),
    list(depth = -1L, message = "Invalid tiebreaking depth"),
    list(depth = NA_integer_, message = "Invalid tiebreaking depth"),
    list(depth = 4L, message = "Invalid tiebreaking depth"),
    list(seeds = 99L, message = "Invalid number of playoff seeds"),
    list(seeds = NA_integer_, message = "Invalid number of playoff seeds"),
    list(status = 2L, message = "Invalid regular season status"),
    list(status = NA_integer_, message = "Invalid regular season status")
  )
  for (case in cases) {
    args <- modifyList(list(list = list), case[names(case) != "message"])
    expect_engine_error(do.call(raw_standings, args), case$message)
  }
  expect_length(raw_standings(list, ranking = 0L, depth = 0L, seeds = 16L)$team, 32L)
})

test_that("draft rows with ranks, exits or depths out of range are refused", {
  list <- season_input(full_seasons(1))
  rows <- raw_standings(list, seeds = 16L)
  draft <- function(div_rank = rows$div_rank, conf_rank = rows$conf_rank, exit = rows$exit,
                    depth = 3L) {
    draft_ranks(list, rows$sim, rows$team, div_rank, conf_rank, exit, depth)
  }
  expect_engine_error(draft(exit = replace(rows$exit, 3, 9L)), "Invalid playoff exit")
  expect_engine_error(draft(div_rank = replace(rows$div_rank, 3, 5L)), "Invalid division rank")
  expect_engine_error(draft(conf_rank = replace(rows$conf_rank, 3, 17L)),
                      "Invalid conference rank")
  expect_engine_error(draft(depth = -1L), "Invalid tiebreaking depth")
  expect_engine_error(draft(depth = NA_integer_), "Invalid tiebreaking depth")
  expect_setequal(draft()$draft_rank, 1:32)
})

test_that("a season count far beyond the games fails up front, not by allocating", {
  one <- fixture_games(1L, 0L, 1L, 3)
  expect_engine_error(raw_standings(season_input(one, n_sims = 2e9L), status = 1L),
                      "n_sims may exceed the number of games by at most 1000")
  expect_engine_error(draft_ranks(season_input(one, n_sims = 2e9L), 2e9L, 0L, 1L, 1L, 0L),
                      "n_sims may exceed the number of games by at most 1000")
  s <- fixture_after_week("season_a", 15)
  s$games$n_sims <- s$remaining$n_sims <- 1e6L
  expect_engine_error(clinching_status(s$games, s$remaining, seeds = rep(7L, 1e6)),
                      "n_sims may exceed the number of games by at most 1000")
  expect_engine_error(raw_standings(season_input(one, n_sims = NA_integer_), status = integer()),
                      "Invalid number of seasons")
  # Seasons without games are allowed within the margin and give no rows.
  expect_identical(raw_standings(season_input(one, n_sims = 1001L), status = rep(1L, 1001))$sim,
                   c(1L, 1L))
})

test_that("a huge upset moves both ratings the right way and finitely", {
  # Home field makes the home team's lead 2200 points: the update's divisor
  # would be zero, and below it negative.
  for (home_elo in c(3655, 3700, 5000)) {
    out <- elo_game(home_elo)
    expect_true(all(is.finite(out$elo)), info = home_elo)
    expect_lt(out$elo[2], home_elo)
    expect_gt(out$elo[1], 1500)
  }
  # With the playoff amplification the same gap comes near 1790 points.
  out <- elo_game(3290, amplify = TRUE)
  expect_lt(out$elo[2], 3290)
  # The same game far inside the model's range is the model's own update.
  near <- elo_game(1700, result = 7L, home_field = FALSE)
  d <- 200
  p <- 1 / (10^(-d / 400) + 1)
  expect_identical(near$elo[2], (1 - p) * (log(8) * 2.2 / (0.001 * d + 2.2) * 20) + 1700)
})

test_that("ratings and adjustments the model cannot play are refused, naming the row or game", {
  expect_engine_error(elo_game(Inf), "Rating row 2 is infinite")
  expect_engine_error(elo_game(1500, away_elo = -Inf, result = NA_integer_),
                      "Rating row 1 is infinite")
  expect_engine_error(elo_game(1500, home_adjust = Inf),
                      "Game 1 has a home adjustment that is not finite")
  expect_engine_error(elo_game(1500, home_adjust = NA_real_),
                      "Game 1 has a home adjustment that is not finite")
  expect_engine_error(elo_game(1e300, result = NA_integer_),
                      "Game 1 has ratings too far apart to play")
  # A missing rating is still a game left unplayed.
  expect_identical(elo_game(NA_real_, result = NA_integer_)$result, NA_integer_)
})

test_that("pieces played elsewhere fill the table as chunks played into it do, or fail it", {
  internal <- function(name) getFromNamespace(name, "gridstat")
  league <- example_league()
  schedule <- example_season()
  schedule <- schedule[schedule$type == 0, c("week", "away", "home")]
  ratings <- data.frame(team = league$team, elo = 1500 + 10 * (league$team %% 5))
  setup <- internal("season_setup")(schedule, league, ratings, 7L, 3L, gridstat::elo_model(),
                                    "now")
  native <- function(n_sims) internal("native_setup")(setup, n_sims, TRUE, TRUE)
  piece <- function(n_sims, first) {
    set.seed(3)
    .Call(routine("simulate_chunk"), native(n_sims), NULL, first, 8L)$packed
  }
  collected <- function(packed) {
    table <- .Call(routine("simulation_table"), native(8L))
    for (bytes in packed) .Call(routine("unpack_seasons"), table, bytes)
    .Call(routine("simulation_result"), table)
  }
  direct <- .Call(routine("simulation_table"), native(8L))
  set.seed(3)
  .Call(routine("simulate_chunk"), native(8L), direct, 1L, 8L)
  whole <- piece(8L, 1L)
  expect_identical(collected(list(whole)), .Call(routine("simulation_result"), direct))
  # Each piece is unpacked on a thread of the table's; what goes wrong there
  # is raised once the pieces are waited for.
  cases <- list(
    list(list(whole[seq_len(length(whole) - 9L)]), "Packed seasons are cut short"),
    list(list(whole, piece(16L, 9L)), "Seasons outside the simulation's table")
  )
  for (case in cases) expect_engine_error(collected(case[[1]]), case[[2]])
})
