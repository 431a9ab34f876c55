# What the clinching benches share: the package built by `sh tools/install`
# (or the library GRIDSTAT_BENCH_LIB names, to set two builds side by side),
# the example seasons, the routine's game lists, the routine called with the
# defaults of clinching() (every goal, scenarios, no search, no self-check, no
# group checks), and simulated seasons on an example schedule.
lib <- Sys.getenv("GRIDSTAT_BENCH_LIB", file.path("build", "rlib"))
if (dir.exists(lib)) .libPaths(c(normalizePath(lib), .libPaths()))
clinching_routine <- getFromNamespace("_gridstat_clinching_status_cpp", "gridstat")

extdata <- function(file) utils::read.csv(system.file("extdata", file, package = "gridstat"))
league <- extdata("league.csv")
regular <- function(games) games[games$type == 0, ]
seasons <- list(season_a = list(games = regular(extdata("season_a.csv")), seeds = 6L),
                season_b = list(games = regular(extdata("season_b.csv")), seeds = 7L))

season_list <- function(games, n_sims) {
  sim <- if (is.null(games$sim)) rep(1L, nrow(games)) else games$sim
  list(sim = as.integer(sim), type = as.integer(games$type),
       away = as.integer(games$away), home = as.integer(games$home),
       result = as.double(games$result), away_score = as.double(games$away_score),
       home_score = as.double(games$home_score), has_scores = TRUE, n_sims = n_sims,
       team_division = as.integer(league$division),
       team_conference = as.integer(league$conference))
}

clinching_call <- function(played, remaining, seeds, n_sims) {
  .Call(clinching_routine, season_list(played, n_sims), season_list(remaining, n_sims),
        rep(seeds, length.out = n_sims), c(TRUE, TRUE, TRUE), TRUE, FALSE, FALSE, 0L)
}

# The schedule's results of weeks 1 to `week` drawn from random team
# strengths (ties included) for each of `n_sims` seasons, numbered in `sim`;
# the later weeks still open.
simulate_schedule <- function(games, week, n_sims) {
  played <- games[games$week <= week, ]
  sims <- played[rep(seq_len(nrow(played)), n_sims), ]
  sims$sim <- rep(seq_len(n_sims), each = nrow(played))
  strength <- matrix(rnorm(32 * n_sims, sd = 4), nrow = 32)
  edge <- strength[cbind(sims$home + 1, sims$sim)] - strength[cbind(sims$away + 1, sims$sim)]
  sims$result <- round(rnorm(nrow(sims), mean = edge + 2, sd = 13))
  sims$home_score <- pmax(sims$result, 0)
  sims$away_score <- pmax(-sims$result, 0)
  open <- games[games$week > week, ]
  open <- open[rep(seq_len(nrow(open)), n_sims), ]
  open$sim <- rep(seq_len(n_sims), each = nrow(open) / n_sims)
  list(played = sims, open = open)
}
