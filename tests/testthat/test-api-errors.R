test_that("mistakes in the league table are named before any routine runs", {
  league <- example_league()
  games <- example_season()
  three <- league
  three$conference[1] <- 2
  moved <- league
  moved$division[moved$team == 2] <- 0
  crossed <- league
  crossed$conference[crossed$team == 2] <- 1
  cases <- list(
    list(as.list(league), "'league' must be a data frame"),
    list(league[c("team", "conference")], "league needs column 'division'"),
    list(league[-5, ], "column 'team' of league holds 31 teams; the league needs 32"),
    list(transform(league, team = replace(team, 9, 3)),
         "team '3' appears twice in column 'team' of league"),
    list(transform(league, division = replace(division, 3, NA)),
         "column 'division' of league is missing in row 3"),
    list(three, "column 'conference' of league names 3 conferences; the league needs 2"),
    list(moved, "division '0' has 5 teams; every division needs 4"),
    list(crossed, "conference '1' has 17 teams; every conference needs 16")
  )
  for (case in cases) expect_user_error(gridstat::standings(games, case[[1]]), case[[2]])
})

test_that("mistakes in the games are named with their column and row", {
  league <- example_league()
  games <- example_season()
  cases <- list(
    list(games[c("away", "result")], "games needs column 'home'"),
    list(games[c("away", "home", "home_score")],
         "games needs column 'result' or both 'away_score' and 'home_score'"),
    list(transform(games, home = replace(home, 7, 32)),
         "team '32' in column 'home' of games is not in the league"),
    list(transform(games, away = replace(away, 4, NA)),
         "column 'away' of games is missing in row 4"),
    list(transform(games, away = replace(away, 6, home[6])),
         sprintf("row 6 of games has team '%d' playing itself", games$home[6])),
    list(transform(games, home_score = replace(home_score, 10, NA)),
         "column 'home_score' of games has no value in row 10; leave games not yet played out"),
    list(transform(games, sim = replace(sim, 2, NA)), "column 'sim' of games is missing in row 2"),
    list(transform(games, sim = TRUE),
         "column 'sim' of games must hold numbers, strings or factors"),
    list(transform(games, season = 2020), "games has both columns 'sim' and 'season'; keep one of them"),
    list(transform(games, type = replace(type, 3, 5)),
         "column 'type' of games holds 5 in row 3; expected a whole number from 0 to 4"),
    list(transform(games, result = as.character(result))[c("away", "home", "result")],
         "column 'result' of games must be numeric")
  )
  for (case in cases) expect_user_error(gridstat::standings(case[[1]], league), case[[2]])
})

test_that("options out of range are named", {
  league <- example_league()
  games <- example_season()
  expect_user_error(gridstat::standings(games, league, depth = 4),
                    "'depth' must be a whole number from 0 to 3")
  expect_user_error(gridstat::standings(games, league, seeds = 2.5),
                    "'seeds' must be a whole number from 0 to 16")
  expect_user_error(gridstat::standings(games, league, complete = c(TRUE, FALSE)),
                    "'complete' must be TRUE or FALSE, once or once per season (1)")
  ranks <- gridstat::standings(games, league)
  expect_user_error(draft_order(games, league, ranks[c("team", "div_rank", "conf_rank")]),
                    "ranks needs column 'exit'")
  expect_user_error(draft_order(games, league, transform(ranks, exit = replace(exit, 1, 6))),
                    "column 'exit' of ranks holds 6 in row 1; expected a whole number from 0 to 5")
  expect_user_error(draft_order(games, league, transform(ranks, team = replace(team, 2, 99))),
                    "team '99' in column 'team' of ranks is not in the league")
})

test_that("a division split across conferences is refused alike by every function", {
  league <- example_league()
  games <- example_season()
  regular <- games[games$type == 0, ]
  # Teams 0 and 2, of different conferences, trade divisions: every division
  # and conference keeps its size. Team 0 is the first of its new division.
  split <- league
  split$division[1:3] <- league$division[c(3, 2, 1)]
  expect_true(league$conference[[1]] != league$conference[[3]])
  message <- sprintf(
    "division '%s' has teams in conference '%s' and in conference '%s'; every division lies within one conference",
    league$division[[3]], league$conference[[1]], league$conference[[3]])
  ratings <- data.frame(team = league$team, elo = 1500)
  expect_user_errors(list(
    list(quote(standings(games, split)), message),
    list(quote(draft_order(games, split, standings(games, league))), message),
    list(quote(clinching(regular[regular$week <= 16, ], regular[regular$week > 16, ], split)),
         message),
    list(quote(simulate_seasons(regular[c("week", "away", "home")], split, ratings, n_sims = 2)),
         message)
  ))
})

test_that("a missing argument or a wrong choice is named from the user's function", {
  league <- example_league()
  games <- example_season()
  ratings <- data.frame(team = league$team, elo = 1500)
  expect_user_errors(list(
    list(quote(standings(games)), "argument 'league' is missing, with no default"),
    list(quote(standings(league = league)), "argument 'games' is missing, with no default"),
    list(quote(draft_order(games, league)), "argument 'ranks' is missing, with no default"),
    list(quote(simulate_week(games)), "argument 'ratings' is missing, with no default"),
    list(quote(clinching(games, league = league)),
         "argument 'remaining' is missing, with no default"),
    list(quote(simulate_seasons(games, league, ratings)),
         "argument 'n_sims' is missing, with no default"),
    list(quote(standings(games, league, ranking = "seeds")),
         "'ranking' must be one of 'draft', 'conference', 'division', 'none'")
  ))
  # match.arg's partial names still work.
  expect_identical(standings(games, league, ranking = "conf"),
                   standings(games, league, ranking = "conference"))
})

test_that("a routine's error is raised again with what the routine was doing", {
  season <- engine_season(example_season(), example_league())
  bad <- season
  bad$sim[3] <- 2L
  cases <- list(
    list(quote(.Call(routine("standings"), bad, 1L, 3L, 3L, 7L)),
         "failed while ranking the seasons: Invalid season id"),
    list(quote(stop("std::bad_alloc")),
         "not enough memory while ranking the seasons (std::bad_alloc)"),
    list(quote(stop("cannot allocate vector of size 1.2 Gb")),
         "not enough memory while ranking the seasons (cannot allocate vector of size 1.2 Gb)")
  )
  for (case in cases) {
    err <- tryCatch(gridstat:::routine_call(eval(case[[1]]), "ranking the seasons"),
                    error = identity)
    expect_s3_class(err, "gridstat_error")
    expect_identical(conditionMessage(err), case[[2]])
  }
  # A mistake found while preparing the arguments passes as it was.
  err <- tryCatch(gridstat:::routine_call(gridstat:::fail("row %d is wrong", 4L), "ranking"),
                  error = identity)
  expect_identical(conditionMessage(err), "row 4 is wrong")
})

test_that("the test helpers mask no function of the package", {
  helpers <- list.files(test_path(), "^helper-.*[.]R$", full.names = TRUE)
  defined <- unlist(lapply(helpers, function(file) {
    assigned <- Filter(function(e) is.call(e) && identical(e[[1]], as.name("<-")), parse(file))
    vapply(assigned, function(e) as.character(e[[2]]), "")
  }))
  expect_gt(length(defined), 10)
  expect_identical(intersect(defined, ls(asNamespace("gridstat"), all.names = TRUE)),
                   character())
})
