# The example seasons shipped with the package, and league tables that name
# the same teams in other ways.
example_file <- function(name) {
  read.csv(system.file("extdata", name, package = "gridstat"))
}
example_league <- function() example_file("league.csv")
example_season <- function(name = "season_b.csv") example_file(name)

# The same league with teams, divisions and conferences given as strings,
# factors or shifted numbers; `rename` maps the original team ids.
renamed_league <- function(kind) {
  league <- example_league()
  rename <- switch(kind,
    numbers = function(x) x + 101,
    strings = function(x) sprintf("T%02d", x),
    factors = function(x) factor(sprintf("T%02d", x), levels = sprintf("T%02d", 31:0))
  )
  league$team <- rename(league$team)
  league$division <- paste("Division", league$division)
  league$conference <- c("East", "West")[league$conference + 1]
  list(league = league, rename = rename)
}

rename_games <- function(games, rename) {
  games$away <- rename(games$away)
  games$home <- rename(games$home)
  games
}

# The layout the functions hand to the routines: divisions and conferences
# numbered in the order of their first appearance in the league table.
engine_layout <- function(league) {
  list(team_division = match(league$division, unique(league$division)) - 1L,
       team_conference = match(league$conference, unique(league$conference)) - 1L)
}

engine_season <- function(games, league, scores = TRUE) {
  layout <- engine_layout(league)
  list(sim = as.integer(if (is.null(games$sim)) rep(1, nrow(games)) else games$sim),
       type = as.integer(if (is.null(games$type)) rep(0, nrow(games)) else games$type),
       away = as.integer(games$away), home = as.integer(games$home),
       result = as.double(if (scores) games$home_score - games$away_score else games$result),
       away_score = if (scores) as.double(games$away_score) else double(),
       home_score = if (scores) as.double(games$home_score) else double(),
       has_scores = scores, n_sims = max(c(games$sim, 1L)),
       team_division = layout$team_division, team_conference = layout$team_conference)
}

# Expects an error of the package with exactly `message` (or matching it,
# with `fixed = FALSE`), raised from the exported function that `code` calls.
expect_user_error <- function(code, message, fixed = TRUE) {
  called <- substitute(code)[[1]]
  if (is.call(called)) called <- called[[3]]
  err <- tryCatch(code, error = identity)
  expect_s3_class(err, "error")
  if (fixed) expect_identical(conditionMessage(err), message)
  else expect_match(conditionMessage(err), message)
  expect_identical(conditionCall(err), call(as.character(called)))
}
