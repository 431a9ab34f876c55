#' Simulate one week of games from team ratings
#'
#' Plays the games of `games` that have no result yet from Elo-type team
#' ratings: the home team's expected score is logistic in the rating
#' difference, a drawn margin is normal around the expected margin, and both
#' teams' ratings move by a margin-weighted update, for played and simulated
#' games alike. Ratings of one call do not change between its games, so a
#' season is simulated one week per call, feeding each week the ratings the
#' previous week returned. Reproducible with [set.seed()].
#'
#' @param games A data frame of games with columns `away` and `home`, and
#'   optionally `sim` (the season, 1 by default), `result` (home margin; `NA`
#'   or absent for games to simulate), `home_adjust` (points in the home
#'   team's favour, 0 by default), `home_field` (whether the home team gets
#'   the home-field bonus, `TRUE` by default) and `amplify` (whether the
#'   rating difference is scaled up, as in playoff games; `FALSE` by default).
#' @param ratings A data frame with columns `team` and `elo`, one row per team,
#'   and optionally `sim` for ratings that differ by season; without `sim` the
#'   same ratings start every season of `games`.
#' @return A list of two data frames: `games`, the input with every
#'   simulated `result` filled in and the ratings that went into each game
#'   (`away_elo`, `home_elo`); and `ratings`, the ratings after the week (with
#'   a `sim` column when `games` has one).
#' @examples
#' games <- read.csv(system.file("extdata", "season_b.csv", package = "gridstat"))
#' week1 <- games[games$week == 1, c("away", "home")]
#' ratings <- data.frame(team = 0:31, elo = 1500 + 10 * (0:31))
#' set.seed(1)
#' week <- simulate_week(week1, ratings)
#' head(week$games)
#' head(week$ratings)
#' @export
simulate_week <- function(games, ratings) {
  check_frame(games, "games", c("away", "home"))
  check_frame(ratings, "ratings", c("team", "elo"))
  teams <- unique(ratings$team)
  away <- rating_ids(games$away, teams, "away")
  home <- rating_ids(games$home, teams, "home")
  sim <- whole_column(column_or(games, "sim", 1L), "sim", "games")
  rows <- rating_rows(ratings, teams, unique(sim), "sim" %in% names(games))
  week <- .Call(`_gridstat_elo_week_cpp`, sim, away, home,
                adjust_column(games),
                logical_column(games, "home_field", TRUE),
                logical_column(games, "amplify", FALSE),
                whole_column(column_or(games, "result", NA_integer_), "result", "games",
                             missing_ok = TRUE),
                rows$sim, rows$team, rows$elo)
  games$result <- week$result
  games$away_elo <- week$away_elo
  games$home_elo <- week$home_elo
  rows$frame$elo <- week$elo
  like_games(list(games = games, ratings = rows$frame), games)
}

# 1-based ids of the rating table's teams, as the rating routine counts them.
rating_ids <- function(values, teams, column) {
  check_complete(values, column, "games")
  ids <- match(as.character(values), as.character(teams))
  unknown <- which(is.na(ids))
  if (length(unknown) > 0) {
    fail("team '%s' in column '%s' of games has no rating", display(values[[unknown[[1]]]]),
         column)
  }
  ids
}

# Rating rows per season: given per season, or the same rows repeated for
# every season of the games.
rating_rows <- function(ratings, teams, seasons, by_season) {
  elo <- ratings$elo
  if (!is.numeric(elo)) fail("column 'elo' of ratings must be numeric")
  check_complete(elo, "elo", "ratings")
  team <- match(as.character(ratings$team), as.character(teams))
  if ("sim" %in% names(ratings)) {
    sim <- whole_column(ratings$sim, "sim", "ratings")
    frame <- ratings
  } else {
    sim <- rep(seasons, each = nrow(ratings))
    frame <- ratings[rep(seq_len(nrow(ratings)), length(seasons)), , drop = FALSE]
    if (by_season) frame <- cbind(sim = sim, frame)
    rownames(frame) <- NULL
    team <- rep(team, length(seasons))
    elo <- rep(elo, length(seasons))
  }
  twice <- which(duplicated(cbind(sim, team)))
  if (length(twice) > 0) {
    fail("team '%s' has two ratings in season %d", display(teams[[team[[twice[[1]]]]]]),
         sim[[twice[[1]]]])
  }
  list(sim = sim, team = team, elo = as.double(elo), frame = frame)
}

logical_column <- function(frame, column, default) {
  values <- column_or(frame, column, default)
  if (!is.logical(values)) fail("column '%s' of games must be TRUE or FALSE", column)
  check_complete(values, column, "games")
  values
}

adjust_column <- function(games) {
  values <- column_or(games, "home_adjust", 0)
  if (!is.numeric(values)) fail("column 'home_adjust' of games must be numeric")
  check_complete(values, "home_adjust", "games")
  as.double(values)
}
