#' What each team needs in the coming week
#'
#' For the coming week of one season, works out the exact conditions on its
#' games under which each team clinches a goal (the division title, a
#' playoff berth, the first seed) or is eliminated from it, whatever happens
#' in the games after the week, every tie-break and coin toss included. Each
#' answer is an OR of terms, each term an AND of conditions on single games
#' ("A win", "A loss or tie", "C-D game ends in a tie"). Every term is prime
#' (no condition can be dropped or widened) and no term is covered by the
#' others.
#'
#' Outcomes of the week after which only a coin toss (or a points-based
#' tie-break, which the analysis treats as one) decides, or which the
#' analysis cannot settle with later games still to play, are never counted
#' as clinched or eliminated: their terms have the kind `"coin_toss"` (no
#' games after the week) or `"undetermined"`.
#'
#' @inheritParams clinching
#' @param played A data frame of the games played so far, as for
#'   [clinching()], of one season.
#' @param week A data frame of the coming week's regular-season games:
#'   `away` and `home` (results, if any, are ignored).
#' @param later A data frame of the regular-season games after the week:
#'   `away` and `home`; `NULL` (the default) in the final week.
#' @param teams The teams to analyse, as named in `league`; `NULL` for all.
#' @param query_limit The clinching queries one team and goal may run before
#'   its answer is given up as unfinished. A race decided by strength of
#'   victory two weeks from the end can have an answer of thousands of terms;
#'   the largest among the seasons shipped with the package needs about
#'   60,000 queries.
#' @return A data frame of class `"gridstat_scenarios"`, one row per
#'   condition: `team`, `goal` (`"division"`, `"playoffs"` or
#'   `"first_seed"`), `kind` (`"clinch"`, `"eliminated"`, `"coin_toss"` or
#'   `"undetermined"`), `term` (the term's number within the team, goal and
#'   kind), `game` (`"away-home"`) and `condition` (the text of the
#'   condition). Its attribute `"work"` holds, per team and goal, the status
#'   before the week, the clinching queries and seconds its answer took and
#'   whether the answer is complete (an answer that reached the query limit
#'   has no rows); then the terms of the first cover found, which widens the
#'   outcomes the analysis settled one by one (`first_terms`), whether the
#'   answer's terms are proved the fewest, then with the fewest conditions,
#'   that any exact answer can have (`fewest`), and the seconds spent on the
#'   cover (`cover_seconds`). `print()` and `format()` write one line per team, goal and
#'   kind in the league's style.
#' @examples
#' league <- read.csv(system.file("extdata", "league.csv", package = "gridstat"))
#' games <- read.csv(system.file("extdata", "season_b.csv", package = "gridstat"))
#' regular <- games[games$type == 0, ]
#' needs <- clinching_scenarios(regular[regular$week <= 17, ],
#'                              regular[regular$week == 18, c("away", "home")], league,
#'                              seeds = 7, goals = "division")
#' needs
#' @export
clinching_scenarios <- function(played, week, league, later = NULL, seeds = 7,
                                goals = c("division", "playoffs", "first_seed"),
                                teams = NULL, query_limit = 150000) {
  check_given("played", "week", "league")
  query_limit <- whole_number(query_limit, "query_limit", 1, 1e8)
  goal_names <- c("division", "playoffs", "first_seed")
  wanted <- goal_flags(goals, goal_names)
  layout <- league_layout(league)
  if (is.null(later)) later <- data.frame(away = week$away[0], home = week$home[0])
  seasons <- season_index(list(played = played, week = week, later = later))
  if (n_seasons(seasons) != 1) {
    fail("the games name %d seasons; clinching_scenarios() works on one season",
         n_seasons(seasons))
  }
  games <- game_columns(played, layout, "played", seasons$ids$played)
  open <- lapply(c("week", "later"), function(what) {
    table <- list(week = week, later = later)[[what]]
    columns <- game_columns(table, layout, what, seasons$ids[[what]], need_result = FALSE)
    check_regular(columns$type, what)
    columns
  })
  answer <- scenarios_routine(played = season_list(games, layout, 1L),
                              week = season_list(open[[1]], layout, 1L),
                              later = season_list(open[[2]], layout, 1L),
                              seeds = season_seeds(seeds, 1L), goals = wanted,
                              teams = team_flags(teams, layout), query_limit = query_limit)
  scenario_rows(answer, week, layout, goal_names, final = nrow(later) == 0)
}

team_flags <- function(teams, layout) {
  if (is.null(teams)) return(rep(TRUE, 32))
  seq_len(32) %in% (team_ids(teams, layout, "teams", "teams") + 1L)
}

scenario_rows <- function(answer, week, layout, goal_names, final) {
  terms <- answer$terms
  kinds <- c("clinch", NA, "eliminated", if (final) "coin_toss" else "undetermined")
  away <- week$away[terms$game]
  home <- week$home[terms$game]
  rows <- data.frame(team = layout$team[terms$team + 1L], goal = goal_names[terms$goal + 1L],
                     kind = kinds[terms$kind], term = terms$term,
                     game = sprintf("%s-%s", away, home),
                     condition = condition_text(terms, week, layout))
  # The team's own game first, then the games of the teams closest to it.
  rows <- rows[order(terms$team, terms$goal, terms$kind, terms$term,
                     -attr(rows$condition, "closeness")), ]
  attr(rows$condition, "closeness") <- NULL
  rownames(rows) <- NULL
  work <- answer$trees
  work <- data.frame(team = layout$team[work$team + 1L], goal = goal_names[work$goal + 1L],
                     status = status_names[work$status], queries = work$queries,
                     seconds = work$seconds, complete = work$complete == 1L,
                     first_terms = work$first_terms, fewest = work$fewest == 1L,
                     cover_seconds = work$cover_seconds)
  structure(rows, work = work, queries = answer$queries,
            class = c("gridstat_scenarios", "data.frame"))
}

# A condition reads from the side of the team it is about when that team
# plays, otherwise from the side of the team closer to it (its division,
# then its conference), and between equals from the side that needs to lose.
condition_text <- function(terms, week, layout) {
  ids <- match(as.character(c(week$away, week$home)), as.character(layout$team)) - 1L
  n <- nrow(week)
  away <- ids[terms$game]
  home <- ids[n + terms$game]
  closeness <- function(side) {
    ifelse(side == terms$team, 4L,
           2L * (layout$team_division[side + 1L] == layout$team_division[terms$team + 1L]) +
             (layout$team_conference[side + 1L] == layout$team_conference[terms$team + 1L]))
  }
  set <- terms$results
  home_loses <- bitwAnd(set, 1L) > 0L & bitwAnd(set, 4L) == 0L
  from_home <- closeness(home) > closeness(away) |
    (closeness(home) == closeness(away) & home_loses)
  side <- ifelse(from_home, home, away)
  wins <- ifelse(from_home, bitwAnd(set, 4L) > 0, bitwAnd(set, 1L) > 0)
  loses <- ifelse(from_home, bitwAnd(set, 1L) > 0, bitwAnd(set, 4L) > 0)
  ties <- bitwAnd(set, 2L) > 0
  name <- as.character(layout$team[side + 1L])
  game <- paste0(layout$team[away + 1L], "-", layout$team[home + 1L], " game")
  text <- ifelse(ties & !wins & !loses, paste(game, "ends in a tie"),
                 ifelse(!ties, ifelse(wins & loses, paste(game, "not a tie"),
                                      paste(name, ifelse(wins, "win", "loss"))),
                        paste(name, ifelse(wins, "win or tie", "loss or tie"))))
  structure(text, closeness = pmax(closeness(away), closeness(home)))
}

#' @rdname clinching_scenarios
#' @param x A result of `clinching_scenarios()`.
#' @param ... Unused.
#' @export
format.gridstat_scenarios <- function(x, ...) {
  phrases <- c(clinch = "clinches %s with:", eliminated = "is eliminated from %s with:",
               coin_toss = "needs a coin toss for %s with:",
               undetermined = "is left undetermined for %s with:")
  goals <- c(division = "the division", playoffs = "a playoff berth",
             first_seed = "the first seed")
  work <- attr(x, "work")
  x <- as.data.frame(unclass(x)[c("team", "goal", "kind", "term", "condition")])
  key <- paste(x$team, x$goal, x$kind, sep = "\r")
  lines <- vapply(split(x, factor(key, unique(key))), function(rows) {
    terms <- vapply(split(rows$condition, rows$term), paste, "", collapse = " + ")
    paste(rows$team[[1]], sprintf(phrases[[rows$kind[[1]]]], goals[[rows$goal[[1]]]]),
          paste(terms, collapse = " OR "))
  }, "", USE.NAMES = FALSE)
  c(lines, unfinished_lines(work))
}

unfinished_lines <- function(work) {
  if (is.null(work)) return(character())
  left <- work[!work$complete, ]
  sprintf("%s %s: not worked out within the query limit", left$team, left$goal)
}

#' @rdname clinching_scenarios
#' @export
print.gridstat_scenarios <- function(x, ...) {
  lines <- format(x)
  if (length(lines) == 0) lines <- "No team clinches or is eliminated from a goal this week."
  writeLines(lines)
  invisible(x)
}

#' @rdname clinching_scenarios
#' @param object A result of `clinching_scenarios()`.
#' @export
summary.gridstat_scenarios <- function(object, ...) {
  work <- attr(object, "work")
  terms <- unique(as.data.frame(unclass(object)[c("team", "goal", "kind", "term")]))
  counts <- table(factor(paste(terms$team, terms$goal), paste(work$team, work$goal)),
                  factor(terms$kind, c("clinch", "eliminated", "coin_toss", "undetermined")))
  cbind(work[c("team", "goal", "status", "complete", "queries")],
        as.data.frame.matrix(counts, row.names = NULL), row.names = NULL)
}
