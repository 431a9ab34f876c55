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
#' @inheritParams standings
#' @param schedule A data frame with one row per regular-season game: `week`,
#'   `away` and `home`; optionally `result` (home margin) or `away_score` and
#'   `home_score`, `NA` for games still to be played; and the columns
#'   `home_adjust`, `home_field` and `amplify` of [simulate_week()].
#' @param ratings A data frame with columns `team` and `elo`, one row per team
#'   of the league: the ratings before the first week of `schedule`.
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
  n_sims <- whole_number(n_sims, "n_sims", 1)
  chunk_size <- whole_number(chunk_size, "chunk_size", 1)
  flag(progress, "progress")
  flag(keep_standings, "keep_standings")
  flag(keep_games, "keep_games")
  setup <- season_setup(schedule, league, ratings, whole_number(seeds, "seeds", 5, 8),
                        whole_number(depth, "depth", 0, 3), keep_games)
  setup$keep_standings <- keep_standings
  first <- seq.int(1L, n_sims, by = chunk_size)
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
  new_simulation(result, n_sims, schedule)
}

# Everything a chunk needs, checked once: the schedule in week order with
# engine team ids, the rows of each week, the starting ratings in engine team
# order, the layout, and a cache for the columns of a chunk size.
season_setup <- function(schedule, league, ratings, seeds, depth, keep_games) {
  layout <- league_layout(league)
  check_frame(schedule, "schedule", c("week", "away", "home"))
  if ("sim" %in% names(schedule)) fail("schedule is one season's games; drop column 'sim'")
  type <- whole_column(column_or(schedule, "type", 0L), "type", "schedule")
  playoff <- which(type != 0L)
  if (length(playoff) > 0) {
    fail("schedule holds regular-season games only; row %d has type %d", playoff[[1]],
         type[[playoff[[1]]]])
  }
  away <- team_ids(schedule$away, layout, "away", "schedule")
  home <- team_ids(schedule$home, layout, "home", "schedule")
  idle <- setdiff(0:31, c(away, home))
  if (length(idle) > 0) fail("team '%s' has no game in schedule", display(layout$team[[idle[[1]] + 1L]]))
  itself <- which(away == home)
  if (length(itself) > 0) fail("row %d of schedule has a team playing itself", itself[[1]])
  week <- whole_column(schedule$week, "week", "schedule")
  in_order <- order(week)
  games <- list(away = away, home = home, home_adjust = adjust_column(schedule),
                home_field = logical_column(schedule, "home_field", TRUE),
                amplify = logical_column(schedule, "amplify", FALSE),
                result = schedule_results(schedule), week = week)
  games <- lapply(games, `[`, in_order)
  weeks <- unique(games$week)
  list(layout = layout, seeds = seeds, depth = depth, keep_games = keep_games, games = games,
       week_rows = lapply(weeks, function(w) which(games$week == w)),
       elo = starting_ratings(ratings, layout), cache = new.env(parent = emptyenv()))
}

schedule_results <- function(schedule) {
  if (all(c("away_score", "home_score") %in% names(schedule))) {
    for (side in c("away_score", "home_score")) {
      if (!is.numeric(schedule[[side]])) fail("column '%s' of schedule must be numeric", side)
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
  if (!is.numeric(ratings$elo) || !all(is.finite(ratings$elo))) {
    fail("column 'elo' of ratings needs a finite number for every team")
  }
  as.double(ratings$elo[order(team)])
}

# One parallel-safe stream per chunk, all derived from one draw of the
# caller's generator; the caller's generator is otherwise left as it was.
chunk_streams <- function(n) {
  base <- sample.int(.Machine$integer.max, 1L)
  saved <- get(".Random.seed", envir = globalenv())
  on.exit(assign(".Random.seed", saved, envir = globalenv()))
  set.seed(base, kind = "L'Ecuyer-CMRG", normal.kind = "Inversion",
           sample.kind = "Rejection")
  streams <- vector("list", n)
  stream <- get(".Random.seed", envir = globalenv())
  for (k in seq_len(n)) {
    streams[[k]] <- stream
    stream <- parallel::nextRNGStream(stream)
  }
  streams
}

run_chunks <- function(chunks, setup, streams, progress) {
  bar <- if (progress) utils::txtProgressBar(max = length(chunks), style = 3)
  on.exit(if (progress) close(bar))
  tick <- function(done) if (progress) utils::setTxtProgressBar(bar, done)
  saved <- get(".Random.seed", envir = globalenv())
  on.exit(assign(".Random.seed", saved, envir = globalenv()), add = TRUE)
  if (use_workers()) return(run_on_workers(chunks, setup, streams, tick, progress))
  parts <- vector("list", length(chunks))
  for (k in seq_along(chunks)) {
    assign(".Random.seed", streams[[k]], envir = globalenv())
    parts[[k]] <- simulate_chunk(chunks[[k]], setup)
    tick(k)
  }
  parts
}

# Without the future package loaded no plan can have been set.
use_workers <- function() {
  isNamespaceLoaded("future") && requireNamespace("future.apply", quietly = TRUE) &&
    !inherits(future::plan(), "sequential")
}

# All chunks go out at once, each with its own stream. The chunk function
# lives in the package, which every worker loads, and its only data is
# `setup`, so future need not search its body for globals, a cost paid on
# every call. With a progress bar, each worker reports every chunk it ends by
# a condition that future relays while the others still run. Forked workers
# inherit the handler, which must leave the bar to the session there; and
# not every backend relays every report, so the bar is filled once the values
# are in.
run_on_workers <- function(chunks, setup, streams, tick, progress) {
  session <- Sys.getpid()
  done <- 0L
  parts <- withCallingHandlers(
    future.apply::future_lapply(chunks, simulate_chunk_remote, setup = setup,
                                report = progress, future.seed = streams,
                                future.globals = FALSE, future.packages = "gridstat"),
    gridstat_chunk_done = function(condition) {
      if (Sys.getpid() != session) return()
      done <<- min(done + 1L, length(chunks))
      tick(done)
    }
  )
  tick(length(chunks))
  parts
}

# A chunk run on a worker sends its tables back narrowed: a socket takes
# time in proportion to the bytes, and most columns hold small whole numbers.
simulate_chunk_remote <- function(chunk, setup, report) {
  part <- simulate_chunk(chunk, setup)
  for (table in intersect(c("rows", "games"), names(part))) {
    part[[table]] <- narrow_columns(part[[table]])
  }
  if (report) {
    signalCondition(structure(class = c("gridstat_chunk_done", "immediateCondition", "condition"),
                              list(message = "chunk done", call = NULL)))
  }
  part
}

# Each column in the smallest of raw, integer and double that holds every
# value exactly, its own type kept in attribute "types" for bind_columns.
narrow_columns <- function(columns) {
  narrowed <- lapply(columns, function(x) {
    if (anyNA(x)) return(x)
    if (is.double(x) && all(abs(range(x, 0)) <= .Machine$integer.max)) {
      whole <- as.integer(x)
      if (all(whole == x)) x <- whole
    }
    # With 0 in the range an empty column narrows too.
    if (is.integer(x) && all(range(x, 0L) %in% 0:255)) x <- as.raw(x)
    x
  })
  attributes(narrowed) <- c(attributes(columns), list(types = vapply(columns, typeof, "")))
  narrowed
}

# Columns of several parts of one table, concatenated, in their own types
# again where the parts were narrowed.
bind_columns <- function(parts) {
  columns <- names(parts[[1]])
  bound <- stats::setNames(lapply(columns, function(column) {
    unlist(lapply(parts, `[[`, column), use.names = FALSE)
  }), columns)
  types <- attr(parts[[1]], "types")
  if (is.null(types)) return(bound)
  Map(`storage.mode<-`, bound, types)
}

games_frame <- function(games, layout) {
  data.frame(sim = games$sim, week = games$week, type = games$type,
             away = layout$team[games$away + 1L], home = layout$team[games$home + 1L],
             result = games$result, stringsAsFactors = FALSE)
}

# Per-team shares from the counts of all chunks added up.
season_summary <- function(counts, layout, n_sims, seeds) {
  seed_share <- counts$seed / n_sims
  exit <- counts$exit / n_sims
  labels <- team_labels(layout, 0:31)
  summary <- list(team = labels$team, division = labels$division,
                  conference = labels$conference,
                  mean_wins = counts$half_wins / (2 * n_sims),
                  p_division = counts$division / n_sims,
                  p_playoffs = rowSums(seed_share))
  summary[paste0("p_seed_", seq_len(seeds))] <- split(seed_share, col(seed_share))
  summary$p_round_2 <- rowSums(exit[, 3:6])
  summary$p_round_3 <- rowSums(exit[, 4:6])
  summary$p_final <- rowSums(exit[, 5:6])
  summary$p_champion <- exit[, 6L]
  picks <- counts$pick / n_sims
  summary[paste0("p_pick_", 1:32)] <- split(picks, col(picks))
  list2DF(summary)
}
