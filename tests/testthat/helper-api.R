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
  check_user_error(tryCatch(code, error = identity), message, substitute(code), fixed)
}

# The same for a table of cases, each a quoted call and its message.
expect_user_errors <- function(cases, env = parent.frame()) {
  for (case in cases) {
    check_user_error(tryCatch(eval(case[[1]], env), error = identity), case[[2]], case[[1]],
                     fixed = TRUE)
  }
}

check_user_error <- function(err, message, code, fixed) {
  called <- code[[1]]
  if (is.call(called)) called <- called[[3]]
  expect_s3_class(err, "error")
  if (fixed) expect_identical(conditionMessage(err), message)
  else expect_match(conditionMessage(err), message)
  expect_identical(conditionCall(err), call(as.character(called)), label = deparse(code)[[1]])
}

# The example seasons a and b as two seasons of one table, season a named
# keys[1] and season b keys[2] in column `column`.
two_seasons <- function(keys = 1:2, column = "sim") {
  a <- example_season("season_a.csv")
  b <- example_season("season_b.csv")
  games <- rbind(a, b)
  games$sim <- NULL
  games[[column]] <- rep(keys, c(nrow(a), nrow(b)))
  games
}

# Season keys of every kind a user may give, in a column of either name; the
# seasons are taken in sorted order, so several kinds number season b first.
season_key_cases <- list(
  numbers = list(column = "sim", keys = 1:2),
  years = list(column = "season", keys = c(2023, 2019)),
  labels = list(column = "season", keys = c("run b", "run a")),
  levels = list(column = "sim", keys = factor(c("early", "late"), levels = c("late", "early"))),
  dates = list(column = "season", keys = as.Date(c("2024-09-05", "2023-09-07"))),
  far = list(column = "sim", keys = c(2e9, 1e6))
)

# The same two seasons numbered 1..2 in the order a call takes them.
numbered_like <- function(case) two_seasons(match(case$keys, sort(case$keys)))
