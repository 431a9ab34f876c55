# Results of every kind from the second example season, for the tests of
# printing, odds, plots and tibbles. `as_frame` turns each input table into
# another kind of data frame (a tibble, say).

odds_run <- function(n_sims = 40, as_frame = identity, ...) {
  schedule <- example_season()
  schedule <- schedule[schedule$type == 0, c("week", "away", "home", "result")]
  schedule$result[schedule$week > 12] <- NA
  ratings <- data.frame(team = 0:31, elo = 1400 + 6 * (0:31))
  set.seed(5)
  simulate_seasons(as_frame(schedule), example_league(), ratings, n_sims = n_sims, ...)
}

race_after_week <- function(week = 15, as_frame = identity) {
  regular <- example_season()
  regular <- regular[regular$type == 0, ]
  gridstat::clinching(as_frame(regular[regular$week <= week, ]),
                      as_frame(regular[regular$week > week, c("away", "home")]),
                      example_league())
}

# The lines an object prints.
printed <- function(x, ...) utils::capture.output(print(x, ...))
