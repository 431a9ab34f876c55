#' Simulate one week of games from team ratings
#'
#' Plays the games of `games` that have no result yet from Elo-type team
#' ratings: the home team's expected score is logistic in the rating
#' difference, a drawn margin is normal around the expected margin, and both
#' teams' ratings move by a margin-weighted update, for played and simulated
#' games alike. Ratings of one call do not change between its games, so a
#' season is simulated one week per call, feeding each week the ratings the
#' previous week returned. Reproducible with [set.seed()]. The model's
#' settings are those of [elo_model()].
#'
#' @param games A data frame of games with columns `away` and `home`, and
#'   optionally the season in a column `sim` or `season` (any numbers, years,
#'   strings or factors; one season without it), `result` (home margin; `NA`
#'   or absent for games to simulate), `home_adjust` (points in the home
#'   team's favour, 0 by default, at most 1000 either way), `home_field`
#'   (whether the home team gets the home-field bonus, `TRUE` by default) and
#'   `amplify` (whether the rating difference is scaled up, as in playoff
#'   games; `FALSE` by default).
#' @param ratings A data frame with columns `team` and `elo` (finite ratings
#'   from -100000 to 100000), one row per team, and optionally the season in
#'   a column named as in `games`, for ratings that differ by season: then
#'   every season of a rating row must have games, and every team of a game
#'   needs a rating in the game's season. Without the season column the same
#'   ratings start every season of `games`.
#' @return A list of two data frames: `games`, the input with every
#'   simulated `result` filled in and the ratings that went into each game
#'   (`away_elo`, `home_elo`); and `ratings`, the ratings after the week
#'   (with the season column of `games`, when it has one, for ratings given
#'   without it: one block of rows per season, in season order).
#' @param model The rating model's settings, from [elo_model()].
#' @examples
#' games <- read.csv(system.file("extdata", "season_b.csv", package = "gridstat"))
#' week1 <- games[games$week == 1, c("away", "home")]
#' ratings <- data.frame(team = 0:31, elo = 1500 + 10 * (0:31))
#' set.seed(1)
#' week <- simulate_week(week1, ratings)
#' head(week$games)
#' head(week$ratings)
#' @export
simulate_week <- function(games, ratings, model = elo_model()) {
  check_given("games", "ratings")
  weights <- model_weights(model)
  check_frame(games, "games", c("away", "home"))
  check_frame(ratings, "ratings", c("team", "elo"))
  seasons <- season_index(list(games = games))
  check_complete(ratings$team, "team", "ratings")
  teams <- unique(ratings$team)
  away <- rating_ids(games$away, teams, "away")
  home <- rating_ids(games$home, teams, "home")
  check_opponents(away, home, games$home, "games")
  sim <- seasons$ids$games
  rows <- rating_rows(ratings, teams, seasons)
  if (rows$by_season) check_rated(sim, list(away = away, home = home), rows, teams, seasons)
  columns <- week_columns(games, "games")
  week <- elo_week_model_routine(sim = sim, away = away, home = home,
                                 home_adjust = columns$home_adjust,
                                 home_field = columns$home_field, amplify = columns$amplify,
                                 result = whole_column(column_or(games, "result", NA_integer_),
                                                       "result", "games", missing_ok = TRUE),
                                 team_sim = rows$sim, team = rows$team, elo = rows$elo,
                                 model = weights)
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
rating_rows <- function(ratings, teams, seasons) {
  elo <- rating_column(ratings)
  team <- match(as.character(ratings$team), as.character(teams))
  column <- season_column(ratings, "ratings")
  n <- n_seasons(seasons)
  if (!is.null(column)) {
    sim <- season_ids(column, seasons, "ratings", nrow(ratings))
    frame <- ratings
  } else {
    sim <- rep(seq_len(n), each = nrow(ratings))
    frame <- ratings[rep(seq_len(nrow(ratings)), n), , drop = FALSE]
    if (!is.null(seasons$what)) frame <- cbind(frame_of(season_values(seasons, sim)), frame)
    rownames(frame) <- NULL
    team <- rep(team, n)
    elo <- rep(elo, n)
  }
  slot <- (sim - 1) * length(teams) + team
  twice <- anyDuplicated(slot)
  if (twice > 0) {
    fail("team '%s' has two ratings in season '%s'", display(teams[[team[[twice]]]]),
         display(seasons$keys[[sim[[twice]]]]))
  }
  list(sim = sim, team = team, elo = elo, frame = frame, slot = slot,
       by_season = !is.null(column))
}

# Ratings given per season must rate both teams of every game in its season.
check_rated <- function(sim, sides, rows, teams, seasons) {
  for (side in names(sides)) {
    unrated <- which(is.na(match((sim - 1) * length(teams) + sides[[side]], rows$slot)))
    if (length(unrated) > 0) {
      at <- unrated[[1]]
      fail("team '%s' in column '%s' of games has no rating in season '%s' (row %d)",
           display(teams[[sides[[side]][[at]]]]), side, display(seasons$keys[[sim[[at]]]]), at)
    }
  }
}
