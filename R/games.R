# Games as the engine reads them: engine team ids, season numbers 1..n (see
# season_index), integer types, double margins. With both score columns
# present the scores become the points of the standings and the margins
# follow from them: `result` may then be NULL, left to the engine (see
# margins_of), and the scores may be the user's own whole numbers.
game_columns <- function(games, layout, what, sim, need_result = TRUE) {
  check_frame(games, what, c("away", "home"))
  read <- read_games(games, layout, need_result)
  if (is.null(read)) {
    read <- list(away = team_ids(games$away, layout, "away", what),
                 home = team_ids(games$home, layout, "home", what))
    check_opponents(read$away, read$home, games$home, what)
    read$type <- whole_column(column_or(games, "type", 0L), "type", what, low = 0, high = 4)
  }
  columns <- list(sim = sim, type = if (is.null(read$type)) rep.int(0L, nrow(games)) else read$type,
                  away = read$away, home = read$home)
  if (!need_result) return(c(columns, margins_only(double(length(read$away)))))
  if (!is.null(read$away_score)) {
    return(c(columns, list(result = read$result, away_score = read$away_score,
                           home_score = read$home_score, has_scores = TRUE)))
  }
  if (!is.null(read$result)) return(c(columns, margins_only(read$result)))
  c(columns, game_margins(games, what))
}

# The teams, types and margins of a well-formed table read by the routine in
# one pass, or NULL: then every column is checked here, and a mistake named.
read_games <- function(games, layout, need_result) {
  scored <- all(c("away_score", "home_score") %in% names(games))
  if (need_result && !scored && !"result" %in% names(games)) return(NULL)
  game_columns_routine(games$away, games$home, .subset2(games, "type"), layout$team,
                       result = if (need_result && !scored) games$result,
                       away_score = if (need_result && scored) games$away_score,
                       home_score = if (need_result && scored) games$home_score)
}

game_margins <- function(games, what) {
  scored <- all(c("away_score", "home_score") %in% names(games))
  if (!scored && !"result" %in% names(games)) {
    fail("%s needs column 'result' or both 'away_score' and 'home_score'", what)
  }
  if (!scored) return(margins_only(numeric_column(games$result, "result", what)))
  away_score <- numeric_column(games$away_score, "away_score", what)
  home_score <- numeric_column(games$home_score, "home_score", what)
  list(result = home_score - away_score, away_score = away_score,
       home_score = home_score, has_scores = TRUE)
}

# The margins of game columns, whether given or left to the engine.
margins_of <- function(columns) {
  if (!is.null(columns$result)) return(columns$result)
  as.double(columns$home_score) - as.double(columns$away_score)
}

# Games known by their margins alone.
margins_only <- function(result) {
  list(result = as.double(result), away_score = double(), home_score = double(),
       has_scores = FALSE)
}

numeric_column <- function(values, column, what) {
  if (!is.numeric(values)) fail("column '%s' of %s must be numeric", column, what)
  # The smallest and the largest value are finite only when every value is.
  if (length(values) == 0 || all(is.finite(c(min(values), max(values))))) {
    return(as.double(values))
  }
  bad <- which(!is.finite(values))
  if (length(bad) > 0) {
    fail("column '%s' of %s has no value in row %d; leave games not yet played out",
         column, what, bad[[1]])
  }
  as.double(values)
}

# The list the standings, draft and clinching routines read: games columns,
# the number of seasons and the league layout.
season_list <- function(columns, layout, n_sims) {
  c(columns, list(n_sims = as.integer(n_sims), team_division = layout$team_division,
                  team_conference = layout$team_conference))
}

# The games of some seasons only, renumbered: `keep` gives every kept season
# its new number and NA for the seasons left out.
keep_seasons <- function(columns, keep) {
  new <- keep[columns$sim]
  rows <- !is.na(new)
  games <- c("type", "away", "home", if (!is.null(columns$result)) "result",
             if (columns$has_scores) c("away_score", "home_score"))
  columns[games] <- lapply(columns[games], `[`, rows)
  columns$sim <- new[rows]
  columns
}
