#' Simulate whole seasons: regular season, playoffs and draft order
#'
#' Plays every open game of `schedule` week by week, ranks each simulated
#' season, plays its playoffs out from the conference seeds with the same
#' model, and orders the draft from the playoff exits.
#'
#' The model: by default the rating model of [simulate_week()] with the
#' settings of [elo_model()], the ratings carried from week to week and on
#' to the playoffs. `ratings` are the ratings as they stand after the games
#' of `schedule` that have a result, which the rating model therefore does
#' not play again: the open games are played from them. With
#' `ratings_at = "start"`, `ratings` are those before the first week and
#' every game moves them, the played ones with their results. A schedule
#' without open games is warned about: every simulated regular season is then
#' the same. [win_probabilities()] plays every open game from fixed
#' probabilities in the schedule; and a function of your own can play them
#' (see the section Models of your own).
#'
#' @section The bracket:
#' With `seeds` teams per conference (5 to 8), the top `8 - seeds` seeds take
#' a bye, so that every round halves the field. In every round the best
#' remaining seed hosts the worst, the second best the second worst, and so
#' on (the field is reseeded each round). The two conference winners meet in
#' the final, played without home-field bonus; the better seed is listed as
#' the home team, the conference named first in `league` when the seeds are
#' equal. Playoff games are played with the amplified rating advantage and
#' cannot end level: a margin of 0 counts as an away win.
#'
#' @section Models of your own:
#' A model of your own is a function `function(games, state)` that plays one
#' week, or one playoff round, of every season of a chunk at once: `games`
#' is a data frame with one row per game, `sim`, `week`, `round` (0 in the
#' regular season, 1 to 3 for the playoff rounds, 4 for the final), `game`
#' (the row of `schedule`, `NA` for a playoff game), `away`, `home`,
#' `home_adjust`, `home_field`, `amplify` and `result` (the margin of a game
#' played, `NA` for a game to play). It returns the home margins, one whole
#' number per row (those of played games are ignored), either alone or as
#' element `result` of a list whose element `state` it is given back at its
#' next call; `state` is `NULL` at the first week of every chunk. It is
#' called some 20 times per chunk, so a model that works on whole columns
#' costs little. It may draw random numbers from R's generator, which holds
#' the chunk's own stream, so its results are reproducible with [set.seed()]
#' and the same on any plan; it must not set the seed or the generator's
#' kind, nor rely on anything from one chunk to the next. On workers it runs
#' in another R session: the objects it refers to are sent along as future
#' sends globals, and packages it uses must be installed there.
#'
#' @section Random streams and workers:
#' Seasons are simulated in chunks of `chunk_size`, each chunk on its own
#' parallel-safe random stream (L'Ecuyer-CMRG) derived from R's generator, so
#' results are reproducible with [set.seed()]. When the package future is
#' installed and a [future::plan()] other than sequential is set, the chunks
#' run on the plan's workers, a few pieces of consecutive chunks per worker;
#' for a given seed and `chunk_size` the results are the same with any plan.
#' The answer is allocated once, whole, in this session; each piece comes
#' back packed, some 12 bytes a team and season, and is read into it while
#' the workers play on. Any of future's backends will do, on one machine or
#' many: a `cluster` plan over machines reached by ssh, or a batch scheduler
#' through future.batchtools or future.mirai (see the README). With socket
#' workers (future's multisession and cluster plans),
#' `options(socketOptions = "no-delay")` set before the plan starts its
#' workers stops the connections from holding back small messages, which
#' otherwise adds some 40 ms to a call on Linux. A cluster plan given a
#' cluster of its own runs R's garbage collector on every worker after each
#' piece unless it is set with `gc = FALSE`, as in
#' `future::plan(future::cluster, workers = cl, gc = FALSE)`.
#'
#' @section Progress:
#' With the package progressr installed, the run reports its progress as
#' progressr's signals, one step per chunk, on whichever worker the chunk
#' ran. They show wherever progressr's handlers listen: for one call with
#' `progress = TRUE` or inside [progressr::with_progress()], for every call
#' after [`progressr::handlers(global = TRUE)`][progressr::handlers()];
#' [progressr::handlers()] also chooses how they look. progressr reports in
#' interactive sessions only, unless `options(progressr.enable = TRUE)` is
#' set; nothing is printed otherwise.
#'
#' @section Memory:
#' The answer is held in memory whole: some 150 bytes a team and season for
#' the standings (4.8 kB a season) and 24 bytes a game for the games. A call
#' whose estimate exceeds the memory the system reports as available (on
#' Linux; elsewhere 8 GiB) is refused before any season is played, with the
#' estimate in the message.
#'
#' @inheritParams standings
#' @param schedule A data frame with one row per regular-season game of one
#'   season: `week` (a whole number; weeks are played in increasing order,
#'   the games of a week on the same ratings), `away` and `home`; the result
#'   of the games played, as `result` (home points minus away points) or as
#'   `away_score` and `home_score`, `NA` for games still to play (both scores
#'   or neither); and the columns `home_adjust`, `home_field` and `amplify`
#'   of [simulate_week()]. One season's games: no season key.
#' @param ratings A data frame with columns `team` and `elo` (ratings in
#'   rating points, finite, from -100000 to 100000), one row per team of the league: the ratings as they
#'   stand after the games of `schedule` that have a result (see
#'   `ratings_at`), for instance from [elo_ratings()]. Not needed by a model
#'   other than the rating model.
#' @param n_sims The number of seasons to simulate.
#' @param seeds Playoff seeds per conference, 5 to 8.
#' @param chunk_size Seasons simulated in one piece of work, on one random
#'   stream.
#' @param progress `TRUE` to report progress for this call through
#'   progressr (see the section Progress), as if the call were wrapped in
#'   [progressr::with_progress()]; a message says so when progressr is not
#'   installed. `FALSE` (the default) leaves it to the handlers the user has
#'   set, if any.
#' @param keep_standings Whether to return the standings of every simulated
#'   season. Without them only the summary comes back (and the games, with
#'   `keep_games`): far less memory for many seasons, and on workers far less
#'   to send back.
#' @param keep_games Whether to return every simulated game as well.
#' @param model How the games are played: the rating model's settings from
#'   [elo_model()], [win_probabilities()], or a function (see Details).
#' @param ratings_at `"now"` when `ratings` are the ratings after the games
#'   played so far, `"start"` when they are those before the first week of
#'   `schedule`, to be moved by every game played (the rating model only).
#' @return A list of class `gridstat_simulation` (see
#'   [summary.gridstat_simulation()] for printing and standard errors) with
#'
#'   * `standings` (with `keep_standings = TRUE`): the standings of every
#'     simulated season, as [standings()] gives them (the `_tiebreak` columns factors with one
#'     level set), season key `sim` (1 to
#'     `n_sims`), with `conf_rank` over all 16 places of the conference (the
#'     first `seeds` are the playoff seeds); simulated games carry margins
#'     only, so `pf` is 3 points per game and `pf - pa` the net margin;
#'   * `summary`: the odds, one row per team of `league` (class
#'     `gridstat_odds`, with `n_sims` in its attribute of that name): `team`,
#'     `division`, `conference`, `mean_wins` (wins per season, ties as half a
#'     win), and as shares of the seasons, from 0 to 1, the probabilities of
#'     winning the division (`p_division`), of a playoff berth
#'     (`p_playoffs`), of each seed (`p_seed_1` to `p_seed_<seeds>`), of
#'     reaching the second round (`p_round_2`, byes included), the
#'     conference final (`p_round_3`) and the final (`p_final`), of winning
#'     the final (`p_champion`), and of each draft pick (`p_pick_1` to
#'     `p_pick_32`);
#'   * `games` (with `keep_games = TRUE`): every game of every season, `sim`,
#'     `week` (for a playoff game the last week of the schedule plus its
#'     type), `type`, `away`, `home` and `result`.
#' @family simulation functions
#' @examples
#' schedule <- season_b[season_b$type == 0, c("week", "away", "home", "result")]
#' schedule$result[schedule$week > 12] <- NA
#' # The ratings as they stand after week 12, from 1500 each before week 1.
#' ratings <- elo_ratings(schedule, league)$final
#' set.seed(42)
#' odds <- simulate_seasons(schedule, league, ratings, n_sims = 100)
#' head(odds$summary[order(-odds$summary$p_champion),
#'                   c("team", "mean_wins", "p_playoffs", "p_champion")])
#' # The same odds from the ratings before week 1, every played game moving them.
#' start <- data.frame(team = league$team, elo = 1500)
#' set.seed(42)
#' again <- simulate_seasons(schedule, league, start, n_sims = 100, ratings_at = "start")
#' all.equal(again$summary, odds$summary)
#' # A model of one's own: the home team by a field goal, give or take.
#' field_goal <- function(games, state) round(stats::rnorm(nrow(games), 3, 13))
#' set.seed(42)
#' mine <- simulate_seasons(schedule, league, n_sims = 100, model = field_goal)
#' \donttest{
#' # On two workers, with a progress bar in an interactive session.
#' if (requireNamespace("future", quietly = TRUE)) {
#'   future::plan(future::multisession, workers = 2)
#'   set.seed(42)
#'   parallel <- simulate_seasons(schedule, league, ratings, n_sims = 100, progress = TRUE)
#'   future::plan(future::sequential)
#'   identical(parallel, odds)
#' }
#' }
#' @export
simulate_seasons <- function(schedule, league, ratings = NULL, n_sims, seeds = 7, depth = 3,
                             chunk_size = 250, progress = FALSE,
                             keep_standings = TRUE, keep_games = FALSE, model = elo_model(),
                             ratings_at = c("now", "start")) {
  check_given("schedule", "league", "n_sims")
  n_sims <- whole_number(n_sims, "n_sims", 1)
  chunk_size <- whole_number(chunk_size, "chunk_size", 1)
  flag(progress, "progress")
  flag(keep_standings, "keep_standings")
  flag(keep_games, "keep_games")
  setup <- season_setup(schedule, league, ratings, whole_number(seeds, "seeds", 5, 8),
                        whole_number(depth, "depth", 0, 3), model,
                        choice(ratings_at, c("now", "start"), "ratings_at"))
  first <- seq.int(1L, n_sims, by = chunk_size)
  check_memory(n_sims, keep_standings, keep_games, setup)
  setup$native <- native_setup(setup, n_sims, keep_standings, keep_games)
  chunks <- lapply(seq_along(first), function(k) {
    list(first = first[[k]], count = min(chunk_size, n_sims - first[[k]] + 1L))
  })
  # The streams are drawn before run_chunks saves the caller's generator, so
  # that the draw of their base advances it and the next call differs.
  streams <- chunk_streams(length(chunks))
  run <- shown_progress(progress, run_chunks(chunks, setup, streams))
  new_simulation(season_answer(run, setup, n_sims), n_sims, schedule)
}

# With `progress = TRUE` the run reports to progressr's handlers as if the
# user had wrapped it in with_progress(); otherwise the user's own handlers,
# if any, decide. Global handlers already report every call, and a
# with_progress() inside them would take their reports away.
shown_progress <- function(progress, run) {
  if (!progress) return(run)
  if (!requireNamespace("progressr", quietly = TRUE)) {
    message("progress = TRUE needs the package progressr, which is not installed; ",
            "simulating without progress reports")
    return(run)
  }
  if (isTRUE(progressr::handlers(global = NA))) return(run)
  progressr::with_progress(run)
}

# Everything a chunk needs, checked once: the schedule in week order with
# engine team ids and its rows, the rows of each week, the starting ratings
# in engine team order, the model, the layout, and a cache for the columns
# of a chunk size.
season_setup <- function(schedule, league, ratings, seeds, depth, model, ratings_at) {
  layout <- league_layout(league)
  check_frame(schedule, "schedule", c("week", "away", "home"))
  column <- season_column(schedule, "schedule")
  if (!is.null(column)) fail("schedule is one season's games; drop column '%s'", column$name)
  check_regular(whole_column(column_or(schedule, "type", 0L), "type", "schedule"), "schedule")
  away <- team_ids(schedule$away, layout, "away", "schedule")
  home <- team_ids(schedule$home, layout, "home", "schedule")
  idle <- setdiff(0:31, c(away, home))
  if (length(idle) > 0) fail("team '%s' has no game in schedule", display(layout$team[[idle[[1]] + 1L]]))
  check_opponents(away, home, schedule$home, "schedule")
  week <- whole_column(schedule$week, "week", "schedule")
  result <- game_results(schedule, "schedule")
  model <- season_model(model, schedule, is.na(result))
  if (model$engine) {
    if (is.null(ratings)) fail("argument 'ratings' is missing, with no default")
    elo <- starting_ratings(ratings, layout)
  } else {
    elo <- rep(0, 32L)
  }
  if (!anyNA(result)) {
    warn("every game of schedule has a result: only the playoffs differ between the seasons")
  }
  in_order <- order(week)
  games <- c(list(away = away, home = home), week_columns(schedule, "schedule"),
             list(result = result, week = week, row = seq_along(week)))
  games <- lapply(games, `[`, in_order)
  weeks <- unique(games$week)
  list(layout = layout, seeds = seeds, depth = depth, games = games, model = model,
       week_rows = lapply(weeks, function(w) which(games$week == w)),
       rate_all = ratings_at == "start", elo = elo, cache = new.env(parent = emptyenv()))
}

# What the chunk routines read: the schedule in week order with engine team
# ids, the games whose results move the ratings week by week (every game,
# or the open ones when the ratings stand after the games played), the
# ratings, league, seeds, depth, the model's weights, and what the answer
# keeps.
native_setup <- function(setup, n_sims, keep_standings, keep_games) {
  games <- setup$games
  rated <- lapply(setup$week_rows, function(rows) {
    if (setup$rate_all) rows else rows[is.na(games$result[rows])]
  })
  list(away = games$away, home = games$home, home_adjust = games$home_adjust,
       home_field = games$home_field, amplify = games$amplify, result = games$result,
       rated = unlist(rated) - 1L, rated_weeks = c(0L, cumsum(lengths(rated))),
       ratings = setup$elo, team_division = setup$layout$team_division,
       team_conference = setup$layout$team_conference, seeds = setup$seeds,
       depth = setup$depth, model = setup$model$weights, keep_standings = keep_standings,
       keep_games = keep_games, n_sims = n_sims, week = games$week,
       playoff_games = 2L * setup$seeds - 1L, label_levels = label_codes(),
       label_words = label_levels(), team_labels = plain_labels(setup$layout))
}

# The league's team, division and conference of each team id where they
# are plain numbers, which the table writes row by row as it fills; NULL for
# the others (strings, factors), which season_answer maps.
plain_labels <- function(layout) {
  labels <- team_labels(layout, 0:31)
  lapply(labels, function(x) if (is.numeric(x) && is.null(attributes(x))) x)
}

# Margins of the games played; NA for the games to play. A game with one
# score only is a mistake, not a game still to play.
game_results <- function(games, what) {
  if (all(c("away_score", "home_score") %in% names(games))) {
    for (side in c("away_score", "home_score")) {
      if (!is.numeric(games[[side]])) fail("column '%s' of %s must be numeric", side, what)
    }
    half <- which(is.na(games$away_score) != is.na(games$home_score))
    if (length(half) > 0) {
      given <- if (is.na(games$away_score[[half[[1]]]])) "home_score" else "away_score"
      fail("row %d of %s has '%s' but no '%s'; give both scores or neither",
           half[[1]], what, given, setdiff(c("away_score", "home_score"), given))
    }
    margin <- games$home_score - games$away_score
    return(whole_column(margin, "home_score", what, missing_ok = TRUE))
  }
  whole_column(column_or(games, "result", NA_integer_), "result", what, missing_ok = TRUE)
}

starting_ratings <- function(ratings, layout) {
  check_frame(ratings, "ratings", c("team", "elo"))
  team <- team_ids(ratings$team, layout, "team", "ratings")
  twice <- anyDuplicated(team)
  if (twice > 0) fail("team '%s' has two ratings", display(ratings$team[[twice]]))
  unrated <- setdiff(0:31, team)
  if (length(unrated) > 0) fail("team '%s' has no rating", display(layout$team[[unrated[[1]] + 1L]]))
  rating_column(ratings)[order(team)]
}

# The memory a run takes grows with its seasons: some 150 bytes a standings
# row and 24 bytes a game, allocated once for the answer, with the team
# labels and the packed pieces in flight at the peak; and per chunk its
# columns. A run that cannot fit is refused before it starts, against the
# memory the system reports as available (Linux), or else 8 GiB.
check_memory <- function(n_sims, keep_standings, keep_games, setup) {
  games <- length(setup$games$away) + 2L * setup$seeds - 1L
  bytes <- function(keep_standings, keep_games) {
    n_sims * (keep_standings * 32 * 150 + keep_games * games * 24) + 64 * 2^20
  }
  need <- bytes(keep_standings, keep_games)
  limit <- available_memory()
  if (need <= limit) return(invisible(need))
  lean <- if (keep_standings) {
    sprintf("; with keep_standings = FALSE it would need about %s", size_text(bytes(FALSE, keep_games)))
  } else ""
  fail("n_sims = %s would need about %s of memory, more than the %s available%s (fewer seasons per call need less)",
       format(n_sims, big.mark = ","), size_text(need), size_text(limit), lean)
}

available_memory <- function() {
  info <- suppressWarnings(tryCatch(readLines("/proc/meminfo"), error = function(e) character()))
  line <- grep("^MemAvailable:", info, value = TRUE)
  if (length(line) != 1) return(8 * 2^30)
  as.numeric(sub("^[^0-9]*([0-9]+).*$", "\\1", line)) * 1024
}

size_text <- function(bytes) {
  units <- c("B", "kB", "MB", "GB", "TB", "PB")
  power <- min(max(floor(log(bytes, 1024)), 0), length(units) - 1)
  sprintf("%.1f %s", bytes / 1024^power, units[[power + 1]])
}
