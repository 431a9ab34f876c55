# Times simulate_seasons on 10,000 seasons of a 272-game schedule played from
# week 1, prints the share of the time spent inside the native routines (from
# R's sampling profiler) and the speed-up with future.apply workers.
#
#   Rscript bench/simulate_seasons.R [n_sims] [runs] [chunk_size] [workers...]
#
# Every time is the median of `runs` rounds (5 by default). A round times the
# sequential run and then each set of workers once, so that a machine whose
# speed drifts slows every plan alike. Socket workers are timed with R's
# default socket options and with "no-delay", which sends each message at
# once instead of holding back a small one until the previous one is
# acknowledged (a wait of about 40 ms a message on Linux). Every result is
# checked to be identical to the sequential one. Run from the repository
# root after sh tools/install; uses build/rlib when it exists.
args <- commandArgs(trailingOnly = TRUE)
n_sims <- if (length(args) >= 1) as.integer(args[[1]]) else 10000L
runs <- if (length(args) >= 2) as.integer(args[[2]]) else 5L
chunk_size <- if (length(args) >= 3) as.integer(args[[3]]) else NULL
workers <- if (length(args) >= 4) as.integer(args[-(1:3)]) else c(2L, 4L)
if (dir.exists("build/rlib")) .libPaths(c(normalizePath("build/rlib"), .libPaths()))
library(gridstat)
if (is.null(chunk_size)) chunk_size <- formals(simulate_seasons)$chunk_size

example <- function(name) read.csv(system.file("extdata", name, package = "gridstat"))
league <- example("league.csv")
games <- example("season_b.csv")
schedule <- games[games$type == 0, c("week", "away", "home")]
ratings <- data.frame(team = league$team, elo = 1500 + 8 * ((league$team * 11) %% 32 - 16))
cat(sprintf("schedule: %d games in %d weeks; %d seasons in chunks of %d; median of %d rounds\n",
            nrow(schedule), length(unique(schedule$week)), n_sims, chunk_size, runs))

run_once <- function(keep_standings) {
  set.seed(1)
  seconds <- system.time(
    result <- simulate_seasons(schedule, league, ratings, n_sims, chunk_size = chunk_size,
                               keep_standings = keep_standings)
  )[["elapsed"]]
  list(seconds = seconds, result = result)
}

# The plans: sequential, and a cluster of socket workers for every count and
# socket option, started once; plan() leaves a cluster it was given running.
plans <- list(sequential = future::sequential)
if (requireNamespace("future.apply", quietly = TRUE)) {
  default_options <- getOption("socketOptions")
  for (socket_options in list(default_options, "no-delay")) {
    options(socketOptions = socket_options)
    for (n in workers) {
      name <- sprintf("%d workers, socket options %s", n,
                      if (is.null(socket_options)) "default" else socket_options)
      plans[[name]] <- parallelly::makeClusterPSOCK(n, rscript_libs = .libPaths())
    }
  }
  options(socketOptions = default_options)
} else {
  cat("future.apply is not installed: no parallel figures\n")
}
# A plan is set anew before every timed run, and its first call after that
# (which sets up the workers for the plan) is left out of the timing. The
# clusters run as future's multisession plan runs its own: without a garbage
# collection on the workers after every call.
use_plan <- function(plan) {
  if (inherits(plan, "cluster")) future::plan(future::cluster, workers = plan, gc = FALSE)
  else future::plan(plan)
  invisible(simulate_seasons(schedule, league, ratings, 100))
}

# The sequential runs are profiled: the routines are called from three small
# functions that do nothing else, so the profiler's own time of those
# functions is the time inside them, out of the time inside simulate_seasons
# (the timing's own garbage collection left out).
routines <- sprintf("\"%s\"", c("play_games", "rank_seasons", "draft_seasons"))
samples <- tempfile()
for (keep in c(TRUE, FALSE)) {
  seconds <- matrix(NA_real_, runs, length(plans), dimnames = list(NULL, names(plans)))
  same <- rep(TRUE, length(plans))
  for (round in seq_len(runs)) {
    for (p in seq_along(plans)) {
      use_plan(plans[[p]])
      profiled <- p == 1L
      if (profiled) Rprof(samples, interval = 0.005, append = round > 1L)
      run <- run_once(keep)
      if (profiled) {
        Rprof(NULL)
        if (round == 1L) reference <- run$result
      }
      seconds[round, p] <- run$seconds
      same[[p]] <- same[[p]] && identical(run$result, reference)
    }
  }
  times <- summaryRprof(samples)
  inside <- sum(times$by.self[routines, "self.time"], na.rm = TRUE) /
    times$by.total["\"simulate_seasons\"", "total.time"]
  median_seconds <- apply(seconds, 2, stats::median)
  label <- if (keep) "standings kept" else "summary only"
  cat(sprintf(paste("sequential, %s: %.3f s (%.0f seasons per second);",
                    "%.0f%% inside the routines, %.0f%% in R\n"),
              label, median_seconds[[1]], n_sims / median_seconds[[1]], 100 * inside,
              100 * (1 - inside)))
  for (p in seq_along(plans)[-1]) {
    speed_up <- median_seconds[[1]] / median_seconds[[p]]
    cat(sprintf("%s, %s: %.3f s, speed-up %.2f (%.0f%% of linear), %s\n", names(plans)[[p]],
                label, median_seconds[[p]], speed_up, 100 * speed_up / length(plans[[p]]),
                if (same[[p]]) "same results" else "RESULTS DIFFER"))
  }
}
future::plan(future::sequential)
for (plan in plans[-1]) parallel::stopCluster(plan)
