# Times the clinching status routine and counts its statuses and the answers
# it left open. Run from the package root after `sh tools/install`:
#   Rscript bench/clinching.R
lib <- file.path("build", "rlib")
if (dir.exists(lib)) .libPaths(c(normalizePath(lib), .libPaths()))
clinching_routine <- getFromNamespace("_gridstat_clinching_status_cpp", "gridstat")

extdata <- function(file) utils::read.csv(system.file("extdata", file, package = "gridstat"))
league <- extdata("league.csv")
seasons <- list(season_a = list(games = extdata("season_a.csv"), seeds = 6L),
                season_b = list(games = extdata("season_b.csv"), seeds = 7L))

season_list <- function(games, n_sims) {
  list(sim = as.integer(games$sim), type = as.integer(games$type),
       away = as.integer(games$away), home = as.integer(games$home),
       result = as.double(games$result), away_score = as.double(games$away_score),
       home_score = as.double(games$home_score), has_scores = TRUE, n_sims = n_sims,
       team_division = as.integer(league$division),
       team_conference = as.integer(league$conference))
}

# One line of figures: time per season (the call repeated `reps` times),
# statuses 1 to 4 over all goals, and the reach or miss answers that are
# neither a witness nor proved.
report <- function(label, played, remaining, seeds, n_sims, reps = 1L) {
  games <- season_list(played, n_sims)
  open <- season_list(remaining, n_sims)
  seeds <- rep(seeds, length.out = n_sims)
  time <- system.time(for (i in seq_len(reps)) {
    out <- .Call(clinching_routine, games, open, seeds, c(TRUE, TRUE, TRUE), TRUE, FALSE,
                 FALSE, 0L)
  })[["elapsed"]] / reps
  statuses <- c(out$div_status, out$playoffs_status, out$seed1_status)
  counts <- tabulate(statuses, nbins = 4)
  open <- 2 * length(statuses) - length(out$scenario_team) - counts[1] - counts[3]
  cat(sprintf("%-22s %8.3f ms/season  status 1-4: %6d %6d %6d %6d  open answers: %d\n",
              label, 1000 * time / n_sims, counts[1], counts[2], counts[3], counts[4], open))
}

for (name in names(seasons)) {
  games <- seasons[[name]]$games
  games <- games[games$type == 0, ]
  for (week in c(10, 13, 15, 17)) {
    report(sprintf("%s after week %d", name, week), games[games$week <= week, ],
           games[games$week > week, ], seasons[[name]]$seeds, 1L, reps = 50L)
  }
}

# Simulated seasons: the schedule of each example season with the results
# of weeks 1 to 15 drawn from random team strengths, weeks 16 on still open.
simulate <- function(games, n_sims) {
  played <- games[games$week <= 15, ]
  sims <- played[rep(seq_len(nrow(played)), n_sims), ]
  sims$sim <- rep(seq_len(n_sims), each = nrow(played))
  strength <- matrix(rnorm(32 * n_sims, sd = 4), nrow = 32)
  edge <- strength[cbind(sims$home + 1, sims$sim)] - strength[cbind(sims$away + 1, sims$sim)]
  sims$result <- round(rnorm(nrow(sims), mean = edge + 2, sd = 13))
  sims$home_score <- pmax(sims$result, 0)
  sims$away_score <- pmax(-sims$result, 0)
  open <- games[games$week > 15, ]
  open <- open[rep(seq_len(nrow(open)), n_sims), ]
  open$sim <- rep(seq_len(n_sims), each = nrow(open) / n_sims)
  list(played = sims, open = open)
}

set.seed(2024)
for (name in names(seasons)) {
  games <- seasons[[name]]$games
  sims <- simulate(games[games$type == 0, ], 1000L)
  report(sprintf("%s x1000 week 15", name), sims$played, sims$open, seasons[[name]]$seeds,
         1000L)
}
