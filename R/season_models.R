# The models that can play the games of a simulation: the rating model,
# played by the engine; a user's function, called once a week and once a
# playoff round for every season of a chunk; and fixed probabilities per
# game, which are such a function of the package's own.

#' Fixed win probabilities per game
#'
#' A model for [simulate_seasons()] that plays every open game of the
#' schedule from the probabilities in its columns `home_win` (the home
#' team's chance to win) and, optionally, `tie`: for instance the odds of a
#' market. Each game of each season is drawn on its own; a simulated home
#' win has margin 1, a tie 0 and an away win -1. Playoff games, whose teams
#' the schedule cannot know, are won by the home team with probability
#' `playoff_home_win`.
#'
#' @param playoff_home_win The home team's chance in a playoff game.
#' @return An object of class `gridstat_probabilities`.
#' @examples
#' league <- read.csv(system.file("extdata", "league.csv", package = "gridstat"))
#' games <- read.csv(system.file("extdata", "season_b.csv", package = "gridstat"))
#' schedule <- games[games$type == 0, c("week", "away", "home", "result")]
#' schedule$result[schedule$week == 18] <- NA
#' schedule$home_win <- ifelse(is.na(schedule$result), 0.55, NA)
#' set.seed(3)
#' odds <- simulate_seasons(schedule, league, n_sims = 200, model = win_probabilities())
#' head(odds$summary[, c("team", "p_division", "p_playoffs")])
#' @export
win_probabilities <- function(playoff_home_win = 0.5) {
  if (!is.numeric(playoff_home_win) || length(playoff_home_win) != 1 ||
      !is.finite(playoff_home_win) || playoff_home_win < 0 || playoff_home_win > 1) {
    fail("'playoff_home_win' must be a probability from 0 to 1")
  }
  structure(list(playoff_home_win = as.double(playoff_home_win)),
            class = "gridstat_probabilities")
}

# The model as the simulation runs it: the rating model's weights for the
# engine, or a function that gives the margins of a week's games.
season_model <- function(model, schedule, open) {
  if (inherits(model, "gridstat_elo_model")) {
    return(list(engine = TRUE, weights = model_weights(model)))
  }
  if (inherits(model, "gridstat_probabilities")) {
    return(list(engine = FALSE, weights = model_weights(elo_model()),
                play = probability_play(schedule, open, model$playoff_home_win)))
  }
  if (is.function(model)) {
    if (length(formals(model)) < 2 && !"..." %in% names(formals(model))) {
      fail("'model' must take two arguments, the games and the state")
    }
    return(list(engine = FALSE, weights = model_weights(elo_model()), play = model))
  }
  fail("'model' must be made by elo_model() or win_probabilities(), or be a function")
}

# Draws for the open games of a week from the schedule's probabilities, one
# uniform draw each in the order of the games.
probability_play <- function(schedule, open, playoff_home_win) {
  check_frame(schedule, "schedule", "home_win")
  home_win <- probability_column(schedule, "home_win", open)
  tie <- if ("tie" %in% names(schedule)) probability_column(schedule, "tie", open) else
    numeric(nrow(schedule))
  over <- which(open & home_win + tie > 1)
  if (length(over) > 0) {
    fail("row %d of schedule has 'home_win' and 'tie' adding up to more than 1", over[[1]])
  }
  function(games, state) {
    playoff <- games$round > 0L
    p <- ifelse(playoff, playoff_home_win, home_win[games$game])
    q <- ifelse(playoff, 0, tie[games$game])
    margin <- games$result
    draw <- which(is.na(margin))
    u <- stats::runif(length(draw))
    margin[draw] <- ifelse(u < p[draw], 1L, ifelse(u < p[draw] + q[draw], 0L, -1L))
    margin
  }
}

probability_column <- function(schedule, column, open) {
  values <- schedule[[column]]
  if (!is.numeric(values)) fail("column '%s' of schedule must be numeric", column)
  bad <- which(open & (is.na(values) | values < 0 | values > 1))
  if (length(bad) > 0) {
    fail(paste("column '%s' of schedule needs a probability from 0 to 1 for every open game;",
               "row %d holds %s"), column, bad[[1]], format(values[[bad[[1]]]]))
  }
  as.double(values)
}

# A chunk played by a model of R. The model's function plays each week for
# every season of the chunk in one call, then each playoff round; the
# engine ranks the seasons, pairs the rounds and orders the draft. The
# random draws come in the order the rating model takes them, week after
# week, the rankings' coin tosses, round after round, the draft's coin
# tosses, so that a function that plays the rating model in R gives the
# rating model's results.
simulate_chunk_by <- function(chunk, setup, target) {
  m <- chunk$count
  weeks <- model_weeks(setup, m)
  shift <- chunk$first - 1L
  result <- weeks$result
  state <- NULL
  for (week in weeks$weeks) {
    games <- week$games
    games$sim <- games$sim + shift
    played <- model_margins(setup$model$play, games, state, week$open)
    state <- played$state
    result[week$open_at] <- played$result
  }
  handle <- chunk_start_routine(setup$native, chunk$first, m)
  round <- chunk_results_routine(handle, result)
  while (!is.null(round)) {
    games <- playoff_frame(round, setup)
    played <- model_margins(setup$model$play, games, state, rep(TRUE, length(round$sim)))
    state <- played$state
    round <- chunk_round_routine(handle, played$result)
  }
  chunk_finish_routine(handle, target)
}

# The games of every week for a chunk of m seasons, as the model's function
# gets them (seasons numbered from 1, shifted for each chunk), with their
# places in the chunk's margins, season after season in schedule order; the
# same for every chunk of that size.
model_weeks <- function(setup, m) {
  key <- paste0("model_", m)
  if (is.null(setup$cache[[key]])) {
    games <- setup$games
    n <- length(games$away)
    first <- (seq_len(m) - 1L) * n
    weeks <- lapply(setup$week_rows, function(rows) {
      k <- length(rows)
      frame <- list(sim = rep(seq_len(m), each = k), week = rep.int(games$week[rows], m),
                    round = integer(k * m), game = rep.int(games$row[rows], m),
                    away = rep.int(setup$layout$team[games$away[rows] + 1L], m),
                    home = rep.int(setup$layout$team[games$home[rows] + 1L], m))
      frame[c("home_adjust", "home_field", "amplify", "result")] <-
        lapply(games[c("home_adjust", "home_field", "amplify", "result")], function(x) {
          rep.int(x[rows], m)
        })
      open <- is.na(frame$result)
      list(games = frame_of(frame), open = open, open_at = (rep(first, each = k) + rows)[open])
    })
    setup$cache[[key]] <- list(weeks = weeks, result = rep.int(games$result, m))
  }
  setup$cache[[key]]
}

playoff_frame <- function(round, setup) {
  n <- length(round$sim)
  frame_of(list(sim = round$sim, week = rep(max(setup$games$week) + round$round, n),
               round = rep(round$round, n), game = rep(NA_integer_, n),
               away = setup$layout$team[round$away], home = setup$layout$team[round$home],
               home_adjust = double(n), home_field = rep(round$round < 4L, n),
               amplify = rep(TRUE, n), result = rep(NA_integer_, n)))
}

# The margins the model's function gives for the open games of a frame,
# checked: each a whole number.
model_margins <- function(play, games, state, open) {
  out <- play(games, state)
  margins <- if (is.list(out)) out$result else out
  state <- if (is.list(out)) out$state
  if (!is.numeric(margins) || length(margins) != nrow(games)) {
    fail(paste("the model must give one margin per game (%d), as numbers or as element",
               "'result' of a list; it gave %d"), nrow(games), length(margins))
  }
  given <- margins[open]
  whole <- function(x) !is.na(x) & x == round(x) & abs(x) <= .Machine$integer.max
  if (anyNA(given) || !is.integer(given) && !all(whole(given))) {
    bad <- which(open)[which(!whole(given))[[1]]]
    fail(paste("the model gave %s as the margin of game %d of its call (season %d, week %d);",
               "expected a whole number"),
         format(margins[[bad]]), bad, games$sim[[bad]], games$week[[bad]])
  }
  list(result = as.integer(given), state = state)
}
