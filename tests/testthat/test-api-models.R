# The rating model played in R, as a user's function: the weights of
# elo_model(), the ratings kept per season of the chunk as its state, every
# week's games rated from the ratings the week started with.
elo_in_r <- function(league, start, model = elo_model()) {
  function(games, state) {
    if (is.null(state)) {
      first <- min(games$sim)
      state <- list(first = first, elo = matrix(start, 32, max(games$sim) - first + 1))
    }
    s <- games$sim - state$first + 1
    away <- cbind(match(games$away, league$team), s)
    home <- cbind(match(games$home, league$team), s)
    elo <- state$elo
    d <- games$home_adjust / 7 * 25 + (elo[home] - elo[away])
    d <- ifelse(games$home_field, d + model$home_field, d)
    d <- ifelse(games$amplify, d * model$amplify, d)
    p <- 1 / (10^(-d / 400) + 1)
    margin <- games$result
    open <- is.na(margin)
    x <- stats::rnorm(sum(open)) * model$margin_sd + d[open] / model$elo_per_point
    margin[open] <- ifelse(x >= 0, ceiling(x), floor(x))
    sign <- sign(margin)
    divisor <- ifelse(sign == 0, 1, sign * (0.001 * d) + 2.2)
    shift <- (0.5 * (sign + 1) - p) * (log(pmax(abs(margin), 1) + 1) * 2.2 / divisor * model$k)
    elo[away] <- -shift + elo[away]
    elo[home] <- shift + elo[home]
    state$elo <- elo
    list(result = margin, state = state)
  }
}

models_schedule <- function(open_from) {
  games <- example_season("season_b.csv")
  schedule <- games[games$type == 0, c("week", "away", "home", "result")]
  schedule$result[schedule$week >= open_from] <- NA
  schedule
}
models_start <- function() data.frame(team = 0:31, elo = 1400 + 7 * ((0:31 * 5) %% 32))

test_that("a function that plays the rating model in R gives the rating model's seasons", {
  league <- example_league()
  start <- models_start()
  schedule <- models_schedule(open_from = 11)
  for (model in list(elo_model(), elo_model(home_field = 30, k = 28, margin_sd = 11,
                                            elo_per_point = 22, amplify = 1.5))) {
    set.seed(4)
    built_in <- simulate_seasons(schedule, league, start, n_sims = 40, chunk_size = 15,
                                 keep_games = TRUE, model = model, ratings_at = "start")
    set.seed(4)
    in_r <- simulate_seasons(schedule, league, n_sims = 40, chunk_size = 15, keep_games = TRUE,
                             model = elo_in_r(league, start$elo, model))
    expect_identical(in_r, built_in)
  }
})

test_that("the ratings after the games played give the seasons the played games lead to", {
  league <- example_league()
  start <- models_start()
  schedule <- models_schedule(open_from = 12)
  now <- elo_ratings(schedule, league, start)$final
  set.seed(9)
  from_start <- simulate_seasons(schedule, league, start, n_sims = 60, ratings_at = "start")
  set.seed(9)
  from_now <- simulate_seasons(schedule, league, now, n_sims = 60)
  expect_identical(from_now, from_start)
  # Current ratings taken for ratings before week 1 count the played games twice.
  set.seed(9)
  twice <- simulate_seasons(schedule, league, now, n_sims = 60, ratings_at = "start")
  expect_false(identical(twice$summary, from_now$summary))
})

test_that("the model's settings at their defaults change nothing", {
  league <- example_league()
  week <- models_schedule(open_from = 1)
  week <- week[week$week == 3, c("away", "home")]
  week$home_adjust <- seq(-3, 3, length.out = nrow(week))
  ratings <- models_start()
  set.seed(2)
  plain <- .Call(routine("elo_week"), rep(1L, nrow(week)), week$away + 1L, week$home + 1L,
                 week$home_adjust, rep(TRUE, nrow(week)), rep(FALSE, nrow(week)),
                 rep(NA_integer_, nrow(week)), rep(1L, 32), 1:32, ratings$elo)
  set.seed(2)
  played <- simulate_week(week, ratings, model = elo_model())
  expect_identical(played$games$result, plain$result)
  expect_identical(played$ratings$elo, plain$elo)
  set.seed(2)
  expect_identical(simulate_week(week, ratings), played)
  # Other settings play another model: no update, no spread of the margins.
  still <- simulate_week(week, ratings, model = elo_model(k = 0, margin_sd = 0))
  expect_identical(still$ratings$elo, ratings$elo)
  d <- week$home_adjust / 7 * 25 + ratings$elo[week$home + 1] - ratings$elo[week$away + 1] + 45
  expect_identical(still$games$result, as.integer(ifelse(d >= 0, ceiling(d / 25), floor(d / 25))))
})

test_that("fixed probabilities decide an open game as often as they say", {
  league <- example_league()
  schedule <- models_schedule(open_from = 99)
  # Two teams of a division win every other game and tie their first
  # meeting, so that the second one, still open, decides the title.
  rivals <- league$team[league$division == league$division[[1]]]
  a <- rivals[[1]]
  b <- rivals[[2]]
  rivals <- (schedule$away %in% c(a, b)) & (schedule$home %in% c(a, b))
  others <- !rivals & (schedule$away %in% c(a, b) | schedule$home %in% c(a, b))
  schedule$result[others] <- ifelse(schedule$home[others] %in% c(a, b), 10L, -10L)
  meetings <- which(rivals)
  schedule$result[meetings] <- c(0L, NA)
  schedule$home_win <- 0.3
  open <- meetings[[2]]
  n <- 2000
  set.seed(17)
  odds <- simulate_seasons(schedule, league, n_sims = n, model = win_probabilities())$summary
  home <- odds$p_division[odds$team == schedule$home[[open]]]
  away <- odds$p_division[odds$team == schedule$away[[open]]]
  expect_lt(abs(home - 0.3), 4 * sqrt(0.3 * 0.7 / n))
  expect_identical(home + away, 1)
})

test_that("every model is reproducible from the seed, sequentially and on workers", {
  league <- example_league()
  schedule <- models_schedule(open_from = 14)
  schedule$home_win <- ifelse(schedule$home %% 2 == 0, 0.6, 0.45)
  schedule$tie <- 0.01
  # A model in the global environment whose constant lives there too, as a
  # user's would: the workers get both.
  assign("edge_points", 2.5, envir = globalenv())
  assign("edge_model", function(games, state) {
    round(stats::rnorm(nrow(games), edge_points, 10))
  }, envir = globalenv())
  on.exit(rm("edge_points", "edge_model", envir = globalenv()), add = TRUE)
  models <- list(rating = elo_model(k = 25), probabilities = win_probabilities(0.55),
                 edge = get("edge_model", envir = globalenv()))
  runs <- lapply(models, function(model) {
    set.seed(5)
    first <- simulate_seasons(schedule, league, models_start(), n_sims = 24, chunk_size = 5,
                              model = model)
    set.seed(5)
    expect_identical(simulate_seasons(schedule, league, models_start(), n_sims = 24,
                                      chunk_size = 5, model = model), first)
    first
  })
  expect_false(identical(runs$probabilities$summary, runs$edge$summary))
  skip_if_not_installed("future")
  old <- future::plan(future::multisession, workers = 2)
  on.exit(future::plan(old), add = TRUE)
  for (name in names(models)) {
    set.seed(5)
    expect_identical(simulate_seasons(schedule, league, models_start(), n_sims = 24,
                                      chunk_size = 5, model = models[[name]]),
                     runs[[name]], label = name)
  }
})

test_that("a model's mistakes are named", {
  league <- example_league()
  schedule <- models_schedule(open_from = 16)
  short <- function(games, state) 1
  fraction <- function(games, state) rep(0.5, nrow(games))
  expect_user_errors(list(
    list(quote(simulate_seasons(schedule, league, n_sims = 2, model = short)),
         "the model must give one margin per game (32), as numbers or as element 'result' of a list; it gave 1"),
    list(quote(simulate_seasons(schedule, league, n_sims = 2, model = fraction)),
         "the model gave 0.5 as the margin of game 1 of its call (season 1, week 16); expected a whole number"),
    list(quote(simulate_seasons(schedule, league, n_sims = 2, model = win_probabilities())),
         "schedule needs column 'home_win'"),
    list(quote(simulate_seasons(transform(schedule, home_win = 1.5), league, n_sims = 2,
                                model = win_probabilities())),
         "column 'home_win' of schedule needs a probability from 0 to 1 for every open game; row 225 holds 1.5"),
    list(quote(simulate_seasons(schedule, league, n_sims = 2)),
         "argument 'ratings' is missing, with no default"),
    list(quote(simulate_seasons(schedule, league, models_start(), n_sims = 2, model = "elo")),
         "'model' must be made by elo_model() or win_probabilities(), or be a function"),
    list(quote(elo_model(k = -1)), "'k' must be a number from 0 to 1000"),
    list(quote(win_probabilities(2)), "'playoff_home_win' must be a probability from 0 to 1")
  ))
})

test_that("ratings from the results so far are the weeks played one by one", {
  league <- example_league()
  schedule <- models_schedule(open_from = 6)
  start <- models_start()
  rated <- elo_ratings(schedule, league, start, model = elo_model(k = 30))
  current <- start
  for (week in 1:5) {
    games <- schedule[schedule$week == week, ]
    current <- simulate_week(games, current, model = elo_model(k = 30))$ratings
    expect_identical(rated$weekly$elo[rated$weekly$week == week], current$elo)
  }
  expect_identical(rated$final, current)
  expect_identical(unique(rated$weekly$week), 1:5)
  # Games without a result are skipped; one number starts every team.
  flat <- elo_ratings(schedule[schedule$week <= 5, ], league, 1500)
  expect_identical(flat$final, elo_ratings(schedule, league, 1500)$final)
  expect_user_errors(list(
    list(quote(elo_ratings(schedule, league, start[-1, ])), "team '0' has no rating in start"),
    list(quote(elo_ratings(schedule, league, "a")),
         "'start' must be one finite number or a data frame of ratings"),
    list(quote(elo_ratings(schedule[-1], league)), "games needs column 'week'")
  ))
})
