# Counts the clinching answers left "undetermined" with the default options:
# every example season (season_a, season_b and the eleven of
# more_seasons.csv) standing after each week from week 4 to the last but
# one, and 1000 simulated seasons on each example schedule after weeks 12 and
# 15. Prints the states left open, the slowest state and the time per
# simulated season. Run from the package root after `sh tools/install`:
#   Rscript bench/clinching_undetermined.R [n_sims]
source(file.path("bench", "clinching_common.R"))
args <- commandArgs(trailingOnly = TRUE)
n_sims <- if (length(args) >= 1) as.integer(args[[1]]) else 1000L

more <- regular(extdata("more_seasons.csv"))
for (k in sort(unique(more$season))) {
  games <- more[more$season == k, ]
  seasons[[sprintf("season %d", k)]] <- list(games = games, seeds = games$seeds[[1]])
}

goal_names <- c("division", "playoffs", "first_seed")
status_columns <- c("div_status", "playoffs_status", "seed1_status")

# "sim 3 team 12 first_seed" for every undetermined answer of a call.
undetermined <- function(out) {
  found <- character()
  for (g in seq_along(status_columns)) {
    rows <- which(out[[status_columns[[g]]]] == 4L)
    found <- c(found, sprintf("sim %d team %d %s", out$sim[rows], out$team[rows],
                              rep(goal_names[[g]], length(rows))))
  }
  found
}

timed <- function(played, remaining, seeds, n_sims) {
  seconds <- system.time(out <- clinching_call(played, remaining, seeds, n_sims))[["elapsed"]]
  list(out = out, seconds = seconds)
}

cat("Example seasons, every week from 4 to the last but one:\n")
answers <- 0L
open <- 0L
slowest <- list(seconds = -1)
for (name in names(seasons)) {
  games <- seasons[[name]]$games
  for (week in 4:(max(games$week) - 1L)) {
    run <- timed(games[games$week <= week, ], games[games$week > week, ],
                 seasons[[name]]$seeds, 1L)
    left <- undetermined(run$out)
    answers <- answers + 3L * length(run$out$team)
    open <- open + length(left)
    if (length(left) > 0) cat(sprintf("  %s after week %d: %s\n", name, week,
                                      paste(sub("sim 1 ", "", left), collapse = ", ")))
    if (run$seconds > slowest$seconds) slowest <- list(seconds = run$seconds, name = name,
                                                       week = week)
  }
}
cat(sprintf("  %d of %d answers undetermined; slowest state %s after week %d: %.3f s\n",
            open, answers, slowest$name, slowest$week, slowest$seconds))

cat(sprintf("%d simulated seasons per schedule:\n", n_sims))
set.seed(2024)
for (name in c("season_a", "season_b")) {
  for (week in c(12L, 15L)) {
    sims <- simulate_schedule(seasons[[name]]$games, week, n_sims)
    run <- timed(sims$played, sims$open, seasons[[name]]$seeds, n_sims)
    left <- undetermined(run$out)
    cat(sprintf("  %s after week %d: %.3f ms/season, %d undetermined%s\n", name, week,
                1000 * run$seconds / n_sims, length(left),
                if (length(left) > 0) paste0(" (", paste(head(left, 6), collapse = ", "),
                                             if (length(left) > 6) ", ..." else "", ")")
                else ""))
  }
}
