# Times clinching_scenarios() on every fixture season, one state per line:
# the coming week the last ("final week") and, with `Rscript
# bench/clinching_scenarios.R two`, the week before it as well. Per state:
# seconds, clinching queries, unfinished team-goal answers and the slowest
# team and goal; then the terms of the answers against those of the first
# cover (the settled outcomes widened one by one) in the same run, their
# conditions, the answers proved to have the fewest terms and conditions
# and the seconds of the cover.
# Run from the package root after `sh tools/install` (or with the library
# GRIDSTAT_BENCH_LIB names, to time two builds side by side).
lib <- Sys.getenv("GRIDSTAT_BENCH_LIB", file.path("build", "rlib"))
if (dir.exists(lib)) .libPaths(c(normalizePath(lib), .libPaths()))
library(gridstat)

extdata <- function(file) utils::read.csv(system.file("extdata", file, package = "gridstat"))
league <- extdata("league.csv")
more <- extdata("more_seasons.csv")
seasons <- c(list(season_a = list(games = extdata("season_a.csv"), seeds = 6),
                  season_b = list(games = extdata("season_b.csv"), seeds = 7)),
             lapply(split(more, more$season), function(games) {
               list(games = games[setdiff(names(games), c("season", "seeds"))],
                    seeds = games$seeds[[1]])
             }))
names(seasons)[-(1:2)] <- paste0("more_", names(seasons)[-(1:2)])

state <- function(name, weeks_back) {
  season <- seasons[[name]]
  regular <- season$games[season$games$type == 0, ]
  week <- max(regular$week) - weeks_back
  time <- system.time(needs <- clinching_scenarios(
    regular[regular$week < week, ], regular[regular$week == week, c("away", "home")], league,
    later = regular[regular$week > week, c("away", "home")], seeds = season$seeds))[["elapsed"]]
  work <- attr(needs, "work")
  slowest <- work[which.max(work$seconds), ]
  terms <- nrow(unique(needs[c("team", "goal", "kind", "term")]))
  answered <- work$complete & work$first_terms > 0
  cat(sprintf(paste0("%-10s %-11s %8.2f s %7d queries %2d unfinished  slowest %s %s (%.2f s)",
                    " %5d terms (first cover %5d) %6d conditions, fewest %3d of %3d,",
                    " cover %.2f s\n"),
              name, if (weeks_back == 0) "final week" else "week before", time,
              attr(needs, "queries"), sum(!work$complete), slowest$team, slowest$goal,
              slowest$seconds, terms, sum(work$first_terms), nrow(needs),
              sum(work$fewest[answered]), sum(answered), sum(work$cover_seconds)))
  c(time, sum(!work$complete), terms, sum(work$first_terms), sum(work$cover_seconds))
}

for (weeks_back in if ("two" %in% commandArgs(TRUE)) 0:1 else 0) {
  runs <- vapply(names(seasons), state, numeric(5), weeks_back = weeks_back)
  cat(sprintf(paste0("median %.2f s, slowest %.2f s over %d states, %d unfinished answers;",
                    " %d terms (first cover %d), cover %.2f s in all\n"),
              median(runs[1, ]), max(runs[1, ]), ncol(runs), sum(runs[2, ]), sum(runs[3, ]),
              sum(runs[4, ]), sum(runs[5, ])))
}
