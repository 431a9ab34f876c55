status_columns <- c(
  "sim", "team", "wins", "losses", "ties", "games_left", "div_status", "playoffs_status",
  "seed1_status", "scenario_sim", "scenario_team", "scenario_goal", "scenario_proves",
  "scenario_coin_toss", "scenario_result", "group_checks", "group_checks_incomplete"
)

test_that("the clinching status comes back as 17 integer columns", {
  s <- fixture_after_week("season_a", 15)
  out <- clinching_status(s$games, s$remaining)
  expect_identical(names(out), status_columns)
  for (column in out) expect_type(column, "integer")
  expect_identical(out$team, 0:31)
  expect_identical(out$sim, rep(1L, 32))
  expect_identical(out$games_left, as.integer(table(factor(
    c(s$remaining$away, s$remaining$home), levels = 0:31))))
  for (column in c("div_status", "playoffs_status", "seed1_status")) {
    expect_true(all(out[[column]] %in% 1:4))
  }
  expect_length(out$group_checks, 1)
  expect_identical(out$group_checks_incomplete, 0L)
  n <- length(out$scenario_team)
  expect_gt(n, 0)
  expect_length(out$scenario_result, n * length(s$remaining$sim))
  # Away wins stay -1: the column is written without the NA mapping.
  expect_false(anyNA(out$scenario_result))
  expect_true(all(c(-1L, 1L) %in% out$scenario_result))
  expect_true(all(out$scenario_result %in% -1:1))
})

test_that("goal flags choose the analysed goals and NA flags read as false", {
  s <- fixture_after_week("season_b", 16)
  out <- clinching_status(s$games, s$remaining, seeds = 7L, goals = c(TRUE, NA, FALSE),
                          scenarios = NA, search = NA, self_check = NA,
                          group_checks = NA_integer_)
  expect_identical(out$group_checks, 0L)
  expect_true(all(out$div_status %in% 1:4))
  expect_identical(out$playoffs_status, rep(NA_integer_, 32))
  expect_identical(out$seed1_status, rep(NA_integer_, 32))
  for (column in status_columns[10:15]) expect_identical(out[[column]], integer())
})

test_that("a season without open games has scenarios without results", {
  s <- fixture_after_week("season_a", 17)
  out <- clinching_status(s$games, s$remaining)
  expect_identical(out$games_left, rep(0L, 32))
  expect_gt(length(out$scenario_team), 0)
  expect_identical(out$scenario_result, integer())
  expect_true(all(out$div_status %in% c(1L, 3L, 4L)))
})

test_that("group checks load R's generator and save it back", {
  s <- fixture_after_week("season_a", 15)
  set.seed(42)
  first <- clinching_status(s$games, s$remaining, self_check = TRUE, group_checks = 2L)
  set.seed(42)
  second <- clinching_status(s$games, s$remaining, self_check = TRUE, group_checks = 2L)
  expect_identical(second, first)
  expect_gt(first$group_checks, 0L)
  # Loading a generator that has no state yet seeds it, and saving writes
  # the state out.
  rm(".Random.seed", envir = globalenv())
  clinching_status(s$games, s$remaining, group_checks = 1L)
  expect_true(exists(".Random.seed", envir = globalenv()))
  rm(".Random.seed", envir = globalenv())
  expect_error(clinching_status(s$games, s$remaining, seeds = 4L, group_checks = 1L),
               "Invalid number of playoff seeds")
  expect_true(exists(".Random.seed", envir = globalenv()))
})

test_that("R's generator is untouched without group checks", {
  s <- fixture_after_week("season_a", 16)
  set.seed(7)
  before <- .Random.seed
  clinching_status(s$games, s$remaining, group_checks = 0L)
  expect_identical(.Random.seed, before)
  expect_error(clinching_status(s$games, s$remaining, seeds = c(6L, 6L)),
               "Need the same seasons for all inputs")
  expect_identical(.Random.seed, before)
  rm(".Random.seed", envir = globalenv())
  clinching_status(s$games, s$remaining, group_checks = 0L)
  expect_false(exists(".Random.seed", envir = globalenv()))
  set.seed(7)
})

test_that("bad arguments end in one R error with the engine's message", {
  s <- fixture_after_week("season_a", 16)
  g <- s$games
  r <- s$remaining
  with_element <- function(list, name, value) {
    list[[name]] <- value
    list
  }
  playoff <- with_element(r, "type", replace(r$type, 1, 1L))
  # Two teams of different divisions trade conferences: both divisions straddle.
  traded <- g$team_conference
  swap <- c(which(traded == 0L)[1], which(traded == 1L)[1])
  traded[swap] <- traded[rev(swap)]
  cases <- list(
    list(args = list(games = as.double(1:3)),
         message = "Invalid input type, expected 'list' actual 'double'"),
    list(args = list(remaining = 1L),
         message = "Invalid input type, expected 'list' actual 'integer'"),
    list(args = list(seeds = 6), message = "Invalid input type, expected 'integer' actual 'double'"),
    list(args = list(goals = 1:3),
         message = "Invalid input type, expected 'logical' actual 'integer'"),
    list(args = list(scenarios = c(TRUE, TRUE)), message = "Expected single logical value"),
    list(args = list(search = "yes"), message = "Expected single logical value"),
    list(args = list(self_check = logical()), message = "Expected single logical value"),
    list(args = list(group_checks = 2.5), message = "Expected single integer value"),
    list(args = list(group_checks = "1"), message = "Expected single integer value"),
    list(args = list(games = with_element(g, "result", 1L)), message = "Expected a double vector"),
    list(args = list(remaining = with_element(r, "home", NULL)),
         message = "Expected an integer vector"),
    list(args = list(games = with_element(g, "team_division", 1:31)),
         message = "The league needs 32 teams"),
    list(args = list(games = with_element(g, "team_conference", rep(2L, 32))),
         message = "Invalid division or conference id"),
    list(args = list(games = with_element(g, "team_conference", traded)),
         message = "Clinching needs every division within one conference"),
    list(args = list(goals = c(TRUE, TRUE)), message = "Need one flag per goal"),
    list(args = list(seeds = c(6L, 6L)), message = "Need the same seasons for all inputs"),
    list(args = list(remaining = with_element(r, "n_sims", 2L), seeds = c(6L, 6L)),
         message = "Need the same seasons for all inputs"),
    list(args = list(remaining = with_element(r, "home", replace(r$home, 1, 40L))),
         message = "Invalid team id"),
    list(args = list(remaining = playoff), message = "Remaining games must be regular season games"),
    list(args = list(seeds = 4L), message = "Invalid number of playoff seeds"),
    list(args = list(seeds = 17L), message = "Invalid number of playoff seeds"),
    list(args = list(seeds = NA_integer_), message = "Invalid number of playoff seeds"),
    list(args = list(remaining = playoff, seeds = 4L),
         message = "Remaining games must be regular season games")
  )
  for (case in cases) {
    args <- list(games = g, remaining = r)
    args[names(case$args)] <- case$args
    err <- tryCatch(do.call(clinching_status, args), error = identity)
    expect_s3_class(err, "error")
    expect_identical(conditionMessage(err), case$message)
    expect_null(conditionCall(err))
  }
})

test_that("five and sixteen seeds are accepted", {
  s <- fixture_after_week("season_a", 16)
  for (seeds in c(5L, 16L)) {
    out <- clinching_status(s$games, s$remaining, seeds = seeds, scenarios = FALSE)
    expect_length(out$playoffs_status, 32)
  }
  # With sixteen seeds every team with games is in.
  expect_identical(out$playoffs_status, rep(1L, 32))
})

test_that("the clinching routine is registered with 8 arguments", {
  routines <- getDLLRegisteredRoutines("gridstat")$.Call
  expect_identical(routines[["_gridstat_clinching_status_cpp"]]$numParameters, 8L)
})
