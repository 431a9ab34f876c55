elo_week <- function(args) do.call(.Call, c(list(routine("elo_week")), unname(args)))

# Two games of season 1: team 0 at team 1 already played (home won by 7), team
# 2 at team 3 still to play with the home-field bonus.
week_args <- function() {
  list(
    season = c(1L, 1L), away = c(0L, 2L), home = c(1L, 3L), home_adjust = c(0, 0),
    home_field = c(FALSE, TRUE), amplify = c(FALSE, FALSE), result = c(7L, NA),
    team_season = rep(1L, 4), team = 0:3, elo = rep(1500, 4)
  )
}

away_from_zero <- function(x) as.integer(ifelse(x >= 0, ceiling(x), floor(x)))

expect_r_error <- function(expr, message) {
  err <- tryCatch(expr, error = identity)
  expect_s3_class(err, "error")
  expect_identical(conditionMessage(err), message)
  expect_null(conditionCall(err))
}

test_that("the week comes back as four named columns", {
  out <- elo_week(week_args())
  expect_identical(names(out), c("result", "elo", "away_elo", "home_elo"))
  expect_type(out$result, "integer")
  expect_identical(out$result[1], 7L)
  expect_false(is.na(out$result[2]))
  expect_equal(out$elo[1:2], c(1500 - 20.7944, 1500 + 20.7944), tolerance = 1e-7)
  expect_identical(out$away_elo, c(1500, 1500))
  expect_identical(out$home_elo, c(1500, 1500))
})

test_that("adjustment and flags reach the rating difference", {
  args <- list(
    season = 1L, away = 0L, home = 1L, home_adjust = 7, home_field = TRUE, amplify = TRUE,
    result = -3L, team_season = c(1L, 1L), team = 0:1, elo = c(1500, 1600)
  )
  out <- elo_week(args)
  expect_equal(out$elo, c(1500 + 23.3452, 1600 - 23.3452), tolerance = 1e-6)
  # NA flags count as set.
  args$home_field <- NA
  args$amplify <- NA
  expect_identical(elo_week(args), out)
})

type_message <- function(expected, actual) {
  sprintf("Invalid input type, expected '%s' actual '%s'", expected, actual)
}

test_that("arguments are type-checked left to right", {
  good <- week_args()
  # Every argument of a wrong type: integers as doubles and the other way round,
  # logicals as integers.
  bad <- list(1, 1, 1, 1L, 1L, 1L, 1, 1, 1, 1L)
  messages <- type_message(
    c("integer", "integer", "integer", "double", "logical", "logical", "integer", "integer",
      "integer", "double"),
    c("double", "double", "double", "integer", "integer", "integer", "double", "double",
      "double", "integer")
  )
  args <- bad
  for (i in seq_along(args)) {
    expect_r_error(elo_week(args), messages[i])
    args[[i]] <- good[[i]]
  }
  expect_length(elo_week(args), 4)
  wrong <- list(NULL, "1", list(0L), TRUE)
  actual <- c("NULL", "character", "list", "logical")
  for (k in seq_along(wrong)) {
    args <- good
    args["away"] <- wrong[k]
    expect_r_error(elo_week(args), type_message("integer", actual[k]))
  }
})

test_that("columns of unequal length fail before anything is drawn", {
  good <- week_args()
  cases <- list(
    list(season = 1L), list(away = 1L), list(home = 1L), list(home_adjust = 0),
    list(home_field = TRUE), list(amplify = logical()), list(result = c(1L, 2L, 3L)),
    list(team_season = 1:5), list(team = 1:3), list(elo = c(1500, 1500, 1500))
  )
  set.seed(3)
  seed <- .Random.seed
  for (case in cases) {
    args <- good
    args[names(case)] <- case
    expect_r_error(elo_week(args), "Inputs must have the same length")
    expect_identical(.Random.seed, seed)
  }
})

test_that("team ids are 0-based and negative or NA ids match no rating row", {
  args <- list(
    season = rep(1L, 3), away = c(NA, -1L, 0L), home = c(0L, 0L, NA), home_adjust = c(0, 0, 0),
    home_field = c(TRUE, TRUE, TRUE), amplify = c(FALSE, FALSE, FALSE), result = rep(NA_integer_, 3),
    team_season = c(1L, 1L, 1L), team = c(NA, -1L, 0L), elo = c(1300, 1400, 1500)
  )
  out <- elo_week(args)
  expect_identical(out$result, rep(NA_integer_, 3))
  expect_identical(out$away_elo, c(NA, NA, 1500))
  expect_identical(out$home_elo, c(1500, 1500, NA))
  expect_identical(out$elo, args$elo)
})

test_that("missing ratings come back as NA, a NaN rating row stays NaN", {
  args <- list(
    season = c(1L, 2L, NA), away = c(0L, 0L, 0L), home = c(1L, 1L, 1L), home_adjust = c(0, 0, 0),
    home_field = c(FALSE, FALSE, FALSE), amplify = c(FALSE, FALSE, FALSE), result = c(NA, 4L, NA),
    team_season = c(1L, 1L, 2L), team = c(0L, 1L, 0L), elo = c(NaN, 1500, 1500)
  )
  out <- elo_week(args)
  expect_identical(out$away_elo, c(NA_real_, 1500, NA_real_))
  expect_identical(out$home_elo, c(1500, NA_real_, NA_real_))
  expect_false(any(is.nan(out$away_elo) | is.nan(out$home_elo)))
  expect_identical(out$result, c(NA, 4L, NA))
  expect_true(is.nan(out$elo[1]))
  expect_identical(out$elo[2:3], c(1500, 1500))
})

test_that("an empty week returns the ratings unchanged", {
  args <- list(
    season = integer(), away = integer(), home = integer(), home_adjust = double(),
    home_field = logical(), amplify = logical(), result = integer(),
    team_season = c(1L, 1L), team = 0:1, elo = c(1512.5, NaN)
  )
  out <- elo_week(args)
  expect_identical(out, list(result = integer(), elo = c(1512.5, NaN), away_elo = double(),
                             home_elo = double()))
})

test_that("drawn margins follow R's seed, one normal draw per drawn game", {
  args <- list(
    season = rep(1L, 5), away = c(0L, 2L, 4L, 0L, 2L), home = c(1L, 3L, 5L, 6L, 7L),
    home_adjust = c(0, 3.5, 0, 0, 0), home_field = c(TRUE, FALSE, FALSE, TRUE, FALSE),
    amplify = rep(FALSE, 5), result = c(NA, NA, 10L, NA, NA),
    team_season = rep(1L, 7), team = c(0:5, 7L), elo = c(1500, 1550, 1400, 1480, 1600, 1500, 1700)
  )
  set.seed(11)
  first <- elo_week(args)
  after <- rnorm(1)
  set.seed(11)
  expect_identical(elo_week(args), first)

  # Game 4's home team 6 has no rating, so games 1, 2 and 5 draw, in order.
  d <- c(50 + 45, 80 + 12.5, 1700 - 1400)
  set.seed(11)
  z <- rnorm(4)
  expect_identical(first$result, c(away_from_zero(z[1:2] * 13 + d[1:2] / 25), 10L, NA,
                                   away_from_zero(z[3] * 13 + d[3] / 25)))
  expect_identical(after, z[4])
})

test_that("drawn margins between equal teams match the model's distribution", {
  n <- 200000
  args <- list(
    season = rep(1L, n), away = rep(0L, n), home = rep(1L, n), home_adjust = rep(0, n),
    home_field = rep(TRUE, n), amplify = rep(FALSE, n), result = rep(NA_integer_, n),
    team_season = c(1L, 1L), team = 0:1, elo = c(1500, 1500)
  )
  set.seed(2024)
  margin <- elo_week(args)$result

  # x = 13 z + 45 / 25, rounded away from zero: the margin k > 0 is taken by x
  # in (k - 1, k], the margin k < 0 by x in [k, k + 1); x = 0 has no mass.
  mu <- 45 / 25
  sigma <- 13
  k <- c(-200:-1, 1:200)
  lower <- ifelse(k > 0, k - 1, k)
  p <- pnorm(lower + 1, mu, sigma) - pnorm(lower, mu, sigma)
  mean_k <- sum(k * p)
  sd_k <- sqrt(sum(k^2 * p) - mean_k^2)
  home_wins <- pnorm(mu / sigma)

  expect_false(anyNA(margin))
  expect_identical(sum(margin == 0L), 0L)
  # About 4.5 standard errors of each estimate at this sample size.
  expect_lt(abs(mean(margin) - mean_k), 4.5 * sd_k / sqrt(n))
  expect_lt(abs(sd(margin) - sd_k), 4.5 * sd_k / sqrt(2 * n))
  expect_lt(abs(mean(margin > 0) - home_wins), 4.5 * sqrt(home_wins * (1 - home_wins) / n))
})

test_that("the rating week is registered with ten arguments", {
  routines <- getDLLRegisteredRoutines("gridstat")$.Call
  expect_identical(routines[["_gridstat_elo_week_cpp"]]$numParameters, 10L)
})
