# Games as the engine reads them: engine team ids, integer seasons and types,
# double margins. With both score columns present the margin is derived from
# them and the scores become the points of the standings.
game_columns <- function(games, layout, what = "games", need_result = TRUE) {
  check_frame(games, what, c("away", "home"))
  away <- team_ids(games$away, layout, "away", what)
  home <- team_ids(games$home, layout, "home", what)
  itself <- which(away == home)
  if (length(itself) > 0) {
    fail("row %d of %s has team '%s' playing itself", itself[[1]], what,
         display(games$home[[itself[[1]]]]))
  }
  columns <- list(
    sim = whole_column(column_or(games, "sim", 1L), "sim", what, low = 1),
    type = whole_column(column_or(games, "type", 0L), "type", what, low = 0, high = 4),
    away = away, home = home, result = double(), away_score = double(),
    home_score = double(), has_scores = FALSE
  )
  if (need_result) columns <- c(columns[1:4], game_margins(games, what))
  columns
}

game_margins <- function(games, what) {
  scored <- all(c("away_score", "home_score") %in% names(games))
  if (!scored && !"result" %in% names(games)) {
    fail("%s needs column 'result' or both 'away_score' and 'home_score'", what)
  }
  if (!scored) {
    result <- numeric_column(games$result, "result", what)
    return(list(result = result, away_score = double(), home_score = double(),
                has_scores = FALSE))
  }
  away_score <- numeric_column(games$away_score, "away_score", what)
  home_score <- numeric_column(games$home_score, "home_score", what)
  list(result = home_score - away_score, away_score = away_score,
       home_score = home_score, has_scores = TRUE)
}

numeric_column <- function(values, column, what) {
  if (!is.numeric(values)) fail("column '%s' of %s must be numeric", column, what)
  bad <- which(!is.finite(values))
  if (length(bad) > 0) {
    fail("column '%s' of %s has no value in row %d; leave games not yet played out",
         column, what, bad[[1]])
  }
  as.double(values)
}

# The list the standings, draft and clinching routines read: games columns,
# the number of seasons and the league layout.
season_list <- function(columns, layout, n_sims = max(c(columns$sim, 1L))) {
  c(columns, list(n_sims = as.integer(n_sims), team_division = layout$team_division,
                  team_conference = layout$team_conference))
}
