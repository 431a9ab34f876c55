# Every plot builds, and its data layer holds the numbers it is meant to show.

test_that("the odds plot shows division, playoff and title odds with two standard errors", {
  skip_if_not_installed("ggplot2")
  run <- odds_run()
  odds <- run$summary
  plot <- ggplot2::autoplot(run, type = "odds")
  expect_s3_class(plot, "ggplot")
  data <- plot$data
  expect_identical(levels(data$outcome), c("Division title", "Playoff berth", "Title"))
  for (outcome in list(c("Division title", "p_division"), c("Playoff berth", "p_playoffs"),
                       c("Title", "p_champion"))) {
    rows <- data[data$outcome == outcome[[1]], ]
    expect_identical(rows$probability,
                     odds[[outcome[[2]]]][match(as.character(rows$team), odds$team)])
  }
  # Within a conference, teams run from the worst playoff odds up.
  for (conference in unique(odds$conference)) {
    mine <- odds[odds$conference == conference, ]
    order_drawn <- match(as.character(mine$team), levels(data$team))
    expect_false(is.unsorted(mine$p_playoffs[order(order_drawn)]))
  }
  bars <- ggplot2::layer_data(plot, 1)
  expect_identical(nrow(bars), 3L * 32L)
  expect_setequal(bars$xmax, data$probability)
  errors <- ggplot2::layer_data(plot, 2)
  spread <- errors$xmax - errors$xmin
  expect_equal(sort(spread), sort(pmin(1, data$probability + 2 * data$std_error) -
                                    pmax(0, data$probability - 2 * data$std_error)))
})

test_that("the seed map has a tile per team and seed, teams grouped by division", {
  skip_if_not_installed("ggplot2")
  odds <- odds_run(seeds = 6)$summary
  plot <- ggplot2::autoplot(odds, type = "seeds")
  data <- plot$data
  expect_identical(nrow(data), 32L * 6L)
  expect_identical(levels(data$seed), as.character(1:6))
  expect_identical(data$probability,
                   as.matrix(as.data.frame(odds)[paste0("p_seed_", 1:6)])[
                     cbind(match(as.character(data$team), odds$team), as.integer(data$seed))])
  expect_identical(as.character(data$panel), paste("Division", data$division))
  expect_identical(data$label[data$probability < 0.005], rep("", sum(data$probability < 0.005)))
  tiles <- ggplot2::layer_data(plot, 1)
  expect_identical(nrow(tiles), 32L * 6L)
  # Four teams in each of the eight division panels.
  expect_identical(as.vector(table(tiles$PANEL)), rep(24L, 8))
  expect_identical(length(unique(tiles$fill[tiles$x == 1])) > 1, TRUE)
})

test_that("the draft map shares every pick out and orders teams by expected pick", {
  skip_if_not_installed("ggplot2")
  run <- odds_run()
  plot <- ggplot2::autoplot(run, type = "draft")
  data <- plot$data
  expect_identical(nrow(data), 32L * 32L)
  expect_equal(as.vector(tapply(data$probability, data$team, sum)), rep(1, 32))
  expected <- tapply(data$pick * data$probability, data$team, sum)
  expect_false(is.unsorted(-expected[levels(data$team)]))
  expect_identical(nrow(ggplot2::layer_data(plot, 1)), 32L * 32L)
})

test_that("the clinching board colours every team and goal by its status", {
  skip_if_not_installed("ggplot2")
  race <- race_after_week(14)
  plot <- ggplot2::autoplot(race)
  data <- plot$data
  status <- race$status
  expect_identical(nrow(data), 32L * 3L)
  expect_identical(levels(data$goal), c("Division", "Playoffs", "First seed"))
  columns <- c(Division = "div_status", Playoffs = "playoffs_status",
               `First seed` = "seed1_status")
  at <- match(as.character(data$team), status$team)
  expect_identical(as.character(data$status),
                   status[cbind(at, match(columns[as.character(data$goal)], names(status)))])
  ties <- ifelse(status$ties[at] > 0, sprintf("-%d", status$ties[at]), "")
  expect_identical(data$label, sprintf("%s  %d-%d%s", status$team[at], status$wins[at],
                                       status$losses[at], ties))
  expect_true(any(ties != ""))
  tiles <- ggplot2::layer_data(plot, 1)
  colours <- c(clinched = "#1a9850", open = "#d9d9d9", eliminated = "#d73027")
  expect_identical(tiles$fill, unname(colours[as.character(data$status)]))
  # Two seasons: the board shows the one asked for.
  played <- example_season()
  played <- played[played$type == 0, ]
  games <- rbind(transform(played[played$week <= 14, ], sim = 1L),
                 transform(played[played$week <= 16, ], sim = 2L))
  left <- rbind(transform(played[played$week > 14, c("away", "home")], sim = 1L),
                transform(played[played$week > 16, c("away", "home")], sim = 2L))
  both <- gridstat::clinching(games, left, example_league())
  second <- ggplot2::autoplot(both, sim = 2)$data
  mine <- both$status[both$status$sim == 2, ]
  expect_identical(as.character(second$status[second$goal == "Playoffs"]),
                   mine$playoffs_status[match(as.character(second$team[second$goal == "Playoffs"]),
                                              mine$team)])
  expect_user_error(ggplot2::autoplot(both, sim = 3),
                    "'sim' must be one season of the status table")
})

test_that("plot() draws what autoplot() builds and returns it", {
  skip_if_not_installed("ggplot2")
  grDevices::pdf(NULL)
  on.exit(grDevices::dev.off())
  run <- odds_run()
  for (type in c("odds", "seeds", "draft")) {
    shown <- withVisible(plot(run, type = type))
    expect_false(shown$visible)
    expect_identical(shown$value$data, ggplot2::autoplot(run$summary, type = type)$data)
  }
  race <- race_after_week()
  expect_identical(plot(race)$data, ggplot2::autoplot(race)$data)
})
