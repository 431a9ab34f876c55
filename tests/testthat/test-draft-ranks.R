# Team rows from a standings table: the ranks the draft routine takes.
team_rows <- function(table) {
  table[c("sim", "team", "div_rank", "conf_rank", "exit")]
}

draft_from <- function(list, rows, depth = 3L) {
  draft_ranks(list, rows$sim, rows$team, rows$div_rank, rows$conf_rank, rows$exit, depth)
}

test_that("given the standings' own ranks it gives the standings' draft order", {
  for (name in c("season_a", "season_b")) {
    list <- fixture_season(name)
    table <- raw_standings(list, seeds = 16L)
    out <- draft_from(list, team_rows(table))
    expect_identical(names(out), c("draft_rank", "draft_label"))
    expect_identical(out$draft_rank, table$draft_rank)
    expect_identical(out$draft_label, table$draft_label)
  }
})

test_that("rows are answered in input order, repeated rows alike", {
  set.seed(10)
  list <- season_input(full_seasons(2))
  table <- raw_standings(list, seeds = 16L)
  rows <- team_rows(table)
  reference <- draft_from(list, rows)
  order <- c(64:33, 32:1, 5)
  out <- draft_from(list, lapply(rows, `[`, order))
  expect_identical(out$draft_rank, reference$draft_rank[order])
  expect_identical(out$draft_label, reference$draft_label[order])
})

test_that("incomplete seasons are answered NA, complete ones need every rank", {
  set.seed(11)
  games <- full_seasons(2)
  games <- games[!(games$sim == 2 & (games$away == 31 | games$home == 31)), ]
  list <- season_input(games)
  rows <- team_rows(raw_standings(list, seeds = 16L))
  expect_true(all(is.na(rows$div_rank[rows$sim == 2])))
  set.seed(11)
  before <- rng_state()
  out <- draft_from(list, rows, depth = 0L)
  expect_true(all(is.na(out$draft_rank[rows$sim == 2])))
  expect_true(all(is.na(out$draft_label[rows$sim == 2])))
  expect_setequal(out$draft_rank[rows$sim == 1], 1:32)
  rows$div_rank[7] <- NA
  expect_engine_error(draft_from(list, rows), "Draft ranks need all division and conference ranks")
})

test_that("an NA exit takes part as the earliest exit", {
  list <- fixture_season("season_a")
  rows <- team_rows(raw_standings(list, seeds = 16L))
  champion <- which(rows$exit == 5L)
  rows$exit[champion] <- NA
  out <- draft_from(list, rows)
  expect_identical(out$draft_rank[champion], 1L)
})

test_that("no rows: empty columns, unless some season is complete", {
  set.seed(12)
  none <- integer()
  empty <- draft_ranks(season_input(fixture_games(1L, 0L, 1L, 3), n_sims = 2L), none, none, none,
                       none, none)
  expect_identical(empty, list(draft_rank = integer(), draft_label = integer()))
  expect_engine_error(draft_ranks(season_input(full_seasons(1)), none, none, none, none, none),
                      "Draft ranks need all division and conference ranks")
})

test_that("arguments and rows are checked with their messages", {
  list <- season_input(fixture_games(1L, 0L, 1L, 3), n_sims = 2L)
  bad_league <- modifyList(list, list(team_division = replace(standard_division, 1, 9L)))
  one <- 1L
  cases <- list(
    list(quote(draft_ranks(list, one, one, 1, one, one)),
         "Invalid input type, expected 'integer' actual 'double'"),
    list(quote(draft_ranks(list, TRUE, one, one, one, one)),
         "Invalid input type, expected 'integer' actual 'logical'"),
    list(quote(draft_ranks(c(1, 2), one, one, one, one, one)),
         "Invalid input type, expected 'list' actual 'double'"),
    list(quote(draft_ranks(list, one, one, one, one, one, depth = 2.5)),
         "Expected single integer value"),
    list(quote(draft_ranks(modifyList(list, list(sim = 1)), one, one, one, one, one)),
         "Expected an integer vector"),
    list(quote(draft_ranks(bad_league, 0L, 40L, one, one, one)),
         "Invalid division or conference id"),
    list(quote(draft_ranks(list, c(1L, 1L), one, one, one, one)),
         "All team columns need the same length"),
    list(quote(draft_ranks(list, one, one, one, one, integer())),
         "All team columns need the same length"),
    list(quote(draft_ranks(list, 0L, 40L, one, one, one)), "Invalid season id"),
    list(quote(draft_ranks(list, 3L, one, one, one, one)), "Invalid season id"),
    list(quote(draft_ranks(list, NA_integer_, one, one, one, one)), "Invalid season id"),
    list(quote(draft_ranks(list, one, 32L, one, one, one)), "Invalid team id"),
    list(quote(draft_ranks(list, one, NA_integer_, one, one, one)), "Invalid team id")
  )
  for (case in cases) expect_engine_error(eval(case[[1]]), case[[2]])
})

test_that("after an engine error the generator holds every draw made before it", {
  # Every game a tie: all 32 teams are level in the draft, shuffled at depth 0.
  games <- full_seasons(2)
  games$result <- 0
  games$home_score <- games$away_score
  set.seed(13)
  rows <- team_rows(raw_standings(season_input(games), seeds = 16L))
  first <- lapply(rows, `[`, rows$sim == 1)
  set.seed(14)
  before <- rng_state()
  draft_from(season_input(games[games$sim == 1, ]), first, depth = 0L)
  after_first <- rng_state()
  expect_false(identical(after_first, before))
  rows$conf_rank[40] <- NA
  set.seed(14)
  expect_engine_error(draft_from(season_input(games), rows, depth = 0L),
                      "Draft ranks need all division and conference ranks")
  expect_identical(rng_state(), after_first)
})
