# The routine's table with the user's teams, divisions and conferences.
remapped <- function(raw, league) {
  at <- match(raw$team, seq_len(32) - 1L)
  list(team = league$team[at], division = league$division[at],
       conference = league$conference[at])
}

test_that("standings are the routine's table with the user's labels", {
  for (season in c("season_a.csv", "season_b.csv")) {
    games <- example_season(season)
    set.seed(3)
    raw <- .Call(routine("standings"), engine_season(games, example_league()), 1L, 3L, 3L, 7L)
    for (kind in c("numbers", "strings", "factors")) {
      renamed <- renamed_league(kind)
      set.seed(3)
      table <- gridstat::standings(rename_games(games, renamed$rename), renamed$league)
      labels <- remapped(raw, renamed$league)
      expect_identical(table$team, renamed$rename(raw$team))
      expect_identical(table$division, labels$division)
      expect_identical(table$conference, labels$conference)
      same <- setdiff(names(raw), "team")
      expect_identical(as.list(table[same]), raw[same])
      expect_identical(table$div_tiebreak, gridstat:::label_text(raw$div_label))
      expect_identical(table$draft_tiebreak, gridstat:::label_text(raw$draft_label))
    }
  }
})

test_that("a league is read anew whenever it differs from the one before", {
  games <- example_season()
  league <- example_league()
  swapped <- league
  swapped$division[1:2] <- league$division[2:1]
  doubles <- transform(league, team = as.double(team))
  for (each in list(league, swapped, league, doubles)) {
    table <- gridstat::standings(games, each)
    at <- match(table$team, each$team)
    expect_identical(table$team, each$team[at])
    expect_identical(table$division, each$division[at])
  }
})

test_that("ranking level, depth, seeds and season status reach the routine", {
  a <- example_season("season_a.csv")
  b <- example_season("season_b.csv")
  b$sim <- 2L
  games <- rbind(a, b)
  league <- example_league()
  cases <- list(
    list(ranking = "none", level = 0L, depth = 3, seeds = 7, complete = TRUE),
    list(ranking = "division", level = 1L, depth = 1, seeds = 7, complete = c(TRUE, FALSE)),
    list(ranking = "conference", level = 2L, depth = 2, seeds = 6, complete = FALSE),
    list(ranking = "draft", level = 3L, depth = 0, seeds = 7, complete = TRUE)
  )
  for (case in cases) {
    set.seed(8)
    raw <- .Call(routine("standings"), engine_season(games, league),
                 as.integer(rep_len(case$complete, 2)), case$level, as.integer(case$depth),
                 as.integer(case$seeds))
    set.seed(8)
    table <- gridstat::standings(games, league, ranking = case$ranking, depth = case$depth,
                                 seeds = case$seeds, complete = case$complete)
    expect_identical(as.list(table[names(raw)]), raw)
  }
})

test_that("margins without scores give the engine's points, scores give real points", {
  games <- example_season("season_a.csv")
  league <- example_league()
  scored <- gridstat::standings(games, league, ranking = "none")
  margins <- gridstat::standings(games[c("sim", "week", "type", "away", "home", "result")],
                                 league, ranking = "none")
  expect_identical(margins$pf, 3 * margins$games)
  expect_identical(margins$pf - margins$pa, scored$pf - scored$pa)
  expect_identical(margins[c("team", "wins", "losses", "ties", "exit")],
                   scored[c("team", "wins", "losses", "ties", "exit")])
  # The scores decide the margin when both are given.
  wrong <- games
  wrong$result <- 0
  expect_identical(gridstat::standings(wrong, league, ranking = "none"), scored)
})

test_that("labels read as the way the tie was broken, one level set for every table", {
  words <- gridstat:::label_text(c(13L, 22L, 32L, 43L, 54L, 62L, 72L, 82L, 92L, 102L, 112L,
                                   122L, 130L, 140L, 150L, NA))
  expect_s3_class(words, "factor")
  expect_identical(levels(words), levels(gridstat:::label_text(integer())))
  expect_identical(
    as.character(words),
    c("head-to-head, 3 teams", "head-to-head sweep, 2 teams", "division record, 2 teams",
      "common games, 3 teams", "conference record, 4 teams", "strength of victory, 2 teams",
      "strength of schedule, 2 teams", "conference points rank, 2 teams",
      "league points rank, 2 teams", "common net points, 2 teams",
      "conference net points, 2 teams", "net points, 2 teams", "coin toss",
      "by division rank", "by conference rank", NA)
  )
})

test_that("draft order is the draft routine's answer for the given ranks", {
  games <- example_season("season_a.csv")
  league <- example_league()
  ranks <- gridstat::standings(games, league)
  # The final gone the other way, and rows in another order.
  ranks$exit[ranks$exit >= 4] <- 9L - ranks$exit[ranks$exit >= 4]
  ranks <- ranks[rev(seq_len(nrow(ranks))), ]
  set.seed(4)
  raw <- .Call(routine("draft_ranks"), engine_season(games, league), ranks$sim,
               as.integer(ranks$team), ranks$div_rank, ranks$conf_rank, ranks$exit, 3L)
  for (kind in c("numbers", "strings", "factors")) {
    renamed <- renamed_league(kind)
    given <- ranks
    given$team <- renamed$rename(given$team)
    set.seed(4)
    picks <- draft_order(rename_games(games, renamed$rename), renamed$league,
                         given[c("team", "div_rank", "conf_rank", "exit")])
    expect_identical(picks$team, given$team)
    expect_identical(picks$draft_rank, raw$draft_rank)
    expect_identical(picks$draft_label, raw$draft_label)
    expect_identical(picks$draft_tiebreak, gridstat:::label_text(raw$draft_label))
  }
  expect_identical(picks$draft_rank[picks$exit == 5], 32L)
})

test_that("a season where some team has not played gets no draft ranks", {
  games <- example_season("season_a.csv")
  league <- example_league()
  ranks <- gridstat::standings(games, league)
  partial <- games[games$away != 0 & games$home != 0, ]
  picks <- draft_order(partial, league, ranks[ranks$team != 0, ])
  expect_true(all(is.na(picks$draft_rank)))
})

test_that("a team without games still has its row, with zeros and no ranks", {
  league <- example_league()
  games <- two_seasons()
  idle <- games[!(games$sim == 2 & (games$away == 5 | games$home == 5)), ]
  set.seed(6)
  table <- gridstat::standings(idle, league)
  expect_identical(nrow(table), 64L)
  set.seed(6)
  raw <- .Call(routine("standings"), engine_season(idle, league), c(1L, 1L), 3L, 3L, 7L)
  second <- table[table$sim == 2, ]
  # An unranked season lists its teams by division, then team.
  division <- match(league$division, unique(league$division))
  expect_identical(second$team, league$team[order(division, league$team)])
  five <- second[second$team == 5, ]
  expect_identical(unlist(five[c("games", "true_wins", "losses", "ties", "exit")]),
                   c(games = 0L, true_wins = 0L, losses = 0L, ties = 0L, exit = 0L))
  expect_identical(unlist(five[c("wins", "pf", "pa", "win_pct", "sos")]),
                   c(wins = 0, pf = 0, pa = 0, win_pct = 0, sos = 0))
  expect_true(all(is.na(five[c("div_rank", "div_label", "conf_rank", "draft_rank")])))
  others <- table[!(table$sim == 2 & table$team == 5), ]
  expect_identical(as.list(others[setdiff(names(raw), "team")]), raw[setdiff(names(raw), "team")],
                   ignore_attr = TRUE)
})

test_that("draft ranks are checked row by row before the routine runs", {
  league <- example_league()
  games <- example_season("season_a.csv")
  ranks <- gridstat::standings(games, league)
  two <- two_seasons()
  expect_user_errors(list(
    list(quote(draft_order(games, league, ranks[-3, ])),
         sprintf("ranks has no row for team '%d' in season '1', in which every team has played",
                 ranks$team[[3]])),
    list(quote(draft_order(games, league, ranks[c(1:32, 7), ])),
         sprintf("team '%d' has two rows in season '1' of ranks (rows 7 and 33)", ranks$team[[7]])),
    list(quote(draft_order(games, league, rbind(ranks, ranks))),
         sprintf("team '%d' has two rows in season '1' of ranks (rows 1 and 33)", ranks$team[[1]])),
    list(quote(draft_order(games, league, transform(ranks, sim = 2L))),
         "row 1 of ranks is in season '2', which has no games"),
    list(quote(draft_order(games, league, transform(ranks, conf_rank = replace(conf_rank, 4, NA)))),
         "column 'conf_rank' of ranks is missing in row 4, of season '1', in which every team has played"),
    list(quote(draft_order(two, league, ranks[-1])), "ranks needs column 'sim': games holds 2 seasons")
  ))
})

test_that("the draft of some seasons leaves the others out", {
  league <- example_league()
  games <- two_seasons()
  ranks <- gridstat::standings(games, league)
  second <- ranks[ranks$sim == 2, ]
  set.seed(9)
  picks <- draft_order(games, league, second)
  alone <- games[games$sim == 2, ]
  set.seed(9)
  expected <- draft_order(transform(alone, sim = 1L), league, transform(second, sim = 1L))
  expect_identical(picks$sim, second$sim)
  expect_identical(picks[-1], expected[-1])
  expect_identical(picks$draft_rank, second$draft_rank)
})

test_that("games read in one pass are the games the checks in R read, or left to them", {
  layout_of <- getFromNamespace("league_layout", "gridstat")
  read <- getFromNamespace("read_games", "gridstat")
  margins_of <- getFromNamespace("margins_of", "gridstat")
  team_ids <- getFromNamespace("team_ids", "gridstat")
  games <- example_season("season_a.csv")
  for (kind in c("numbers", "strings")) {
    renamed <- renamed_league(kind)
    layout <- layout_of(renamed$league)
    named <- rename_games(games, renamed$rename)
    for (scored in c(TRUE, FALSE)) {
      table <- if (scored) named else named[setdiff(names(named), c("away_score", "home_score"))]
      got <- read(table, layout, TRUE)
      expect_identical(got$away, team_ids(table$away, layout, "away", "games"), label = kind)
      expect_identical(got$home, team_ids(table$home, layout, "home", "games"), label = kind)
      expect_identical(got$type, table$type, label = kind)
      margin <- if (scored) as.double(table$home_score - table$away_score) else
        as.double(table$result)
      # Scores pass as the user gave them; the engine takes their difference.
      expect_identical(margins_of(got), margin, label = kind)
      expect_identical(got$away_score, if (scored) table$away_score, label = kind)
      expect_identical(got$home_score, if (scored) table$home_score, label = kind)
    }
  }
  # Scores read as whole numbers or as doubles rank alike.
  league <- example_league()
  scored_as <- function(as) transform(games, away_score = as(away_score), home_score = as(home_score))
  expect_identical(gridstat::standings(scored_as(as.integer), league),
                   gridstat::standings(scored_as(as.double), league))
  # Whatever is amiss, or read only in R, is left to the checks in R.
  layout <- layout_of(example_league())
  left <- list(
    factors = transform(games, away = factor(away)),
    unknown = transform(games, home = replace(home, 3, 99L)),
    missing = transform(games, away = replace(away, 2, NA)),
    itself = transform(games, home = replace(home, 4, away[[4]])),
    no_type = transform(games, type = replace(type, 7, 5L)),
    fraction_type = transform(games, type = replace(as.double(type), 8, 0.5)),
    fraction = transform(games, away = replace(as.double(away), 5, 1.5)),
    infinite = transform(games, home_score = replace(as.double(home_score), 6, Inf)),
    no_margin = games[setdiff(names(games), c("away_score", "home_score", "result"))]
  )
  for (case in names(left)) expect_null(read(left[[case]], layout, TRUE), label = case)
  expect_null(read(games, layout_of(renamed_league("factors")$league), TRUE))
})
