test_that("every result prints a few lines that fit the screen, as format() gives them", {
  run <- odds_run(n_sims = 100, keep_games = TRUE)
  results <- list(
    standings = gridstat::standings(example_season(), example_league()),
    simulated_standings = run$standings,
    simulation = run,
    odds = run$summary,
    wide_odds = summary(run),
    standings_summary = summary(run$standings),
    clinching = race_after_week()
  )
  for (name in names(results)) {
    lines <- printed(results[[name]])
    expect_lte(length(lines), 30, label = name)
    expect_lte(max(nchar(lines)), getOption("width"), label = name)
    expect_identical(lines, format(results[[name]]), label = name)
    utils::capture.output(shown <- withVisible(print(results[[name]])))
    expect_false(shown$visible)
    expect_identical(shown$value, results[[name]])
  }
  narrow <- format(results$standings, n = 3, width = 40)
  expect_lte(max(nchar(narrow)), 40)
  expect_identical(narrow[1:2], c("Standings of 1 season, ranked to the",
                                  "draft order"))
  expect_length(narrow, 2 + 1 + 3 + 1)
})

test_that("printed standings say how far they were ranked and show the leading rows", {
  games <- example_season()
  league <- example_league()
  cases <- list(
    list(ranking = "draft", header = "Standings of 1 season, ranked to the draft order"),
    list(ranking = "conference",
         header = "Standings of 1 season, ranked by division and the first 7 conference places"),
    list(ranking = "division", header = "Standings of 1 season, ranked by division"),
    list(ranking = "none", header = "Standings of 1 season, ranked by record only")
  )
  for (case in cases) {
    table <- gridstat::standings(games, league, ranking = case$ranking)
    lines <- format(table, n = 2, width = 200)
    expect_identical(lines[[1]], case$header)
    first <- strsplit(trimws(lines[[3]]), " +")[[1]]
    expect_identical(first[1:3], c(as.character(table$team[[1]]),
                                   as.character(table$division[[1]]),
                                   sprintf("%d-%d", table$true_wins[[1]], table$losses[[1]])))
    expect_match(lines[[length(lines)]], "^# 30 more rows$")
  }
  # A season in which a team has not played is counted apart.
  two <- rbind(games, transform(games[games$away != 3 & games$home != 3, ], sim = 2L))
  expect_identical(format(gridstat::standings(two, league), n = 0)[1:2],
                   c("Standings of 2 seasons, ranked to the draft order",
                     "1 season not ranked: some team has not played"))
})

test_that("rows keep the class, dropped columns fall back to a plain table", {
  tables <- list(frame = identity, tibble = function(x) {
    skip_if_not_installed("tibble")
    tibble::as_tibble(x)
  })
  for (kind in names(tables)) {
    games <- tables[[kind]](example_season())
    table <- gridstat::standings(games, example_league())
    odds <- odds_run(as_frame = tables[[kind]])$summary
    plain <- if (kind == "tibble") c("tbl_df", "tbl", "data.frame") else "data.frame"
    expect_identical(class(table), c("gridstat_standings", plain))
    expect_identical(class(odds), c("gridstat_odds", plain))
    best <- subset(table, wins >= 11)
    expect_s3_class(best, "gridstat_standings")
    expect_identical(best$team, table$team[table$wins >= 11])
    expect_identical(class(table[, c("team", "wins")]), plain, label = kind)
    expect_identical(table[["wins"]], table$wins)
    top <- odds[odds$p_playoffs > 0.5, ]
    expect_identical(attr(top, "n_sims"), 40L)
    expect_s3_class(top, "gridstat_odds")
    narrow <- odds[c("team", "p_champion")]
    expect_identical(class(narrow), plain)
    expect_null(attr(narrow, "n_sims"))
  }
})

test_that("tibbles in give tibbles out, with the same values", {
  skip_if_not_installed("tibble")
  games <- example_season()
  league <- example_league()
  tib <- tibble::as_tibble
  same <- function(of_tibble, of_frame) {
    expect_s3_class(of_tibble, "tbl_df")
    expect_equal(as.data.frame(of_tibble), as.data.frame(of_frame), ignore_attr = TRUE)
  }
  table <- gridstat::standings(games, league)
  same(gridstat::standings(tib(games), league), table)
  same(draft_order(tib(games), league, table), draft_order(games, league, table))
  ratings <- data.frame(team = 0:31, elo = 1500)
  week <- games[games$week == 1, c("away", "home")]
  set.seed(3)
  from_frame <- simulate_week(week, ratings)
  set.seed(3)
  from_tibble <- simulate_week(tib(week), ratings)
  for (part in c("games", "ratings")) same(from_tibble[[part]], from_frame[[part]])
  run <- odds_run(keep_games = TRUE)
  tibble_run <- odds_run(as_frame = tib, keep_games = TRUE)
  for (part in c("standings", "summary", "games")) same(tibble_run[[part]], run[[part]])
  same(summary(tibble_run, form = "long"), summary(run, form = "long"))
  race <- race_after_week()
  tibble_race <- race_after_week(as_frame = tib)
  for (part in c("status", "scenarios")) same(tibble_race[[part]], race[[part]])
  same(summary(tibble_race), summary(race))
  expect_identical(class(summary(run$standings)$seasons), "data.frame")
  expect_s3_class(summary(tibble_run$standings)$seasons, "tbl_df")
})

test_that("the standings summary names each season's champion and first pick", {
  run <- odds_run(n_sims = 12)
  digest <- summary(run$standings)
  table <- run$standings
  expect_identical(digest$n_sims, 12L)
  expect_identical(digest$seasons$sim, 1:12)
  for (sim in 1:12) {
    season <- table[table$sim == sim, ]
    row <- digest$seasons[sim, ]
    expect_identical(row$champion, season$team[season$exit == 5])
    expect_identical(row$first_pick, season$team[season$draft_rank == 1])
    labels <- c(season$div_label, season$conf_label, season$draft_label)
    expect_identical(row$ties_broken, sum(!is.na(labels)))
    expect_identical(row$coin_tosses, sum(labels == 130, na.rm = TRUE))
  }
  # Each tie broken is counted once, under the step its label codes.
  tally <- digest$tiebreaks
  steps <- c(gridstat:::step_names, "coin toss", "by division rank", "by conference rank")
  for (rank in c("div", "conf", "draft")) {
    codes <- table(steps[table[[paste0(rank, "_label")]] %/% 10])
    mine <- tally[tally$rank == c(div = "division", conf = "conference", draft = "draft")[[rank]], ]
    expect_identical(mine$count[order(mine$step)], as.vector(codes[sort(names(codes))]))
  }
  expect_identical(sum(tally$count), sum(digest$seasons$ties_broken))
  # Without playoffs nor draft there is neither champion nor first pick.
  plain <- summary(gridstat::standings(example_season(), example_league(), ranking = "division"))
  expect_identical(plain$seasons$first_pick, NA_integer_)
  expect_identical(plain$ranking, "by division")
})

test_that("the clinching summary counts the teams in each status, per goal", {
  race <- race_after_week(14)
  counts <- summary(race)
  expect_identical(counts$goal, c("division", "playoffs", "first_seed"))
  columns <- c(division = "div_status", playoffs = "playoffs_status",
               first_seed = "seed1_status")
  for (goal in names(columns)) {
    expected <- table(factor(race$status[[columns[[goal]]]],
                             levels = c("clinched", "open", "eliminated", "undetermined")))
    expect_identical(unname(unlist(counts[counts$goal == goal, names(expected)])),
                     as.vector(expected))
  }
  lines <- format(race, width = 200)
  expect_identical(lines[[1]],
                   "Clinching and elimination: 1 season, 208 games played, 64 games to play")
  undecided <- c("open", "undetermined")
  open <- race$status$team[race$status$div_status %in% undecided |
                             race$status$playoffs_status %in% undecided |
                             race$status$seed1_status %in% undecided]
  expect_match(lines[[length(lines)]], sprintf("^%d witness scenarios in \\$scenarios",
                                               length(unique(race$scenarios$scenario))))
  expect_true(any(grepl(sprintf("^# %d more teams$", length(open) - 16), lines)))
})
