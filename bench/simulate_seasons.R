# Times simulate_seasons on 10,000 seasons of a 272-game schedule played from
# week 1, prints the share of the time spent inside the native routines (from
# R's sampling profiler) and the speed-up with future.apply workers.
#
#   Rscript bench/simulate_seasons.R [n_sims] [runs] [workers...]
#
# Every time is the median of `runs` runs (5 by default). A speed-up compares
# a plan with the sequential run of the same chunk size, since the chunks
# decide the results; the results are checked to be identical too. Run from
# the repository root after sh tools/install; uses build/rlib when it exists.
args <- commandArgs(trailingOnly = TRUE)
n_sims <- if (length(args) >= 1) as.integer(args[[1]]) else 10000L
runs <- if (length(args) >= 2) as.integer(args[[2]]) else 5L
workers <- if (length(args) >= 3) as.integer(args[-(1:2)]) else c(2L, 4L)
if (dir.exists("build/rlib")) .libPaths(c(normalizePath("build/rlib"), .libPaths()))
library(gridstat)

example <- function(name) read.csv(system.file("extdata", name, package = "gridstat"))
league <- example("league.csv")
games <- example("season_b.csv")
schedule <- games[games$type == 0, c("week", "away", "home")]
ratings <- data.frame(team = league$team, elo = 1500 + 8 * ((league$team * 11) %% 32 - 16))
cat(sprintf("schedule: %d games in %d weeks; %d seasons; median of %d runs\n",
            nrow(schedule), length(unique(schedule$week)), n_sims, runs))

# Median seconds of the runs, and the result (the same every run). With
# `profile`, also the share of the time inside the routines: they are called
# from three small functions that do nothing else, so the profiler's own time
# of those functions is the time inside them, out of the time inside
# simulate_seasons (the timing's own garbage collection left out).
routines <- sprintf("\"%s\"", c("play_games", "rank_seasons", "draft_seasons"))
timed <- function(chunk_size, profile = FALSE, keep_standings = TRUE) {
  seconds <- numeric(runs)
  if (profile) Rprof(samples <- tempfile(), interval = 0.005)
  for (run in seq_len(runs)) {
    set.seed(1)
    seconds[[run]] <- system.time(
      result <- simulate_seasons(schedule, league, ratings, n_sims, chunk_size = chunk_size,
                                 keep_standings = keep_standings)
    )[["elapsed"]]
  }
  inside <- NA
  if (profile) {
    Rprof(NULL)
    times <- summaryRprof(samples)
    inside <- sum(times$by.self[routines, "self.time"], na.rm = TRUE) /
      times$by.total["\"simulate_seasons\"", "total.time"]
  }
  list(seconds = stats::median(seconds), inside = inside, result = result)
}

set.seed(1)
invisible(simulate_seasons(schedule, league, ratings, 100))  # loads everything once
chunk_sizes <- unique(c(1000L, as.integer(ceiling(n_sims / workers))))
# The sequential runs, with the standings of every season and with the
# summary alone.
sequential <- list()
for (keep in c(TRUE, FALSE)) {
  for (chunk_size in chunk_sizes) {
    run <- timed(chunk_size, profile = TRUE, keep_standings = keep)
    sequential[[paste(keep, chunk_size)]] <- run
    cat(sprintf(paste("sequential, %s, chunks of %d: %.3f s (%.0f seasons per second);",
                      "%.0f%% inside the routines, %.0f%% in R\n"),
                if (keep) "standings kept" else "summary only", chunk_size, run$seconds,
                n_sims / run$seconds, 100 * run$inside, 100 * (1 - run$inside)))
  }
}

# Socket workers are timed with R's default socket options and with
# "no-delay", which sends each message at once instead of holding back a
# small one until the previous one is acknowledged (a wait of about 40 ms a
# message on Linux); the option has to be set before the workers start.
parallel_runs <- function(socket_options, keep) {
  options(socketOptions = socket_options)
  for (n in workers) {
    future::plan(future::multisession, workers = n)
    invisible(simulate_seasons(schedule, league, ratings, 100))  # starts the workers
    for (chunk_size in c(1000L, as.integer(ceiling(n_sims / n)))) {
      base <- sequential[[paste(keep, chunk_size)]]
      run <- timed(chunk_size, keep_standings = keep)
      cat(sprintf("%d workers, %s, chunks of %d, socket options %s: %.3f s, speed-up %.2f, %s\n",
                  n, if (keep) "standings kept" else "summary only", chunk_size,
                  if (is.null(socket_options)) "default" else socket_options,
                  run$seconds, base$seconds / run$seconds,
                  if (identical(run$result, base$result)) "same results" else "RESULTS DIFFER"))
    }
    future::plan(future::sequential)
  }
}

if (requireNamespace("future.apply", quietly = TRUE)) {
  default_options <- getOption("socketOptions")
  for (keep in c(TRUE, FALSE)) {
    parallel_runs(default_options, keep)
    parallel_runs("no-delay", keep)
  }
  options(socketOptions = default_options)
} else {
  cat("future.apply is not installed: no parallel figures\n")
}
