#' Ratings from the results so far
#'
#' Rates every team week by week from the games played, with the update the
#' simulation makes after every game (see [elo_model()]): every game of a
#' week is rated from the ratings the week started with. Games without a
#' result are skipped, so a whole schedule with the results so far gives the
#' ratings as they stand, ready for [simulate_seasons()].
#'
#' @inheritParams standings
#' @param games A data frame of one season's games: `week`, `away` and
#'   `home`, and `result` (home margin) or `away_score` and `home_score`,
#'   `NA` for games not yet played; optionally `type` (0 regular season, 1 to
#'   3 playoff rounds, 4 the final) and the columns `home_adjust`,
#'   `home_field` and `amplify` of [simulate_week()]. Without them, playoff
#'   games are amplified and the final is played without home field, as in
#'   the simulation.
#' @param start The ratings before the first week: one number for every
#'   team, or a data frame with columns `team` and `elo`, one row per team.
#' @param model The rating model's settings, from [elo_model()].
#' @return A list of two data frames: `weekly`, one row per team and week
#'   with a played game (`week`, `team`, `elo`, the rating after that week),
#'   and `final`, the ratings after the last week (`team`, `elo`, one row per
#'   team of `league`, in its order).
#' @examples
#' games <- season_b[season_b$type == 0, c("week", "away", "home", "result")]
#' games$result[games$week > 12] <- NA
#' ratings <- elo_ratings(games, league)
#' head(ratings$final[order(-ratings$final$elo), ])
#' @export
elo_ratings <- function(games, league, start = 1500, model = elo_model()) {
  check_given("games", "league")
  layout <- league_layout(league)
  weights <- model_weights(model)
  check_frame(games, "games", c("week", "away", "home"))
  column <- season_column(games, "games")
  if (!is.null(column)) fail("games is one season's games; drop column '%s'", column$name)
  away <- team_ids(games$away, layout, "away", "games")
  home <- team_ids(games$home, layout, "home", "games")
  check_opponents(away, home, games$home, "games")
  week <- whole_column(games$week, "week", "games")
  type <- whole_column(column_or(games, "type", 0L), "type", "games", 0, 4)
  defaults <- list(home_field = type != 4L, amplify = type != 0L)
  for (name in names(defaults)) {
    if (!name %in% names(games)) games[[name]] <- defaults[[name]]
  }
  played <- list(away = away + 1L, home = home + 1L, result = game_results(games, "games"),
                 week = week)
  played <- c(played, week_columns(games, "games"))
  played <- lapply(played, `[`, which(!is.na(played$result)))
  elo <- start_ratings(start, layout)
  weeks <- sort(unique(played$week))
  weekly <- vector("list", length(weeks))
  for (k in seq_along(weeks)) {
    at <- which(played$week == weeks[[k]])
    rated <- elo_week_model_routine(
      sim = rep(1L, length(at)), away = played$away[at], home = played$home[at],
      home_adjust = played$home_adjust[at], home_field = played$home_field[at],
      amplify = played$amplify[at], result = played$result[at], team_sim = rep(1L, 32L),
      team = 1:32, elo = elo, model = weights)
    elo <- rated$elo
    weekly[[k]] <- elo
  }
  list(weekly = frame_of(list(week = rep(weeks, each = 32L),
                             team = rep(layout$team, length(weeks)),
                             elo = unlist(weekly, use.names = FALSE))),
       final = frame_of(list(team = layout$team, elo = elo)))
}

# Ratings before the first week, in the league's team order.
start_ratings <- function(start, layout) {
  if (is.data.frame(start)) {
    check_frame(start, "start", c("team", "elo"))
    team <- team_ids(start$team, layout, "team", "start")
    twice <- anyDuplicated(team)
    if (twice > 0) fail("team '%s' has two ratings in start", display(start$team[[twice]]))
    unrated <- setdiff(0:31, team)
    if (length(unrated) > 0) {
      fail("team '%s' has no rating in start", display(layout$team[[unrated[[1]] + 1L]]))
    }
    return(bounded_column(start$elo, "elo", "start", rating_bound)[order(team)])
  }
  if (!is.numeric(start) || length(start) != 1 || !is.finite(start) ||
      abs(start) > rating_bound) {
    fail("'start' must be one finite number or a data frame of ratings")
  }
  rep(as.double(start), 32L)
}
