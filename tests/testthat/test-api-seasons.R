season_schedule <- function(open_from = 1) {
  games <- example_season("season_b.csv")
  schedule <- games[games$type == 0, c("week", "away", "home", "result")]
  schedule$result[schedule$week >= open_from] <- NA
  schedule[order(schedule$week), ]
}
season_ratings <- function() data.frame(team = 0:31, elo = 1350 + 10 * ((0:31 * 7) %% 32))

# The regular season of every simulated season, one list of games per sim.
regular_games <- function(run) {
  games <- run$games[run$games$type == 0, ]
  games[order(games$sim, games$week), ]
}

test_that("the regular season is the rating routine played week by week", {
  schedule <- season_schedule(open_from = 10)
  ratings <- season_ratings()
  set.seed(21)
  run <- simulate_seasons(schedule, example_league(), ratings, n_sims = 2, keep_games = TRUE,
                          ratings_at = "start")
  # The chunk's stream, as simulate_seasons derives it from the caller's seed.
  set.seed(21)
  base <- sample.int(.Machine$integer.max, 1L)
  set.seed(base, kind = "L'Ecuyer-CMRG", normal.kind = "Inversion", sample.kind = "Rejection")
  current <- ratings
  expected <- list()
  for (week in sort(unique(schedule$week))) {
    games <- schedule[schedule$week == week, ]
    played <- simulate_week(rbind(cbind(sim = 1L, games), cbind(sim = 2L, games)), current)
    current <- played$ratings
    expected[[length(expected) + 1]] <- played$games
  }
  RNGkind("default", "default", "default")
  expected <- do.call(rbind, expected)
  expected <- expected[order(expected$sim, expected$week), ]
  got <- regular_games(run)
  expect_identical(got$result, expected$result)
  expect_identical(got$home, expected$home)
  played <- got$week < 10
  expect_identical(got$result[played], as.integer(rep(schedule$result[schedule$week < 10], 2)))
})

test_that("a session whose generator was never used can simulate", {
  set.seed(1)
  saved <- .Random.seed
  on.exit(assign(".Random.seed", saved, envir = globalenv()))
  rm(".Random.seed", envir = globalenv())
  run <- simulate_seasons(season_schedule(), example_league(), season_ratings(), n_sims = 2)
  expect_identical(nrow(run$standings), 64L)
})

test_that("simulated seasons are reproducible from a seed, whatever the plan", {
  schedule <- season_schedule(open_from = 8)
  league <- example_league()
  set.seed(7)
  first <- simulate_seasons(schedule, league, season_ratings(), n_sims = 30, chunk_size = 8,
                            keep_games = TRUE)
  after_first <- runif(1)
  set.seed(7)
  again <- simulate_seasons(schedule, league, season_ratings(), n_sims = 30, chunk_size = 8,
                            keep_games = TRUE)
  expect_identical(again, first)
  expect_identical(runif(1), after_first)
  expect_identical(RNGkind()[[1]], "Mersenne-Twister")
  set.seed(7)
  simulate_seasons(schedule, league, season_ratings(), n_sims = 30, chunk_size = 8)
  next_run <- simulate_seasons(schedule, league, season_ratings(), n_sims = 30, chunk_size = 8)
  expect_false(identical(next_run$standings$wins, first$standings$wins))

  skip_if_not_installed("future")
  old <- future::plan(future::multisession, workers = 2)
  on.exit(future::plan(old), add = TRUE)
  set.seed(7)
  parallel <- simulate_seasons(schedule, league, season_ratings(), n_sims = 30, chunk_size = 8,
                               keep_games = TRUE)
  expect_identical(parallel, first)
  expect_identical(runif(1), after_first)
})

test_that("a cluster of socket workers, as remote machines would be, gives the same seasons", {
  skip_if_not_installed("future")
  schedule <- season_schedule(open_from = 6)
  league <- example_league()
  set.seed(13)
  here <- simulate_seasons(schedule, league, season_ratings(), n_sims = 45, chunk_size = 4,
                           keep_games = TRUE)
  # Other host names would start the workers on other machines; they find
  # the package where this session does.
  libraries <- Sys.getenv("R_LIBS", unset = NA)
  Sys.setenv(R_LIBS = paste(.libPaths(), collapse = .Platform$path.sep))
  on.exit(if (is.na(libraries)) Sys.unsetenv("R_LIBS") else Sys.setenv(R_LIBS = libraries),
          add = TRUE)
  old <- future::plan(future::cluster, workers = rep("localhost", 2))
  on.exit(future::plan(old), add = TRUE, after = FALSE)
  set.seed(13)
  expect_identical(simulate_seasons(schedule, league, season_ratings(), n_sims = 45,
                                    chunk_size = 4, keep_games = TRUE), here)
})

test_that("the pieces for workers take every chunk once, in order, one per worker", {
  schedule <- getFromNamespace("piece_schedule", "gridstat")
  # chunks, workers, whether the pieces bring standings back, pieces expected
  cases <- list(c(400, 8, FALSE, 8), c(403, 8, FALSE, 8), c(400, 8, TRUE, 9),
                c(30, 8, TRUE, 8), c(5, 8, TRUE, 5), c(12, 2, TRUE, 3), c(1, 4, FALSE, 1),
                c(6, Inf, TRUE, 6))
  for (case in cases) {
    pieces <- schedule(case[[1]], case[[2]], as.logical(case[[3]]))
    label <- paste(case[1:3], collapse = ", ")
    expect_identical(unlist(pieces, use.names = FALSE), seq_len(case[[1]]), label = label)
    expect_length(pieces, case[[4]])
    sizes <- lengths(pieces)
    first_wave <- seq_len(min(case[[2]], length(sizes)))
    # Pieces that bring standings back are a chunk apart, the first launched
    # the largest; others differ by a chunk at most. A piece left over is
    # smaller than all of them.
    steps <- diff(sizes[first_wave])
    if (case[[3]] && sizes[[1]] > case[[2]]) {
      expect_true(all(steps == -1), label = label)
    } else {
      expect_lte(max(sizes[first_wave]) - min(sizes[first_wave]), 1, label = label)
    }
    expect_true(all(sizes[-first_wave] < min(sizes[first_wave])), label = label)
  }
})

# A progressr handler that records the step it is at on every update.
step_recorder <- function(env) {
  progressr::make_progression_handler("recorder", reporter = list(
    update = function(config, state, progression, ...) env$steps <- c(env$steps, state$step)
  ))
}

test_that("progress reaches progressr's handlers once a chunk, sequential and on workers", {
  skip_if_not_installed("progressr")
  schedule <- season_schedule(open_from = 15)
  league <- example_league()
  run <- function(progress) {
    set.seed(21)
    simulate_seasons(schedule, league, season_ratings(), n_sims = 12, chunk_size = 3,
                     progress = progress)
  }
  plain <- run(FALSE)
  # progressr reports in interactive sessions only unless enabled.
  loadNamespace("progressr")
  old <- options(progressr.enable = TRUE)
  on.exit(options(old), add = TRUE)
  record <- new.env()
  recorder <- step_recorder(record)
  asked <- list(
    argument = function() {
      old <- options(progressr.handlers = list(recorder))
      on.exit(options(old))
      run(TRUE)
    },
    with_progress = function() progressr::with_progress(run(FALSE), handlers = recorder)
  )
  # Forks fall back to the session where they are not supported.
  plans <- list(sequential = NULL, sockets = "multisession", forks = "multicore")
  for (plan in names(plans)) {
    if (!is.null(plans[[plan]])) {
      skip_if_not_installed("future")
      strategy <- getExportedValue("future", plans[[plan]])
      old_plan <- future::plan(strategy, workers = 2)
    }
    for (way in names(asked)) {
      record$steps <- integer()
      output <- capture.output(shown <- asked[[way]](), type = "output")
      label <- paste(plan, way)
      expect_identical(shown, plain, label = label)
      expect_identical(record$steps, c(1, 2, 3, 4), label = label)
      expect_identical(output, character(), label = label)
    }
    if (!is.null(plans[[plan]])) future::plan(old_plan)
  }
  # Not asked for, nothing reaches the handlers.
  record$steps <- integer()
  expect_identical(capture.output(shown <- run(FALSE), type = "message"), character())
  expect_identical(record$steps, integer())
})

test_that("progress is silent when not interactive, and says when progressr is missing", {
  schedule <- season_schedule(open_from = 15)
  league <- example_league()
  # Outside an interactive session progressr shows nothing, asked or not.
  for (progress in c(FALSE, TRUE)) {
    printed <- capture.output(
      messages <- capture.output(
        run <- simulate_seasons(schedule, league, season_ratings(), n_sims = 6,
                                chunk_size = 2, progress = progress),
        type = "message"))
    expect_identical(c(printed, messages), character(), label = paste("progress", progress))
  }
  # A session whose libraries hold gridstat but not progressr.
  lib <- dirname(find.package("gridstat"))
  script <- paste(
    "if (requireNamespace('progressr', quietly = TRUE)) cat('has progressr') else {",
    "  games <- gridstat::season_b[gridstat::season_b$type == 0, c('week', 'away', 'home')]",
    "  run <- gridstat::simulate_seasons(games, gridstat::league,",
    "    data.frame(team = 0:31, elo = 1500), n_sims = 2, progress = TRUE)",
    "  cat(nrow(run$standings))",
    "}", sep = "\n")
  file <- tempfile(fileext = ".R")
  on.exit(unlink(file))
  writeLines(script, file)
  nowhere <- file.path(tempdir(), "no-library")
  output <- suppressWarnings(system2(
    file.path(R.home("bin"), "Rscript"), c("--vanilla", file), stdout = TRUE, stderr = TRUE,
    env = c(paste0("R_LIBS=", lib), paste0("R_LIBS_USER=", nowhere),
            paste0("R_LIBS_SITE=", nowhere))))
  if (identical(output, "has progressr")) skip("progressr is in R's own library")
  expect_identical(output, c(paste("progress = TRUE needs the package progressr, which is",
                                   "not installed; simulating without progress reports"),
                             "64"))
})

test_that("the seasons are those of the routines chained, whatever the plan", {
  league <- example_league()
  cases <- list(
    list(open_from = 1, seeds = 7, depth = 3, chunk_size = 250, n_sims = 40),
    list(open_from = 9, seeds = 5, depth = 2, chunk_size = 7, n_sims = 30),
    list(open_from = 14, seeds = 8, depth = 0, chunk_size = 16, n_sims = 33)
  )
  runs <- list()
  for (case in cases) {
    schedule <- season_schedule(open_from = case$open_from)
    arguments <- list(schedule, league, season_ratings(), case$n_sims, seeds = case$seeds,
                      depth = case$depth, chunk_size = case$chunk_size, keep_games = TRUE)
    set.seed(case$n_sims)
    expected <- do.call(chained_seasons, arguments)
    set.seed(case$n_sims)
    got <- do.call(simulate_seasons, c(arguments, ratings_at = "start"))
    expect_identical(got, expected)
    runs[[length(runs) + 1]] <- list(arguments = arguments, got = got)
  }
  skip_if_not_installed("future")
  old <- future::plan(future::multisession, workers = 2)
  on.exit(future::plan(old), add = TRUE)
  for (run in runs) {
    set.seed(run$arguments[[4]])
    expect_identical(do.call(simulate_seasons, c(run$arguments, ratings_at = "start")), run$got)
  }
})

# The bracket worked out by hand from one season's seeds: byes for the top
# seeds, best remaining seed at home against the worst, conference winners
# in the final.
expected_bracket <- function(seed_team, seeds, games) {
  alive <- seq_len(seeds)
  bracket <- list()
  for (round in 1:3) {
    playing <- if (round == 1) setdiff(alive, seq_len(8 - seeds)) else alive
    half <- length(playing) / 2
    home <- playing[seq_len(half)]
    away <- rev(playing)[seq_len(half)]
    bracket[[round]] <- data.frame(type = round, home = seed_team[home], away = seed_team[away])
    played <- games[games$type == round, ]
    winners <- ifelse(played$result > 0, played$home, played$away)
    lost <- ifelse(seed_team[home] %in% winners, away, home)
    alive <- setdiff(alive, lost)
  }
  list(games = do.call(rbind, bracket), champion = seed_team[alive])
}

test_that("the playoffs follow the seeds: byes, hosting, reseeding, final", {
  league <- example_league()
  schedule <- season_schedule(open_from = 99)
  for (seeds in 5:8) {
    set.seed(seeds)
    expect_warning(
      run <- simulate_seasons(schedule, league, season_ratings(), n_sims = 6, seeds = seeds,
                              keep_games = TRUE),
      "every game of schedule has a result")
    for (sim in 1:6) {
      table <- run$standings[run$standings$sim == sim, ]
      games <- run$games[run$games$sim == sim & run$games$type > 0, ]
      finalists <- integer()
      for (conference in unique(league$conference)) {
        mine <- table[table$conference == conference & table$conf_rank <= seeds, ]
        seed_team <- mine$team[order(mine$conf_rank)]
        bracket <- expected_bracket(seed_team, seeds, games)
        played <- games[games$type < 4 & games$home %in% mine$team, c("type", "home", "away")]
        expect_identical(as.list(played), as.list(bracket$games))
        finalists <- c(finalists, bracket$champion)
      }
      final <- games[games$type == 4, ]
      seed_of <- function(team) table$conf_rank[table$team == team]
      expect_setequal(c(final$home, final$away), finalists)
      expect_lte(seed_of(final$home), seed_of(final$away))
      exits <- table$exit[match(c(games$home, games$away), table$team)]
      expect_identical(exits >= c(games$type, games$type), rep(TRUE, 2 * nrow(games)))
      champion <- ifelse(final$result > 0, final$home, final$away)
      expect_identical(table$team[table$exit == 5], champion)
      expect_identical(sum(table$exit > 0), 2L * seeds)
      expect_identical(sort(table$draft_rank), 1:32)
      expect_identical(table$draft_rank[table$exit == 5], 32L)
    }
  }
})

test_that("a played-out schedule is ranked as standings ranks it", {
  league <- example_league()
  schedule <- season_schedule(open_from = 99)
  set.seed(2)
  expect_warning(run <- simulate_seasons(schedule, league, season_ratings(), n_sims = 3),
                 "every game of schedule has a result: only the playoffs differ")
  played <- gridstat::standings(cbind(schedule, type = 0L), league)
  for (sim in 1:3) {
    table <- run$standings[run$standings$sim == sim, ]
    expect_identical(table[c("team", "wins", "div_rank", "conf_rank")],
                     played[c("team", "wins", "div_rank", "conf_rank")], ignore_attr = TRUE)
  }
})

test_that("the summary's probabilities add up", {
  league <- example_league()
  set.seed(12)
  run <- simulate_seasons(season_schedule(open_from = 5), league, season_ratings(),
                          n_sims = 40, seeds = 6, chunk_size = 16)
  summary <- run$summary
  expect_identical(summary$team, league$team)
  seed_columns <- paste0("p_seed_", 1:6)
  pick_columns <- paste0("p_pick_", 1:32)
  for (conference in unique(league$conference)) {
    mine <- summary[summary$conference == conference, ]
    expect_equal(colSums(mine[seed_columns]), rep(1, 6), ignore_attr = TRUE)
    expect_equal(sum(mine$p_playoffs), 6)
  }
  expect_equal(rowSums(summary[seed_columns]), summary$p_playoffs)
  expect_equal(as.vector(tapply(summary$p_division, summary$division, sum)), rep(1, 8))
  expect_equal(colSums(summary[pick_columns]), rep(1, 32), ignore_attr = TRUE)
  expect_equal(rowSums(summary[pick_columns]), rep(1, 32))
  expect_equal(colSums(summary[c("p_round_2", "p_round_3", "p_final", "p_champion")]),
               c(8, 4, 2, 1), ignore_attr = TRUE)
  expect_equal(sum(summary$mean_wins), 272)
  expect_true(all(summary$p_division <= summary$p_playoffs))
  expect_true(all(summary$p_champion <= summary$p_final))
  expect_equal(summary$mean_wins,
               as.vector(tapply(run$standings$wins, run$standings$team, sum))[league$team + 1] / 40)
})

test_that("the summary is the share of seasons in the standings, whatever the chunks", {
  league <- example_league()
  schedule <- season_schedule(open_from = 9)
  share <- function(table, hit) {
    as.vector(tapply(hit, factor(table$team, levels = league$team), sum)) / 25
  }
  for (chunk_size in c(25, 7)) {
    set.seed(8)
    run <- simulate_seasons(schedule, league, season_ratings(), n_sims = 25, seeds = 6,
                            chunk_size = chunk_size)
    table <- run$standings
    summary <- run$summary
    expect_equal(summary$mean_wins, share(table, table$wins))
    expect_equal(summary$p_division, share(table, table$div_rank == 1))
    expect_equal(summary$p_playoffs, share(table, table$conf_rank <= 6))
    for (seed in c(1, 6)) {
      expect_equal(summary[[paste0("p_seed_", seed)]], share(table, table$conf_rank == seed))
    }
    expect_equal(summary$p_round_2, share(table, table$exit >= 2))
    expect_equal(summary$p_champion, share(table, table$exit == 5))
    for (pick in c(1, 20, 32)) {
      expect_equal(summary[[paste0("p_pick_", pick)]], share(table, table$draft_rank == pick))
    }
  }
})

test_that("without the standings the same seasons give the same summary and games", {
  schedule <- season_schedule(open_from = 9)
  set.seed(12)
  full <- simulate_seasons(schedule, example_league(), season_ratings(), n_sims = 9,
                           chunk_size = 4, keep_games = TRUE)
  set.seed(12)
  lean <- simulate_seasons(schedule, example_league(), season_ratings(), n_sims = 9,
                           chunk_size = 4, keep_standings = FALSE, keep_games = TRUE)
  expect_named(lean, c("summary", "games"))
  expect_identical(lean$summary, full$summary)
  expect_identical(lean$games, full$games)
  expect_error(simulate_seasons(schedule, example_league(), season_ratings(), n_sims = 2,
                                keep_standings = NA), "keep_standings")
})

test_that("teams named by numbers, strings or factors come back by those names with the same odds", {
  schedule <- season_schedule(open_from = 12)
  league <- example_league()
  set.seed(30)
  plain <- simulate_seasons(schedule, league, season_ratings(), n_sims = 10, keep_games = TRUE)
  # The team's division and conference in the league table, row by row.
  placed <- function(standings, league, rename = identity) {
    at <- match(standings$team, rename(example_league()$team))
    list(division = league$division[at], conference = league$conference[at])
  }
  expect_identical(as.list(plain$standings[c("division", "conference")]),
                   placed(plain$standings, league))
  for (kind in c("numbers", "strings", "factors")) {
    renamed <- renamed_league(kind)
    ratings <- season_ratings()
    ratings$team <- renamed$rename(ratings$team)
    set.seed(30)
    named <- simulate_seasons(rename_games(schedule, renamed$rename), renamed$league, ratings,
                              n_sims = 10, keep_games = TRUE)
    expect_identical(named$summary$team, renamed$league$team, label = kind)
    expect_identical(named$summary[-(1:3)], plain$summary[-(1:3)], label = kind)
    expect_identical(named$games$home, renamed$rename(plain$games$home), label = kind)
    expect_identical(named$standings$team, renamed$rename(plain$standings$team), label = kind)
    expect_identical(as.list(named$standings[c("division", "conference")]),
                     placed(named$standings, renamed$league, renamed$rename), label = kind)
    expect_identical(named$standings[-(2:4)], plain$standings[-(2:4)], label = kind)
  }
})

test_that("mistakes in a schedule or its ratings are named", {
  league <- example_league()
  schedule <- season_schedule(open_from = 3)
  ratings <- season_ratings()
  no_games <- schedule$away != 5 & schedule$home != 5
  cases <- list(
    list(schedule[-1], ratings, "schedule needs column 'week'"),
    list(schedule[no_games, ], ratings, "team '5' has no game in schedule"),
    list(transform(schedule, type = replace(integer(nrow(schedule)), 3, 1L)), ratings,
         "schedule holds regular-season games only; row 3 has type 1"),
    list(transform(schedule, sim = 1L), ratings, "schedule is one season's games; drop column 'sim'"),
    list(schedule, ratings[-4, ], "team '3' has no rating"),
    list(schedule, rbind(ratings, ratings[9, ]), "team '8' has two ratings"),
    list(schedule, transform(ratings, elo = replace(elo, 2, Inf)),
         "column 'elo' of ratings holds Inf in row 2; expected a finite number from -100000 to 100000"),
    list(transform(schedule, result = replace(result, 1, 0.5)), ratings,
         "column 'result' of schedule holds 0.5 in row 1; expected a whole number")
  )
  for (case in cases) {
    expect_user_error(simulate_seasons(case[[1]], league, case[[2]], n_sims = 2), case[[3]])
  }
  scored <- transform(season_schedule(open_from = 3), away_score = 10L, home_score = 10L + result)
  scored$home_score[[3]] <- NA
  more <- list(
    list(scored, ratings,
         "row 3 of schedule has 'away_score' but no 'home_score'; give both scores or neither"),
    list(transform(schedule, home_adjust = replace(double(nrow(schedule)), 2, -Inf)), ratings,
         "column 'home_adjust' of schedule holds -Inf in row 2; expected a finite number from -1000 to 1000"),
    list(schedule, transform(ratings, elo = replace(elo, 3, 1e300)),
         "column 'elo' of ratings holds 1e+300 in row 3; expected a finite number from -100000 to 100000"),
    list(transform(schedule, season = 2024), ratings,
         "schedule is one season's games; drop column 'season'"),
    list(transform(schedule, home = replace(home, 4, away[4])), ratings,
         sprintf("row 4 of schedule has team '%d' playing itself", schedule$away[[4]]))
  )
  for (case in more) {
    expect_user_error(simulate_seasons(case[[1]], league, case[[2]], n_sims = 2), case[[3]])
  }
  expect_user_error(simulate_seasons(schedule, league, ratings, n_sims = 2, seeds = 9),
                    "'seeds' must be a whole number from 5 to 8")
  expect_user_error(simulate_seasons(schedule, league, ratings, n_sims = 0),
                    "'n_sims' must be a whole number of at least 1")
})

test_that("a run that cannot fit in memory is refused before it starts", {
  league <- example_league()
  schedule <- season_schedule(open_from = 3)
  ratings <- season_ratings()
  set.seed(1)
  before <- rng_state()
  expect_user_error(
    simulate_seasons(schedule, league, ratings, n_sims = 1e9),
    paste0("^n_sims = 1,000,000,000 would need about [0-9.]+ TB of memory, more than the ",
           "[0-9.]+ [kMGT]?B available; with keep_standings = FALSE it would need about ",
           "[0-9.]+ [kMG]?B [(]fewer seasons per call need less[)]$"),
    fixed = FALSE)
  expect_user_error(
    simulate_seasons(schedule, league, ratings, n_sims = 1e9, keep_standings = FALSE,
                     keep_games = TRUE),
    "^n_sims = 1,000,000,000 would need about [0-9.]+ TB of memory, more than the [^;]* available [(]",
    fixed = FALSE)
  # Nothing was drawn.
  expect_identical(rng_state(), before)
})
