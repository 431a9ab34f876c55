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

profile <- tempfile()
Rprof(profile, interval = 0.005)
set.seed(1)
elapsed <- system.time(sequential <- simulate_seasons(schedule, league, ratings, n_sims))[["elapsed"]]
Rprof(NULL)
samples <- summaryRprof(profile)$by.total
inside <- samples[".Call", "total.time"] / sum(summaryRprof(profile)$by.self$self.time)
cat(sprintf("sequential: %.2f s (%.0f seasons per second); %.0f%% inside the routines, %.0f%% in R\n",
            elapsed, n_sims / elapsed, 100 * inside, 100 * (1 - inside)))

if (requireNamespace("future.apply", quietly = TRUE)) {
  for (n in workers) {
    future::plan(future::multisession, workers = n)
    set.seed(1)
    seconds <- system.time(parallel <- simulate_seasons(schedule, league, ratings, n_sims))[["elapsed"]]
    future::plan(future::sequential)
    cat(sprintf("%d workers: %.2f s, speed-up %.2f, same results as sequential: %s\n", n,
                seconds, elapsed / seconds, identical(parallel, sequential)))
  }
} else {
  cat("future.apply is not installed: no parallel figures\n")
}
