# Season b with its last two weeks open, and season a with its last week open
# as a second season.
clinching_games <- function() {
  a <- example_season("season_a.csv")
  b <- example_season("season_b.csv")
  a <- a[a$type == 0, ]
  b <- b[b$type == 0, ]
  a$sim <- 2L
  last_a <- max(a$week)
  list(played = rbind(b[b$week <= 16, ], a[a$week < last_a, ]),
       remaining = rbind(b[b$week > 16, c("sim", "away", "home")],
                         a[a$week == last_a, c("sim", "away", "home")]))
}

test_that("clinching statuses and scenarios are the routine's answer, readable", {
  games <- clinching_games()
  league <- example_league()
  open <- engine_season(transform(games$remaining, result = 0), league, scores = FALSE)
  raw <- .Call(routine("clinching_status"), engine_season(games$played, league), open,
               c(7L, 6L), c(TRUE, TRUE, TRUE), TRUE, FALSE, FALSE, 0L)
  statuses <- c("clinched", "open", "eliminated", "undetermined")
  for (kind in c("numbers", "strings", "factors")) {
    renamed <- renamed_league(kind)
    answer <- clinching(rename_games(games$played, renamed$rename), renamed$league,
                        remaining = rename_games(games$remaining, renamed$rename),
                        seeds = c(7, 6))
    status <- answer$status
    expect_identical(status$team, renamed$rename(raw$team))
    expect_identical(status$sim, raw$sim)
    expect_identical(status[c("wins", "losses", "ties", "games_left")],
                     as.data.frame(raw[c("wins", "losses", "ties", "games_left")]))
    expect_identical(status$div_status, statuses[raw$div_status])
    expect_identical(status$playoffs_status, statuses[raw$playoffs_status])
    expect_identical(status$seed1_status, statuses[raw$seed1_status])

    scenarios <- answer$scenarios
    open_games <- table(games$remaining$sim)[as.character(raw$scenario_sim)]
    expect_identical(nrow(scenarios), as.integer(sum(open_games)))
    expect_identical(scenarios$outcome,
                     c("away win", "tie", "home win")[raw$scenario_result + 2])
    first <- !duplicated(scenarios$scenario)
    expect_identical(scenarios$team[first], renamed$rename(raw$scenario_team))
    expect_identical(scenarios$proves[first], c("reach", "miss")[raw$scenario_proves])
    expect_identical(scenarios$goal[first],
                     c("division", "playoffs", "first_seed")[raw$scenario_goal + 1])
    # Every scenario walks through its season's remaining games in order.
    for (s in 1:2) {
      mine <- scenarios[scenarios$sim == s & scenarios$scenario == min(scenarios$scenario[scenarios$sim == s]), ]
      remaining <- rename_games(games$remaining[games$remaining$sim == s, ], renamed$rename)
      expect_identical(mine$away, remaining$away)
      expect_identical(mine$home, remaining$home)
    }
  }
  expect_identical(answer$group_checks, c(finished = 0L, incomplete = 0L))
  expect_true(all(c("clinched", "open", "eliminated") %in% status$playoffs_status))
})

test_that("a scenario played out gives the team what it proves", {
  games <- clinching_games()
  played <- games$played[games$played$sim == 1, c("away", "home", "result")]
  remaining <- games$remaining[games$remaining$sim == 1, c("away", "home")]
  league <- example_league()
  answer <- clinching(played, remaining, league, goals = c("division", "playoffs"))
  expect_true(all(is.na(answer$status$seed1_status)))
  scenarios <- answer$scenarios[!answer$scenarios$coin_toss, ]
  margin <- c("away win" = -3, "tie" = 0, "home win" = 3)
  for (id in unique(scenarios$scenario)) {
    scenario <- scenarios[scenarios$scenario == id, ]
    season <- rbind(played, data.frame(away = scenario$away, home = scenario$home,
                                       result = unname(margin[scenario$outcome])))
    table <- gridstat::standings(season, league, ranking = "conference", depth = 2)
    mine <- table[table$team == scenario$team[[1]], ]
    reached <- if (scenario$goal[[1]] == "division") mine$div_rank == 1 else !is.na(mine$conf_rank)
    expect_identical(reached, scenario$proves[[1]] == "reach")
  }
})

test_that("mistakes in a clinching request are named", {
  games <- clinching_games()
  league <- example_league()
  played <- games$played
  remaining <- games$remaining
  cases <- list(
    list(remaining = remaining, goals = "title", seeds = 7,
         message = "unknown goal 'title'; goals are 'division', 'playoffs' and 'first_seed'"),
    list(remaining = remaining, goals = "division", seeds = 4,
         message = "'seeds' must be whole numbers from 5 to 16, once or once per season (2)"),
    list(remaining = remaining, goals = "division", seeds = c(7, 7, 7),
         message = "'seeds' must be whole numbers from 5 to 16, once or once per season (2)"),
    list(remaining = transform(remaining, type = 1L), goals = "division", seeds = 7,
         message = "remaining holds regular-season games only; row 1 has type 1"),
    list(remaining = transform(remaining, home = replace(home, 3, 77)), goals = "division",
         seeds = 7, message = "team '77' in column 'home' of remaining is not in the league"),
    list(remaining = remaining[c("sim", "home")], goals = "division", seeds = 7,
         message = "remaining needs column 'away'")
  )
  for (case in cases) {
    expect_user_error(clinching(played, case$remaining, league, seeds = case$seeds,
                                goals = case$goals), case$message)
  }
})

test_that("a team without any game has its row, left out of the analysis", {
  games <- clinching_games()
  league <- example_league()
  out <- function(table) table[!(table$sim == 2 & (table$away == 9 | table$home == 9)), ]
  answer <- clinching(out(games$played), out(games$remaining), league, seeds = 7)
  status <- answer$status
  expect_identical(nrow(status), 64L)
  expect_identical(status$team, rep(league$team[order(league$team)], 2))
  nine <- status[status$sim == 2 & status$team == 9, ]
  expect_identical(unlist(nine[c("wins", "losses", "ties", "games_left")]),
                   c(wins = 0L, losses = 0L, ties = 0L, games_left = 0L))
  expect_true(all(is.na(nine[c("div_status", "playoffs_status", "seed1_status")])))
  expect_false(anyNA(status[-which(status$sim == 2 & status$team == 9), "playoffs_status"]))
})

test_that("goals may come as a factor", {
  games <- clinching_games()
  league <- example_league()
  as_text <- clinching(games$played, games$remaining, league, goals = c("division", "playoffs"))
  as_factor <- clinching(games$played, games$remaining, league,
                         goals = factor(c("playoffs", "division")))
  expect_identical(as_factor, as_text)
  expect_user_error(clinching(games$played, games$remaining, league, goals = 1),
                    "unknown goal '1'; goals are 'division', 'playoffs' and 'first_seed'")
})
