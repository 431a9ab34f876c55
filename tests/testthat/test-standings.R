column_names <- c(
  "sim", "team", "games", "wins", "true_wins", "losses", "ties", "pf", "pa", "win_pct",
  "div_pct", "conf_pct", "sov", "sos", "div_rank", "div_label", "conf_rank", "conf_label",
  "exit", "draft_rank", "draft_label"
)
double_columns <- c("wins", "pf", "pa", "win_pct", "div_pct", "conf_pct", "sov", "sos")
rank_columns <- c("div_rank", "div_label", "conf_rank", "conf_label", "draft_rank",
                  "draft_label")

expect_standings_columns <- function(table, n) {
  expect_identical(names(table), column_names)
  expect_null(attr(table, "class"))
  for (name in column_names) {
    expect_identical(typeof(table[[name]]), if (name %in% double_columns) "double" else "integer",
                     info = name)
    expect_length(table[[name]], n)
  }
}

test_that("ranking 0 gives records only, rank columns NA", {
  set.seed(1)
  table <- raw_standings(season_input(full_seasons(1)), ranking = 0L)
  expect_standings_columns(table, 32L)
  for (name in rank_columns) expect_true(all(is.na(table[[name]])), info = name)
  expect_identical(table$exit, rep(0L, 32))
  expect_identical(table$team, 0:31)
  expect_identical(table$games, rep(17L, 32))
  expect_equal(table$wins, table$true_wins + table$ties / 2)
})

test_that("full ranking ranks divisions, conferences and the draft", {
  set.seed(2)
  table <- raw_standings(season_input(full_seasons(2)), ranking = 3L, seeds = 7L)
  expect_standings_columns(table, 64L)
  for (s in 1:2) {
    season <- as.data.frame(table)[table$sim == s, ]
    expect_identical(season$div_rank, rep(1:4, 8))
    expect_identical(season$team %/% 4L, rep(0:7, each = 4))
    for (c in 0:1) {
      expect_setequal(season$conf_rank[season$team %/% 16L == c], 1:16)
    }
    expect_setequal(season$draft_rank, 1:32)
  }
  # A label stands only beside a place some tie decided.
  untied <- is.na(table$div_label)
  expect_true(all(table$div_label[!untied] %% 10 %in% 2:4 | table$div_label[!untied] == 130))
})

test_that("seeds limit the reported conference ranks below ranking 3", {
  set.seed(3)
  table <- raw_standings(season_input(full_seasons(1)), ranking = 2L, seeds = 7L)
  for (c in 0:1) {
    ranks <- table$conf_rank[table$team %/% 16L == c]
    expect_identical(sort(ranks), 1:7)
  }
  expect_true(all(is.na(table$draft_rank)))
})

test_that("seasons without games give 21 empty columns", {
  table <- raw_standings(season_input(fixture_games(integer(), integer(), integer(), double()),
                                 n_sims = 2L))
  expect_standings_columns(table, 0L)
})

test_that("a season where a team has not played is not ranked", {
  set.seed(4)
  games <- full_seasons(2)
  games <- games[!(games$sim == 2 & (games$away == 31 | games$home == 31)), ]
  table <- raw_standings(season_input(games))
  second <- as.data.frame(table)[table$sim == 2, ]
  expect_false(31L %in% second$team)
  expect_equal(nrow(second), 31)
  for (name in rank_columns) expect_true(all(is.na(second[[name]])), info = name)
  expect_false(anyNA(table$div_rank[table$sim == 1]))
})

test_that("every column holds its own field in seasons of different sizes", {
  set.seed(7)
  games <- full_seasons(40)
  # Season 5 loses a team's games, season 9 all of them, season 12 most.
  games <- games[!(games$sim == 5 & (games$away == 3 | games$home == 3)), ]
  games <- games[games$sim != 9, ]
  games <- games[games$sim != 12 | games$away < 8, ]
  table <- as.data.frame(raw_standings(season_input(games, n_sims = 40L), ranking = 1L))
  sides <- rbind(
    data.frame(sim = games$sim, team = games$away, margin = -games$result,
               points = games$away_score),
    data.frame(sim = games$sim, team = games$home, margin = games$result,
               points = games$home_score)
  )
  expected <- do.call(rbind, lapply(split(sides, list(sides$sim, sides$team), drop = TRUE),
                                     function(x) {
    data.frame(sim = x$sim[1], team = x$team[1], games = nrow(x),
               true_wins = sum(x$margin > 0), losses = sum(x$margin < 0),
               ties = sum(x$margin == 0), pf = sum(x$points),
               pa = sum(x$points - x$margin))
  }))
  key <- paste(table$sim, table$team)
  expected <- expected[match(key, paste(expected$sim, expected$team)), ]
  expect_identical(nrow(table), nrow(unique(sides[c("sim", "team")])))
  expect_false(anyNA(expected$games))
  expect_false(is.unsorted(table$sim))
  for (name in c("games", "true_wins", "losses", "ties")) {
    expect_identical(table[[name]], as.integer(expected[[name]]), info = name)
  }
  for (name in c("pf", "pa")) expect_identical(table[[name]], expected[[name]], info = name)
  expect_identical(table$wins, table$true_wins + table$ties * 0.5)
  expect_identical(table$win_pct, table$wins / table$games)
  expect_identical(table$exit, rep(0L, nrow(table)))
  ranked <- !(table$sim %in% c(5, 12))
  expect_false(anyNA(table$div_rank[ranked]))
  expect_true(all(is.na(table$div_rank[!ranked])))
  expect_true(all(is.na(table$conf_rank)))
})

test_that("the same seed gives the same table, coin tosses included", {
  list <- season_input(full_seasons(50, rounds = 4L))
  set.seed(5)
  first <- raw_standings(list, depth = 0L)
  set.seed(5)
  again <- raw_standings(list, depth = 0L)
  expect_identical(first, again)
  expect_true(any(first$div_label == 130, na.rm = TRUE))
  set.seed(6)
  expect_false(identical(raw_standings(list, depth = 0L), first))
})

test_that("season list elements are read in order, each with its own message", {
  base <- season_input(fixture_games(1L, 0L, 1L, 3))
  with <- function(...) modifyList(base, list(...))
  drop <- function(name) base[setdiff(names(base), name)]
  cases <- list(
    list(drop("sim"), "Expected an integer vector"),
    list(modifyList(drop("sim"), list(result = 3L)), "Expected an integer vector"),
    list(with(type = 0), "Expected an integer vector"),
    list(with(away = 0), "Expected an integer vector"),
    list(with(home = TRUE), "Expected an integer vector"),
    list(with(result = 3L), "Expected a double vector"),
    list(with(result = 3L, away = "0"), "Expected an integer vector"),
    list(drop("away_score"), "Expected a double vector"),
    list(modifyList(drop("away_score"), list(has_scores = FALSE)), "Expected a double vector"),
    list(with(home_score = 3L), "Expected a double vector"),
    list(with(has_scores = c(TRUE, TRUE)), "Expected single logical value"),
    list(with(has_scores = 1L), "Expected single logical value"),
    list(with(n_sims = 2.5), "Expected single integer value"),
    list(drop("n_sims"), "Expected single integer value"),
    list(with(team_division = 0:30), "The league needs 32 teams"),
    list(with(team_conference = 0:32), "The league needs 32 teams"),
    list(drop("team_conference"), "Expected an integer vector"),
    list(with(team_division = as.double(standard_division)), "Expected an integer vector"),
    # The games are read before the league.
    list(with(team_division = 0:30, has_scores = NULL), "Expected single logical value")
  )
  for (case in cases) {
    expect_engine_error(raw_standings(case[[1]], status = 1L), case[[2]])
  }
  # Accepted forms: NA for has_scores (read as FALSE), a whole double for n_sims.
  expect_identical(raw_standings(with(has_scores = NA), status = 1L)$pf, c(3, 3))
  expect_identical(raw_standings(with(n_sims = 1), status = 1L)$pf, c(0, 3))
})

test_that("arguments must have their R types", {
  list <- season_input(fixture_games(1L, 0L, 1L, 3))
  cases <- list(
    list(quote(raw_standings(c(1, 2), status = 1L)),
         "Invalid input type, expected 'list' actual 'double'"),
    list(quote(raw_standings(list, status = TRUE)),
         "Invalid input type, expected 'integer' actual 'logical'"),
    list(quote(raw_standings(list, status = 1)),
         "Invalid input type, expected 'integer' actual 'double'"),
    list(quote(raw_standings(list, status = 1L, ranking = "3")), "Expected single integer value"),
    list(quote(raw_standings(list, status = 1L, depth = 2.5)), "Expected single integer value"),
    list(quote(raw_standings(list, status = 1L, seeds = c(7L, 7L))), "Expected single integer value")
  )
  for (case in cases) expect_engine_error(eval(case[[1]]), case[[2]])
  expect_length(raw_standings(list, status = 1L, depth = 2)$team, 2L)
  # A data frame is a list: its elements are read by name.
  expect_engine_error(raw_standings(data.frame(sim = 1L), status = 1L), "Expected an integer vector")
})

test_that("every validation message reaches R and leaves no result", {
  one <- fixture_games(1L, 0L, 1L, 3)
  league <- function(division = standard_division, conference = standard_conference) {
    season_input(one, team_division = division, team_conference = conference)
  }
  cases <- list(
    list(league(division = replace(standard_division, 1, 8L)),
         "Invalid division or conference id"),
    list(league(conference = replace(standard_conference, 32, NA)),
         "Invalid division or conference id"),
    list(league(division = replace(standard_division, 1, 1L)), "Divisions need 4 teams"),
    list(league(conference = replace(standard_conference, 1, 1L)), "Conferences need 16 teams"),
    list(modifyList(league(), list(away = c(0L, 2L))), "All game columns need the same length"),
    list(season_input(fixture_games(2L, 0L, 1L, 3), n_sims = 1L), "Invalid season id"),
    list(season_input(fixture_games(NA, 0L, 1L, 3), n_sims = 1L), "Invalid season id"),
    list(season_input(fixture_games(1L, 5L, 5L, 3, type = 9L)), "Invalid team id"),
    list(season_input(fixture_games(1L, 0L, 32L, 3)), "Invalid team id"),
    list(season_input(fixture_games(1L, 0L, 1L, 3, type = 5L)), "Invalid game type"),
    list(season_input(fixture_games(1L, 0L, 1L, NA)), "Missing game result"),
    list(season_input(fixture_games(1L, 0L, 1L, NaN)), "Missing game result"),
    list(season_input(one[0, ], n_sims = -2L), "Invalid number of seasons")
  )
  for (case in cases) {
    set.seed(7)
    before <- rng_state()
    expect_engine_error(raw_standings(case[[1]], status = rep(1L, max(0L, case[[1]]$n_sims))),
                        case[[2]])
    expect_identical(rng_state(), before)
  }
  expect_engine_error(raw_standings(season_input(one, n_sims = 2L), status = 1L),
                      "Need one regular season status per season")
  # The games are checked before the season status.
  expect_engine_error(raw_standings(season_input(fixture_games(3L, 0L, 1L, 3), n_sims = 2L),
                                status = 1L), "Invalid season id")
})

test_that("a NaN score or an infinite margin is ranked without failing", {
  set.seed(8)
  games <- full_seasons(1)
  games$away_score[1] <- NaN
  games$result[2] <- Inf
  games$home_score[2] <- Inf
  table <- raw_standings(season_input(games))
  expect_setequal(table$draft_rank, 1:32)
  expect_true(is.nan(table$pf[table$team == games$away[1]]))
})

test_that("an interrupt ends the call as an R interrupt with the generator saved", {
  # Every season is sixteen ties: four-team ties in every division, shuffled
  # at depth 0. The first interrupt check comes before season 1000.
  n <- 5000L
  away <- seq(0L, 30L, by = 2L)
  tied <- function(n) {
    season_input(fixture_games(rep(seq_len(n), each = 16), rep(away, n), rep(away + 1L, n), 0),
                has_scores = FALSE)
  }
  list <- tied(n)
  set.seed(9)
  raw_standings(tied(999L), status = rep(1L, 999), ranking = 1L, depth = 0L)
  after_999 <- rng_state()
  # R itself polls for interrupts every 1000 evaluations, so now and then the
  # signal is taken before the call starts; that attempt leaves the generator
  # untouched and is repeated.
  standings_routine <- routine("standings")
  status <- rep(1L, n)
  for (attempt in 1:5) {
    set.seed(9)
    fresh <- rng_state()
    outcome <- tryCatch({
      tools::pskill(Sys.getpid(), tools::SIGINT)
      .Call(standings_routine, list, status, 1L, 0L, 7L)
      "returned"
    }, interrupt = function(e) "interrupt", error = function(e) conditionMessage(e))
    if (outcome != "interrupt" || !identical(rng_state(), fresh)) break
  }
  expect_identical(outcome, "interrupt")
  expect_identical(rng_state(), after_999)
})
