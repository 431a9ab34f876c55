# Times simulate_seasons on 10,000 seasons of a 272-game schedule played from
# week 1, prints the share of the time spent inside the native routines (from
# R's sampling profiler) and the speed-up with future.apply workers.
#
#   Rscript bench/simulate_seasons.R [n_sims] [workers...]
#
# Run from the repository root after sh tools/install; uses build/rlib when
# it exists.
args <- commandArgs(trailingOnly = TRUE)
n_sims <- if (length(args) >= 1) as.integer(args[[1]]) else 10000L
workers <- if (length(args) >= 2) as.integer(args[-1]) else c(2L, 4L)
if (dir.exists("build/rlib")) .libPaths(c(normalizePath("build/rlib"), .libPaths()))
library(gridstat)

example <- function(name) read.csv(system.file("extdata", name, package = "gridstat"))
league <- example("league.csv")
games <- example("season_b.csv")
schedule <- games[games$type == 0, c("week", "away", "home")]
ratings <- data.frame(team = league$team, elo = 1500 + 8 * ((league$team * 11) %% 32 - 16))
cat(sprintf("schedule: %d games in %d weeks; %d seasons\n", nrow(schedule),
            length(unique(schedule$week)), n_sims))

# The routines are called from three small functions that do nothing else,
# so the profiler's own time of those functions is the time inside them.
routines <- c("play_games", "rank_seasons", "draft_seasons")
set.seed(1)
invisible(simulate_seasons(schedule, league, ratings, 100))  # loads everything once
# The time is the best of three runs; the shares come from all three.
profile <- tempfile()
Rprof(profile, interval = 0.005)
elapsed <- Inf
for (run in 1:3) {
  set.seed(1)
  seconds <- system.time(sequential <- simulate_seasons(schedule, league, ratings, n_sims))
  elapsed <- min(elapsed, seconds[["elapsed"]])
}
Rprof(NULL)
own <- summaryRprof(profile)$by.self
inside <- sum(own[sprintf("\"%s\"", routines), "self.time"], na.rm = TRUE) / sum(own$self.time)
cat(sprintf("sequential: %.2f s (%.0f seasons per second); %.0f%% inside the routines, %.0f%% in R\n",
            elapsed, n_sims / elapsed, 100 * inside, 100 * (1 - inside)))

if (requireNamespace("future.apply", quietly = TRUE)) {
  for (n in workers) {
    future::plan(future::multisession, workers = n)
    invisible(simulate_seasons(schedule, league, ratings, 100))  # starts the workers
    for (chunk_size in c(1000L, ceiling(n_sims / n))) {
      set.seed(1)
      seconds <- system.time(parallel <- simulate_seasons(schedule, league, ratings, n_sims,
                                                          chunk_size = chunk_size))[["elapsed"]]
      same <- if (chunk_size == 1000L) identical(parallel, sequential) else NA
      cat(sprintf("%d workers, chunks of %d: %.2f s, speed-up %.2f, same results as sequential: %s\n",
                  n, chunk_size, seconds, elapsed / seconds, same))
    }
    future::plan(future::sequential)
  }
} else {
  cat("future.apply is not installed: no parallel figures\n")
}
