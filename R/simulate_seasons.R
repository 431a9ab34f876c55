#' Simulate whole seasons: regular season, playoffs and draft order
#'
#' Plays every open game of `schedule` week by week from the team ratings
#' (see [simulate_week()]), the ratings carried from week to week; games with
#' a result keep it and move the ratings like any other game. Each simulated
#' season is then ranked, its playoffs are played out from the conference
#' seeds with the same rating model, and the draft order follows from the
#' playoff exits.
#'
#' The bracket: with `seeds` teams per conference (5 to 8), the top
#' `8 - seeds` seeds take a bye, so that every round halves the field. In
#' every round the best remaining seed hosts the worst, the second best the
#' second worst, and so on (the field is reseeded each round). The two
#' conference winners meet in the final, played without home-field bonus;
#' the better seed is listed as the home team, the conference named first in
#' `league` when the seeds are equal. Playoff games are played with the
#' amplified rating difference and cannot end level: a margin of 0 counts as
#' an away win.
#'
#' Seasons are simulated in chunks of `chunk_size`, each chunk on its own
#' parallel-safe random stream (L'Ecuyer-CMRG) derived from R's generator, so
#' results are reproducible with [set.seed()]. When the package future.apply
#' is installed and a [future::plan()] other than sequential is set, the
#' chunks run on the plan's workers; for a given seed and `chunk_size` the
#' results are the same with any plan. Every chunk's standings come back from
#' its worker whole, some 2.3 MB per thousand seasons with their columns sent
#' in the smallest type that holds them, so on a few local workers the
#' copying takes a good share of the time; `keep_standings = FALSE` avoids
#' it. With socket workers (future's multisession and cluster plans),
#' `options(socketOptions = "no-delay")` set before the plan starts its
#' workers stops the connections from holding back small messages, which
#' otherwise adds some 40 ms to a call on Linux. A cluster plan given a
#' cluster of its own runs R's garbage collector on every worker after the
#' worker's share of the chunks unless it is set with `gc = FALSE`, as in
#' `future::plan(future::cluster, workers = cl, gc = FALSE)`; on a local
#' machine that can cost more than the seasons of a short run. The progress
#' bar moves as each chunk ends, on whichever worker.
#'
#' The answer is held in memory whole: some 7.8 kB a season for the
#' standings and 56 bytes a game for the games at the peak, and some 11 kB a
#' chunk. A call whose estimate exceeds the memory the system reports as
#' available (on Linux; elsewhere 8 GiB) is refused before any season is
#' played, with the estimate in the message.
#'
#' @inheritParams standings
#' @param schedule A data frame with one row per regular-season game: `week`,
#'   `away` and `home`; optionally `result` (home margin) or `away_score` and
#'   `home_score`, `NA` for games still to be played (both scores or
#'   neither); and the columns `home_adjust`, `home_field` and `amplify` of
#'   [simulate_week()]. One season's games: no column `sim` or `season`.
#' @param ratings A data frame with columns `team` and `elo` (finite, from
#'   -100000 to 100000), one row per team of the league: the ratings before
#'   the first week of `schedule`.
#' @param n_sims Number of seasons to simulate.
#' @param seeds Playoff teams per conference, 5 to 8.
#' @param chunk_size Seasons simulated in one piece of work.
#' @param progress Whether to show a progress bar, one step per chunk.
#' @param keep_standings Whether to return the standings of every simulated
#'   season. Without them only the summary comes back (and the games, with
#'   `keep_games`): far less memory for many seasons, and on workers far less
#'   to send back.
#' @param keep_games Whether to return every simulated game as well.
#' @return A list with
#'   \describe{
#'     \item{`standings`}{(with `keep_standings = TRUE`) the standings of
#'       every simulated season, as
#'       [standings()] gives them, with `conf_rank` over all 16 places of the
#'       conference (the first `seeds` are the playoff seeds); simulated games
#'       carry margins only, so `pf` and `pa` count 3 points per game and
#'       side, less the margin against;}
#'     \item{`summary`}{one row per team of `league`: `mean_wins`, and the
#'       probabilities of winning the division (`p_division`), of a playoff
#'       berth (`p_playoffs`), of each seed (`p_seed_1`, ...), of reaching the
#'       second round (`p_round_2`, byes included), the conference final
#'       (`p_round_3`) and the final (`p_final`), of winning the final
#'       (`p_champion`), and of each draft slot (`p_pick_1` to `p_pick_32`);}
#'     \item{`games`}{(with `keep_games = TRUE`) every game of every season,
#'       `sim`, `week` (the final round's week for a playoff game is the last
#'       week plus its round), `type`, `away`, `home` and `result`.}
#'   }
#' @examples
#' league <- read.csv(system.file("extdata", "league.csv", package = "gridstat"))
#' games <- read.csv(system.file("extdata", "season_b.csv", package = "gridstat"))
#' schedule <- games[games$type == 0, c("week", "away", "home", "result")]
#' schedule$result[schedule$week > 12] <- NA
#' ratings <- data.frame(team = 0:31, elo = 1500)
#' set.seed(42)
#' odds <- simulate_seasons(schedule, league, ratings, n_sims = 100)
#' head(odds$summary[order(-odds$summary$p_champion),
#'                   c("team", "mean_wins", "p_playoffs", "p_champion")])
#' @export
simulate_seasons <- function(schedule, league, ratings, n_sims, seeds = 7, depth = 3,
                             chunk_size = 250, progress = interactive(),
                             keep_standings = TRUE, keep_games = FALSE) {
  check_given("schedule", "league", "ratings", "n_sims")
  n_sims <- whole_number(n_sims, "n_sims", 1)
  chunk_size <- whole_number(chunk_size, "chunk_size", 1)
  flag(progress, "progress")
  flag(keep_standings, "keep_standings")
  flag(keep_games, "keep_games")
  setup <- season_setup(schedule, league, ratings, whole_number(seeds, "seeds", 5, 8),
                        whole_number(depth, "depth", 0, 3), keep_games)
  setup$keep_standings <- keep_standings
  first <- seq.int(1L, n_sims, by = chunk_size)
  check_memory(n_sims, length(first), min(chunk_size, n_sims), setup)
  chunks <- lapply(seq_along(first), function(k) {
    list(first = first[[k]], count = min(chunk_size, n_sims - first[[k]] + 1L))
  })
  # The streams are drawn before run_chunks saves the caller's generator, so
  # that the draw of their base advances it and the next call differs.
  streams <- chunk_streams(length(chunks))
  parts <- run_chunks(chunks, setup, streams, progress)
  counts <- Reduce(function(total, part) Map(`+`, total, part), lapply(parts, `[[`, "counts"))
  result <- list()
  if (keep_standings) {
    result$standings <- standings_frame(bind_columns(lapply(parts, `[[`, "rows")), setup$layout)
  }
  result$summary <- season_summary(counts, setup$layout, n_sims, setup$seeds)
  if (keep_games) result$games <- games_frame(bind_columns(lapply(parts, `[[`, "games")),
                                               setup$layout)
  result
}

# Everything a chunk needs, checked once: the schedule in week order with
# engine team ids, the rows of each week, the starting ratings in engine team
# order, the layout, and a cache for the columns of a chunk size.
season_setup <- function(schedule, league, ratings, seeds, depth, keep_games) {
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
  in_order <- order(week)
  games <- c(list(away = away, home = home), week_columns(schedule, "schedule"),
             list(result = schedule_results(schedule), week = week))
  games <- lapply(games, `[`, in_order)
  weeks <- unique(games$week)
  list(layout = layout, seeds = seeds, depth = depth, keep_games = keep_games, games = games,
       week_rows = lapply(weeks, function(w) which(games$week == w)),
       elo = starting_ratings(ratings, layout), cache = new.env(parent = emptyenv()))
}

# Margins of the games played; NA for the games to simulate. A game with one
# score only is a mistake, not a game still to play.
schedule_results <- function(schedule) {
  if (all(c("away_score", "home_score") %in% names(schedule))) {
    for (side in c("away_score", "home_score")) {
      if (!is.numeric(schedule[[side]])) fail("column '%s' of schedule must be numeric", side)
    }
    half <- which(is.na(schedule$away_score) != is.na(schedule$home_score))
    if (length(half) > 0) {
      given <- if (is.na(schedule$away_score[[half[[1]]]])) "home_score" else "away_score"
      fail("row %d of schedule has '%s' but no '%s'; give both scores or neither",
           half[[1]], given, setdiff(c("away_score", "home_score"), given))
    }
    margin <- schedule$home_score - schedule$away_score
    return(whole_column(margin, "home_score", "schedule", missing_ok = TRUE))
  }
  whole_column(column_or(schedule, "result", NA_integer_), "result", "schedule",
               missing_ok = TRUE)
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

# The memory a run takes grows with its seasons: some 250 bytes a standings
# row and 56 bytes a game at the peak, where the chunks' parts and the
# tables bound from them are held together, and some 11 kB for every chunk's
# counts and stream; the columns of a chunk come once. A run that cannot fit
# is refused before it starts, against the memory the system reports as
# available (Linux), or else 8 GiB.
check_memory <- function(n_sims, n_chunks, chunk_size, setup) {
  games <- length(setup$games$away) + 2L * setup$seeds - 1L
  bytes <- function(keep_standings, keep_games) {
    n_sims * (keep_standings * 32 * 250 + keep_games * games * 56) + n_chunks * 11e3 +
      chunk_size * games * 64
  }
  need <- bytes(setup$keep_standings, setup$keep_games)
  limit <- available_memory()
  if (need <= limit) return(invisible(need))
  lean <- if (setup$keep_standings) {
    sprintf("; with keep_standings = FALSE it would need about %s", size_text(bytes(FALSE, setup$keep_games)))
  } else ""
  fail("n_sims = %s would need about %s of memory, more than the %s available%s (fewer seasons per call, or a larger chunk_size, need less)",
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
