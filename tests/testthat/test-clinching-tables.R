# clinching() builds its tables natively, from the user's tables in one call
# when they are of the common kind; either way the tables are the ones the
# R layer built column by column.

clinching_table_cases <- function() {
  league <- example_league()
  b <- regular_games("season_b.csv")
  last <- max(b$week)
  with_league <- function(tables, ...) c(tables, list(league = league, ...))
  idle <- function(table) table[!(table$sim == 2 & (table$away == 9 | table$home == 9)), ]
  last_week <- open_after(b, last - 1)
  cases <- list(
    last_week = list(quick = TRUE, args = with_league(last_week)),
    two_weeks_one_goal = list(quick = TRUE,
                              args = with_league(open_after(b, last - 2), goals = "division")),
    seeds_and_goals = list(quick = TRUE, args = with_league(open_after(b, last - 2), seeds = 5,
                                                          goals = c("first_seed", "playoffs"))),
    two_seasons = list(quick = TRUE, args = with_league(two_open_seasons(), seeds = c(7, 6))),
    idle_team = list(quick = TRUE, args = with_league(lapply(two_open_seasons(), idle))),
    no_scenarios = list(quick = TRUE, args = with_league(last_week, scenarios = FALSE)),
    finished = list(quick = TRUE, args = with_league(open_after(b, last))),
    scores = list(quick = TRUE,
                  args = with_league(list(played = transform(last_week$played, result = NULL),
                                          remaining = last_week$remaining))),
    typed = list(quick = TRUE,
                 args = with_league(list(played = transform(last_week$played, type = 0),
                                         remaining = transform(last_week$remaining, type = 0L)))),
    no_key = list(quick = TRUE, args = with_league(list(
      played = transform(last_week$played, sim = NULL), remaining = last_week$remaining))),
    season_one = list(quick = TRUE,
                      args = with_league(lapply(last_week, function(table) {
        table$sim <- NULL
        transform(table, season = 1L)
      }))),
    team_numbers = list(quick = TRUE, args = renamed_seasons("numbers")),
    team_strings = list(quick = TRUE, args = renamed_seasons("strings")),
    team_factors = list(quick = FALSE, args = renamed_seasons("factors")),
    years = list(quick = FALSE, args = with_league(keyed_seasons(c(2023, 2019), "season"))),
    labels = list(quick = FALSE, args = with_league(keyed_seasons(c("run b", "run a"), "season"))),
    levels = list(quick = FALSE, args = with_league(
      keyed_seasons(factor(c("early", "late"), levels = c("late", "early")), "sim"))),
    dates = list(quick = FALSE, args = with_league(
      keyed_seasons(as.Date(c("2024-09-05", "2023-09-07")), "season"))),
    gap = list(quick = FALSE, args = with_league(keyed_seasons(c(1L, 3L), "sim"))),
    needed = list(quick = FALSE, args = with_league(last_week, goals = "division", needed = TRUE))
  )
  if (requireNamespace("tibble", quietly = TRUE)) {
    cases$tibble <- list(quick = TRUE, args = with_league(lapply(last_week, tibble::as_tibble)))
  }
  cases
}

# Whether clinching() reads the tables of a case in its one native call.
read_at_once <- function(args) {
  inner <- asNamespace("gridstat")
  options <- modifyList(list(seeds = 7, goals = c("division", "playoffs", "first_seed"),
                             scenarios = TRUE), args)
  if (isTRUE(args$needed)) return(FALSE)
  answer <- inner$clinching_quick_routine(
    args$played, args$remaining, inner$league_layout(args$league), options$seeds,
    c("division", "playoffs", "first_seed") %in% options$goals, options$scenarios, FALSE, FALSE,
    0L, inner$clinching_words)
  !is.null(answer)
}

test_that("clinching tables are the tables built column by column in R", {
  for (name in names(cases <- clinching_table_cases())) {
    case <- cases[[name]]
    expect_identical(read_at_once(case$args), case$quick, label = name)
    expect_identical(do.call(clinching, case$args), do.call(tabled_in_r, case$args), label = name)
  }
})

test_that("an analysis without any game has empty tables", {
  b <- regular_games("season_b.csv")
  race <- clinching(b[0, ], b[0, c("away", "home")], example_league())
  expect_s3_class(race, "gridstat_clinching")
  expect_identical(dim(race$status), c(0L, 12L))
  expect_identical(dim(race$scenarios), c(0L, 10L))
  expect_identical(race$status$sim, integer())
  expect_identical(race$scenarios$description, character())
})
