#' The example league: 32 teams in 8 divisions and 2 conferences
#'
#' The league table of the example seasons: the teams' ids as the games name
#' them, with names, abbreviations, divisions and conferences made up for
#' the package (they belong to no real league). It is in the form every
#' function takes as `league`; results name divisions and conferences by
#' these names.
#'
#' @format A data frame with 32 rows, one per team, and 5 columns:
#' \describe{
#'   \item{`team`}{the team's id, 0 to 31, as in the games;}
#'   \item{`name`}{the team's name;}
#'   \item{`abbr`}{a three-letter abbreviation;}
#'   \item{`division`}{the division's name;}
#'   \item{`conference`}{the conference's name.}
#' }
#' @source The layout of a real league; every name is invented.
#' @seealso [season_a], [season_b], [more_seasons]; [standings()]
#' @examples
#' head(league)
#' table(league$division, league$conference)
#' # Abbreviations as the teams' ids: results then name the teams by them.
#' named <- transform(league, team = abbr)
#' games <- transform(season_b, away = league$abbr[match(away, league$team)],
#'                    home = league$abbr[match(home, league$team)])
#' head(standings(games, named))
#' @md
"league"

#' Two example seasons, every game
#'
#' Every game of two real seasons of a 32-team league, regular season and
#' playoffs, in the order played; the teams are the ids of [league].
#' `season_a` has 16 regular-season games per team and 6 playoff seeds per
#' conference, `season_b` 17 games per team and 7 seeds.
#'
#' @format Data frames of 267 (`season_a`) and 285 (`season_b`) rows, one
#'   per game, and 8 columns:
#' \describe{
#'   \item{`sim`}{the season, always 1;}
#'   \item{`week`}{the week of the game, playoff rounds after the last
#'     regular-season week;}
#'   \item{`type`}{0 for a regular-season game, 1 to 3 for the playoff
#'     rounds, 4 for the final;}
#'   \item{`away`, `home`}{the teams' ids;}
#'   \item{`away_score`, `home_score`}{the points each team scored;}
#'   \item{`result`}{the home team's margin, home points minus away points.}
#' }
#' @source Real seasons; the teams are known by ids only.
#' @seealso [league], [more_seasons]; [standings()], [simulate_seasons()],
#'   [clinching()]
#' @examples
#' table <- standings(season_a, league, seeds = 6)
#' table[table$conf_rank <= 6, c("team", "division", "wins", "conf_rank")]
#' @name season_a
#' @aliases season_b
#' @md
"season_a"

#' @rdname season_a
"season_b"

#' Eleven more example seasons, every game
#'
#' Every game of eleven more real seasons of the league of [league]. Seasons
#' 1 to 9 have 16 regular-season games per team, 10 and 11 have 17; in
#' season 10 one game was never played, so two teams have one
#' regular-season game fewer.
#'
#' @format A data frame with 2974 rows, one per game, and 9 columns:
#' \describe{
#'   \item{`season`}{the season, 1 to 11: an index, not a year;}
#'   \item{`seeds`}{the playoff seeds per conference that season, 6 or 7;}
#'   \item{`week`, `type`, `away`, `home`, `away_score`, `home_score`,
#'     `result`}{as in [season_a].}
#' }
#' @source Real seasons; the teams are known by ids only.
#' @seealso [season_a], [league]
#' @examples
#' # The champion of every season.
#' champions <- sapply(1:11, function(k) {
#'   games <- more_seasons[more_seasons$season == k, ]
#'   table <- standings(games, league, seeds = games$seeds[[1]])
#'   table$team[table$exit == 5]
#' })
#' league$name[match(champions, league$team)]
#' @md
"more_seasons"
