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
  expect_true(all(is.na(nine[c("div_status", "playoffs_status", "seed1_status", "outlook")])))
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

test_that("each team's outlook gives its statuses in words", {
  cases <- list(
    list(c("clinched", "clinched", "open"),
         "clinched the division title and a playoff berth; in the race for the first seed"),
    list(c("eliminated", "eliminated", "eliminated"),
         "eliminated from the division title, the playoffs and the first seed"),
    list(c("open", "clinched", NA), "clinched a playoff berth; in the race for the division title"),
    list(c("undetermined", "open", "eliminated"),
         "in the race for a playoff berth; eliminated from the first seed; undetermined for the division title"),
    list(c(NA_character_, NA, NA), NA_character_)
  )
  status <- list(team = seq_along(cases))
  columns <- c("div_status", "playoffs_status", "seed1_status")
  for (k in 1:3) status[[columns[[k]]]] <- vapply(cases, function(case) case[[1]][[k]], "")
  expect_identical(tabled_outlook(status), vapply(cases, `[[`, "", 2))
  # A goal not asked for is left out.
  race <- clinching(clinching_games()$played, clinching_games()$remaining, example_league(),
                    goals = "playoffs")
  expect_true(all(race$status$outlook %in%
                    c("clinched a playoff berth", "in the race for a playoff berth",
                      "eliminated from the playoffs", "undetermined for a playoff berth")))
})

# The remaining games of a scenario as lines "away home winner": "7 12 home"
# is team 7 at team 12, won by team 12; the winner may be "away", "home" or "tie".
scenario_games <- function(...) {
  parts <- strsplit(c(...), " ")
  part <- function(k) vapply(parts, `[`, "", k)
  list(away = as.integer(part(1)), home = as.integer(part(2)),
       result = unname(c(away = -1L, tie = 0L, home = 1L)[part(3)]))
}

test_that("a witness scenario reads as one line: the team's results, then by team", {
  numbers <- gridstat:::team_namer(list(team = 0:31))
  letters3 <- gridstat:::team_namer(list(team = sprintf("T%02d", 0:31)))
  cases <- list(
    list(12, "division", "reach", FALSE,
         scenario_games("7 12 home", "12 3 away", "7 1 home", "2 7 away", "9 10 tie"),
         "team 12 wins the division if it wins out, team 7 loses twice and team 9 ties team 10"),
    list(5, "playoffs", "miss", TRUE, scenario_games("5 6 away", "8 5 away", "6 8 home"),
         "team 5 misses the playoffs if it goes 1-1 and team 6 loses to team 8, with a coin toss going against it"),
    list(0, "first_seed", "reach", TRUE, scenario_games("0 4 home", "9 4 home", "3 4 home"),
         "team 0 takes the first seed if it loses to team 4 and team 4 wins twice, with a coin toss going its way"),
    list(3, "division", "miss", FALSE, scenario_games("3 1 home", "3 2 home", "2 1 tie"),
         "team 3 does not win the division if it loses out and team 1 ties team 2"),
    list(6, "playoffs", "reach", FALSE, scenario_games("1 2 home", "1 3 home", "1 4 home", "5 7 tie"),
         "team 6 makes the playoffs if team 1 loses out and team 5 ties team 7"),
    list(2, "playoffs", "reach", FALSE, scenario_games("2 1 tie", "4 2 tie", "2 3 away"),
         "team 2 makes the playoffs if it goes 1-0-2")
  )
  for (case in cases) {
    games <- case[[5]]
    expect_identical(gridstat:::scenario_line(case[[1]], case[[2]], case[[3]], case[[4]],
                                              games$away, games$home, games$result, numbers),
                     case[[6]])
  }
  # Only the needed games are told, and a team wins out only with all its games.
  games <- scenario_games("7 12 home", "12 3 away", "12 1 home", "9 10 tie")
  for (case in list(list(c(TRUE, TRUE, FALSE, FALSE), "if it wins twice"),
                    list(c(FALSE, FALSE, FALSE, TRUE), "if team 9 ties team 10"),
                    list(FALSE, "however the games end"))) {
    expect_identical(gridstat:::scenario_line(12, "division", "reach", FALSE, games$away,
                                              games$home, games$result, numbers,
                                              needed = case[[1]]),
                     paste("team 12 wins the division", case[[2]]))
  }
  games <- scenario_games("1 2 away", "2 3 away")
  expect_identical(gridstat:::scenario_line(2, "division", "reach", FALSE, games$away,
                                            games$home, games$result, letters3),
                   "T02 wins the division if it goes 1-1")
})

test_that("every witness scenario has one line, led by its team and goal", {
  race <- race_after_week(14)
  scenarios <- race$scenarios
  lines <- unique(scenarios[c("scenario", "description")])
  expect_identical(lines$scenario, unique(scenarios$scenario))
  first <- scenarios[!duplicated(scenarios$scenario), ]
  verbs <- c(division.reach = "wins the division", division.miss = "does not win the division",
             playoffs.reach = "makes the playoffs", playoffs.miss = "misses the playoffs",
             first_seed.reach = "takes the first seed", first_seed.miss = "misses the first seed")
  lead <- sprintf("team %d %s if ", first$team, verbs[paste(first$goal, first$proves, sep = ".")])
  expect_identical(substr(lines$description, 1, nchar(lead)), lead)
  expect_identical(grepl(", with a coin toss going (its way|against it)$", lines$description),
                   first$coin_toss)
})
