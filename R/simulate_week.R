#' Simulate one week of games from team ratings
#'
#' Plays the games of `games` that have no result yet from Elo-type team
#' ratings, and moves both teams' ratings by every game with a result, given
#' or drawn. Ratings of one call do not change between its games, so a
#' season is simulated one week per call, feeding each week the ratings the
#' previous week returned ([simulate_seasons()] does that for whole
#' seasons). The model's settings are those of [elo_model()], the defaults
#' described below. Reproducible with [set.seed()]: every simulated game takes one
#' normal draw from R's generator, in the order of the rows.
#'
#' @section The rating model:
#' Ratings are in rating points; margins in points. For each game:
#'
#' 1. The home team's rating advantage, in rating points, is
#'    `d = home_elo - away_elo + home_adjust * 25 / 7`, plus 45 when
#'    `home_field` is set (the home-field bonus), the whole times 1.2 when
#'    `amplify` is set.
#' 2. The home team's expected score is `p = 1 / (1 + 10^(-d / 400))`.
#' 3. A game without a result gets the margin `x = 13 * z + d / 25` for a
#'    standard normal draw `z`, rounded away from zero (so only an exact 0 is
#'    a tie): the margin is normal around an expected margin of `d / 25`
#'    points, with a standard deviation of 13 points.
#' 4. With margin `r` (home points minus away points), the home team's
#'    rating moves by `(w - p) * 20 * 2.2 * log(max(abs(r), 1) + 1) / D` and
#'    the away team's by the opposite amount, where `w` is 1 for a home win,
#'    0.5 for a tie and 0 for a loss, and the divisor `D` is
#'    `0.001 * d + 2.2` for a home win, `2.2 - 0.001 * d` for an away win and
#'    1 for a tie: the change is damped when the favourite wins and boosted
#'    for an upset.
#'
#' The constants: 25 rating points are one point of expected margin; the
#' home-field bonus is 45 rating points (1.8 points of margin); `amplify`
#' scales the advantage by 1.2; the logistic scale is 400; the margin's
#' standard deviation is 13 points; the update factor is 20. So
#' `home_adjust` is not in points: 7 units are 25 rating points, which move
#' the expected margin by 1 point (1.2 points in an amplified game), and
#' `home_adjust = 7 * k` is worth `k` points of margin. A team playing twice
#' in one call keeps the change of its last game, home games after away
#' games.
#'
#' @param games A data frame of games, one row per game: `away` and `home`,
#'   teams of `ratings`; optionally a season key, `sim` or `season` (any
#'   numbers, years, strings, factors or dates; one season without it);
#'   `result` (home points minus away points, a whole number; `NA` or
#'   absent for games to simulate); `home_adjust` (an advantage given to the
#'   home team, in units of 1/7 of a point of expected margin, that is 25/7
#'   rating points each: 7 is one point; negative favours the away team; 0
#'   by default, at most 1000 either way); `home_field` (whether the home
#'   team gets the home-field bonus of 45 rating points; `TRUE` by default)
#'   and `amplify` (whether the rating advantage is scaled by 1.2, as in
#'   playoff games; `FALSE` by default).
#' @param ratings A data frame with columns `team` and `elo` (ratings in
#'   rating points, finite, from -100000 to 100000), one row per team, and
#'   optionally a season key named as in `games`, for ratings that differ by
#'   season: then every season of a rating row must have games, and every
#'   team of a game needs a rating in the game's season. Without the season
#'   key the same ratings start every season of `games`.
#' @return A list of two data frames (tibbles when `games` is one): `games`,
#'   the input with every simulated `result` filled in and the ratings that
#'   went into each game (`away_elo`, `home_elo`, in rating points); and
#'   `ratings`, the ratings after the week (with the season key of `games`,
#'   when it has one, for ratings given without it: one block of rows per
#'   season, in season order).
#' @param model The rating model's settings, from [elo_model()].
#' @family simulation functions
#' @examples
#' week1 <- season_b[season_b$week == 1, c("away", "home")]
#' ratings <- data.frame(team = league$team, elo = 1500 + 10 * league$team)
#' set.seed(1)
#' week <- simulate_week(week1, ratings)
#' head(week$games)
#' head(week$ratings)
#' # Seven units of home_adjust are one point of expected margin.
#' even <- data.frame(away = rep(0, 4000), home = 1, home_field = FALSE)
#' set.seed(2)
#' plain <- simulate_week(even, ratings[1:2, ])$games$result
#' set.seed(2)
#' helped <- simulate_week(transform(even, home_adjust = 7), ratings[1:2, ])$games$result
#' mean(helped - plain)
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
  week <- elo_week_model_routine(sim = sim, away = away - 1L, home = home - 1L,
                                 home_adjust = columns$home_adjust,
                                 home_field = columns$home_field, amplify = columns$amplify,
                                 result = whole_column(column_or(games, "result", NA_integer_),
                                                       "result", "games", missing_ok = TRUE),
                                 team_sim = rows$sim, team = rows$team - 1L, elo = rows$elo,
                                 model = weights)
  games$result <- week$result
  games$away_elo <- week$away_elo
  games$home_elo <- week$home_elo
  rows$frame$elo <- week$elo
  like_games(list(games = games, ratings = rows$frame), games)
}

# The places of the teams in the rating table's teams.
rating_ids <- function(values, teams, column) {
  check_complete(values, column, "games")
  ids <- match_text(values, teams)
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
  team <- match_text(ratings$team, teams)
  column <- season_column(ratings, "ratings")
  n <- n_seasons(seasons)
  if (!is.null(column)) {
    sim <- season_ids(column, seasons, "ratings", nrow(ratings))
    frame <- ratings
  } else {
    sim <- rep(seq_len(n), each = nrow(ratings))
    frame <- repeated_rows(ratings, rep(seq_len(nrow(ratings)), n),
                           if (!is.null(seasons$what)) season_values(seasons, sim))
    team <- rep(team, n)
    elo <- rep(elo, n)
  }
  slot <- rating_slot(sim, team, length(teams), n)
  twice <- first_repeat(slot, as.double(n) * length(teams))
  if (twice > 0) {
    fail("team '%s' has two ratings in season '%s'", display(teams[[team[[twice]]]]),
         display(seasons$keys[[sim[[twice]]]]))
  }
  list(sim = sim, team = team, elo = elo, frame = frame, slot = slot,
       by_season = !is.null(column))
}

# Rows `rows` of a table, after the columns `first`, with row names counted
# anew. A plain data frame of plain columns is put together column by column:
# selecting its rows would first make up a name for every repeated row.
repeated_rows <- function(frame, rows, first) {
  if (identical(class(frame), "data.frame") && length(attributes(frame)) == 3L &&
      all(vapply(frame, function(column) is.null(dim(column)), NA))) {
    return(frame_of(c(first, lapply(frame, `[`, rows))))
  }
  frame <- frame[rows, , drop = FALSE]
  if (!is.null(first)) frame <- cbind(frame_of(first), frame)
  rownames(frame) <- NULL
  frame
}

# Ratings given per season must rate both teams of every game in its season:
# a slot of a season and a team is rated when a rating row holds it.
check_rated <- function(sim, sides, rows, teams, seasons) {
  n <- n_seasons(seasons)
  slots <- as.double(n) * length(teams)
  rated <- if (slots_fit(slots, length(sim) + length(rows$slot))) {
    table <- logical(slots)
    table[rows$slot] <- TRUE
    function(slot) table[slot]
  } else {
    function(slot) !is.na(match(slot, rows$slot))
  }
  for (side in names(sides)) {
    unrated <- which(!rated(rating_slot(sim, sides[[side]], length(teams), n)))
    if (length(unrated) > 0) {
      at <- unrated[[1]]
      fail("team '%s' in column '%s' of games has no rating in season '%s' (row %d)",
           display(teams[[sides[[side]][[at]]]]), side, display(seasons$keys[[sim[[at]]]]), at)
    }
  }
}

# Positions of values among teams by their text, as ratings name teams:
# integers, strings and whole numbers of at most 15 digits have one text per
# value, and are matched as they are without writing every value out.
match_text <- function(values, teams) {
  if (same_texts(values) && same_texts(teams) && typeof(values) == typeof(teams)) {
    return(match(values, teams))
  }
  match(as.character(values), as.character(teams))
}

same_texts <- function(x) {
  if (is.object(x)) return(FALSE)
  if (is.integer(x) || is.character(x)) return(TRUE)
  is.double(x) && (length(x) == 0 || all(x == trunc(x) & abs(x) < 1e15, na.rm = TRUE))
}

# The place of a season's team among all seasons' teams: in integers while
# they reach so far, which halves the memory of a long table.
rating_slot <- function(sim, team, n_teams, n_seasons) {
  if (as.double(n_teams) * n_seasons <= .Machine$integer.max) {
    return((sim - 1L) * n_teams + team)
  }
  (sim - 1) * n_teams + team
}

# A table indexed by slot pays while the slots are not many more than the
# rows that read it; seasons whose teams all go by names of their own reach
# too far, and are hashed instead.
slots_fit <- function(slots, rows) slots <= min(.Machine$integer.max, 4 * rows)

# The first value that repeats an earlier one, as anyDuplicated() gives it,
# for slots from 1 to `slots`: counted first while they fit, as a repeat is
# rare.
first_repeat <- function(slot, slots) {
  if (length(slot) > 0 && slots_fit(slots, length(slot)) && max(tabulate(slot, slots)) <= 1L) {
    return(0L)
  }
  anyDuplicated(slot)
}
