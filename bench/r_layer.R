# What the R layer adds to the routines: each exported function timed beside
# the bare routine call it makes, on the same input in the same round, with
# the ratio of the medians. Standings and draft order rank 10,000 seasons of
# the example schedule with random scores, a simulated week plays one week of
# 10,000 seasons (with ratings per season, and with one table for all), and
# the season keys come as 1..n, as years and as strings;
# the clinching analysis takes the example season with its last week open,
# and the wording of its witness scenarios is timed beside its routine too,
# as is the analysis with every word of its scenario table read.
#
#   Rscript bench/r_layer.R [n_sims] [rounds]
#
# Run from the repository root after sh tools/install; uses build/rlib when it
# exists (or the library named by GRIDSTAT_LIB).
args <- commandArgs(trailingOnly = TRUE)
n_sims <- if (length(args) >= 1) as.integer(args[[1]]) else 10000L
rounds <- if (length(args) >= 2) as.integer(args[[2]]) else 7L
lib <- Sys.getenv("GRIDSTAT_LIB", "build/rlib")
if (dir.exists(lib)) .libPaths(c(normalizePath(lib), .libPaths()))
library(gridstat)
routine <- function(name) getFromNamespace(paste0("_gridstat_", name, "_cpp"), "gridstat")

example <- function(name) read.csv(system.file("extdata", name, package = "gridstat"))
league <- example("league.csv")
schedule <- example("season_b.csv")
schedule <- schedule[schedule$type == 0, c("week", "away", "home")]
n <- nrow(schedule)
set.seed(20240901)
games <- data.frame(sim = rep(seq_len(n_sims), each = n), type = 0L,
                    away = rep(schedule$away, n_sims), home = rep(schedule$home, n_sims),
                    away_score = rpois(n * n_sims, 21), home_score = rpois(n * n_sims, 23))
layout <- list(team_division = match(league$division, unique(league$division)) - 1L,
               team_conference = match(league$conference, unique(league$conference)) - 1L)
season_list <- c(list(sim = games$sim, type = games$type, away = games$away, home = games$home,
                      result = as.double(games$home_score - games$away_score),
                      away_score = as.double(games$away_score),
                      home_score = as.double(games$home_score), has_scores = TRUE,
                      n_sims = n_sims), layout)
years <- transform(games, sim = NULL, season = sim + 1900L)
labels <- transform(games, sim = NULL, season = sprintf("run %05d", sim))
ranks <- standings(games, league)

week <- schedule[schedule$week == 1, c("away", "home")]
week <- data.frame(sim = rep(seq_len(n_sims), each = nrow(week)),
                   away = rep(week$away, n_sims), home = rep(week$home, n_sims))
ratings <- data.frame(sim = rep(seq_len(n_sims), each = 32), team = rep(0:31, n_sims),
                      elo = rnorm(32 * n_sims, 1500, 100))
# The same ratings for every season, repeated by simulate_week() to as many
# rows as the routine reads.
shared <- ratings[ratings$sim == 1, c("team", "elo")]
m <- nrow(week)
week_args <- list(week$sim, week$away, week$home, double(m), rep(TRUE, m), rep(FALSE, m),
                  rep(NA_integer_, m), ratings$sim, ratings$team, ratings$elo)

full <- example("season_b.csv")
last <- max(full$week[full$type == 0])
played <- full[full$type == 0 & full$week < last, ]
remaining <- full[full$type == 0 & full$week == last, c("week", "away", "home")]
clinching_list <- function(games, result) {
  c(list(sim = rep(1L, nrow(games)), type = integer(nrow(games)), away = games$away,
         home = games$home, result = result, away_score = double(), home_score = double(),
         has_scores = FALSE, n_sims = 1L), layout)
}
clinching_args <- list(clinching_list(played, as.double(played$result)),
                       clinching_list(remaining, double(nrow(remaining))), 7L,
                       c(TRUE, TRUE, TRUE), TRUE, FALSE, FALSE, 0L)
# The wording of the witness scenarios, which clinching() adds to the
# analysis: every scenario holds a result for each game of the open week.
answer <- do.call(.Call, c(list(routine("clinching_status")), clinching_args))
scenario_games <- rep(seq_len(nrow(remaining)), length(answer$scenario_sim))
lines_args <- list(answer$scenario_team, answer$scenario_goal, answer$scenario_proves - 1L,
                   answer$scenario_coin_toss == 1L,
                   nrow(remaining) * (0:length(answer$scenario_sim)),
                   remaining$away[scenario_games], remaining$home[scenario_games],
                   answer$scenario_result, rep(TRUE, length(scenario_games)),
                   paste("team", 0:31), FALSE)

calls <- list(
  "standings routine" = function() .Call(routine("standings"), season_list, rep(1L, n_sims),
                                         3L, 3L, 7L),
  "standings()" = function() standings(games, league),
  "standings(), years" = function() standings(years, league),
  "standings(), strings" = function() standings(labels, league),
  "draft routine" = function() .Call(routine("draft_ranks"), season_list, ranks$sim,
                                     ranks$team, ranks$div_rank, ranks$conf_rank,
                                     ranks$exit, 3L),
  "draft_order()" = function() draft_order(games, league, ranks),
  "elo week routine" = function() do.call(.Call, c(list(routine("elo_week")), week_args)),
  "simulate_week()" = function() simulate_week(week, ratings),
  "simulate_week(), one table" = function() simulate_week(week, shared),
  "clinching routine, 100 calls" = function() {
    for (i in 1:100) do.call(.Call, c(list(routine("clinching_status")), clinching_args))
  },
  "scenario lines, 100 calls" = function() {
    for (i in 1:100) do.call(.Call, c(list(routine("scenario_lines")), lines_args))
  },
  "clinching(), 100 calls" = function() for (i in 1:100) clinching(played, remaining, league),
  # The words of the scenario table are written when first read: here all
  # of them are.
  "clinching(), words read" = function() {
    for (i in 1:100) {
      race <- clinching(played, remaining, league)
      for (column in c("goal", "proves", "outcome", "description")) anyNA(race$scenarios[[column]])
    }
  }
)
# The routine each call is timed beside.
base <- c("standings()" = "standings routine", "standings(), years" = "standings routine",
          "standings(), strings" = "standings routine", "draft_order()" = "draft routine",
          "simulate_week()" = "elo week routine",
          "simulate_week(), one table" = "elo week routine",
          "scenario lines, 100 calls" = "clinching routine, 100 calls",
          "clinching(), 100 calls" = "clinching routine, 100 calls",
          "clinching(), words read" = "clinching routine, 100 calls")

times <- matrix(NA_real_, rounds, length(calls), dimnames = list(NULL, names(calls)))
for (round in 0:rounds) {
  for (name in names(calls)) {
    gc()
    elapsed <- system.time(calls[[name]]())[["elapsed"]]
    if (round > 0) times[round, name] <- elapsed
  }
}
medians <- apply(times, 2, median)
cat(sprintf("%d seasons of %d games; median of %d rounds\n", n_sims, n, rounds))
cat(sprintf("%-28s %9s %18s %16s\n", "call", "seconds", "ratio to routine", "rounds' ratios"))
for (name in names(calls)) {
  ratio <- spread <- ""
  if (name %in% names(base)) {
    ratio <- sprintf("%.2f", medians[[name]] / medians[[base[[name]]]])
    each <- times[, name] / times[, base[[name]]]
    spread <- sprintf("%.2f-%.2f", min(each), max(each))
  }
  cat(sprintf("%-28s %9.3f %18s %16s\n", name, medians[[name]], ratio, spread))
}
