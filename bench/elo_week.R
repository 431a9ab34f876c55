# One simulated week of 10,000 seasons of 16 games each (160,000 games, none
# played yet) against 320,000 rating rows, on both team lookups: compact
# season numbers take the direct table, widely spaced ones the hash map.
# Every game needs one normal draw, so rnorm() of the same size is the floor.
#
# Run from the repository root after `sh tools/install`:
#   Rscript bench/elo_week.R
.libPaths(c(normalizePath("build/rlib"), .libPaths()))
elo_week <- getFromNamespace("_gridstat_elo_week_cpp", "gridstat")

n_seasons <- 10000L
games_per_season <- 16L
n_games <- n_seasons * games_per_season
reps <- 50L

set.seed(1)
pairings <- replicate(n_seasons, sample.int(32L) - 1L)
week <- list(
  season = rep(seq_len(n_seasons), each = games_per_season),
  away = as.vector(pairings[1:16, ]),
  home = as.vector(pairings[17:32, ]),
  home_adjust = rep(0, n_games),
  home_field = rep(TRUE, n_games),
  amplify = rep(FALSE, n_games),
  result = rep(NA_integer_, n_games),
  team_season = rep(seq_len(n_seasons), each = 32L),
  team = rep(0:31, n_seasons),
  elo = rnorm(n_seasons * 32L, 1500, 100)
)

run_week <- function(args) {
  with(args, .Call(elo_week, season, away, home, home_adjust, home_field, amplify, result,
                   team_season, team, elo))
}

elapsed <- function(f) {
  start <- Sys.time()
  f()
  as.numeric(Sys.time() - start, units = "secs")
}

# The machine may be shared, so each call of the routine is timed right after
# an rnorm() of the same size, and the ratio is the median over the pairs;
# the ratio of the fastest calls of each is printed too.
time_against_rnorm <- function(f) {
  f()
  pairs <- vapply(seq_len(reps), function(i) c(elapsed(function() rnorm(n_games)), elapsed(f)),
                  numeric(2))
  list(rnorm = pairs[1, ], routine = pairs[2, ], ratio = median(pairs[2, ] / pairs[1, ]))
}

# Seasons 1000 apart: the table would need 1000 times the cells of the rows.
sparse <- week
sparse$season <- (week$season - 1L) * 1000L + 1L
sparse$team_season <- (week$team_season - 1L) * 1000L + 1L
set.seed(2)
on_table <- run_week(week)
set.seed(2)
stopifnot(identical(run_week(sparse), on_table))

set.seed(3)
cat(sprintf("%d games, %d rating rows, %d calls per path (median, min in brackets)\n", n_games,
            length(week$elo), reps))
cat(sprintf("%-20s %18s %18s %16s %16s %8s %12s\n", "", "routine ms", "rnorm ms", "games/s",
            "rnorm draws/s", "x rnorm", "x rnorm, min"))
for (path in c("table", "hash map")) {
  args <- if (path == "table") week else sparse
  t <- time_against_rnorm(function() run_week(args))
  cat(sprintf("%-20s %9.2f [%6.2f] %9.2f [%6.2f] %16.0f %16.0f %8.2f %12.2f\n",
              paste("elo week,", path), 1000 * median(t$routine), 1000 * min(t$routine),
              1000 * median(t$rnorm), 1000 * min(t$rnorm), n_games / median(t$routine),
              n_games / median(t$rnorm), t$ratio, min(t$routine) / min(t$rnorm)))
}
