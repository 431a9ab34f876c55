# Times the clinching status routine and counts its statuses and the answers
# it left open. Run from the package root after `sh tools/install`:
#   Rscript bench/clinching.R
source(file.path("bench", "clinching_common.R"))

# One line of figures: time per season (the call repeated `reps` times),
# statuses 1 to 4 over all goals, and the reach or miss answers that are
# neither a witness nor proved.
report <- function(label, played, remaining, seeds, n_sims, reps = 1L) {
  time <- system.time(for (i in seq_len(reps)) {
    out <- clinching_call(played, remaining, seeds, n_sims)
  })[["elapsed"]] / reps
  statuses <- c(out$div_status, out$playoffs_status, out$seed1_status)
  counts <- tabulate(statuses, nbins = 4)
  open <- 2 * length(statuses) - length(out$scenario_team) - counts[1] - counts[3]
  cat(sprintf("%-22s %8.3f ms/season  status 1-4: %6d %6d %6d %6d  open answers: %d\n",
              label, 1000 * time / n_sims, counts[1], counts[2], counts[3], counts[4], open))
}

for (name in names(seasons)) {
  games <- seasons[[name]]$games
  for (week in c(10, 13, 15, 17)) {
    report(sprintf("%s after week %d", name, week), games[games$week <= week, ],
           games[games$week > week, ], seasons[[name]]$seeds, 1L, reps = 50L)
  }
}

# Simulated seasons: the schedule of each example season with the results
# of weeks 1 to 15 drawn from random team strengths, weeks 16 on still open.
set.seed(2024)
for (name in names(seasons)) {
  sims <- simulate_schedule(seasons[[name]]$games, 15L, 1000L)
  report(sprintf("%s x1000 week 15", name), sims$played, sims$open, seasons[[name]]$seeds,
         1000L)
}
