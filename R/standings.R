#' Standings of one or many seasons
#'
#' Ranks every season of `games`: records, percentages, points, strength of
#' victory and of schedule, division ranks, playoff seeds, playoff exits and
#' draft order, with every tie broken by the league's tie-breaking
#' procedures.
#'
#' Only regular-season games (type 0) count toward records, points and
#' ranks; playoff games give the exits, and through them the draft order. A
#' season is ranked only when every team has played a regular-season game.
#'
#' @param games A data frame of games, one row per game: `away` and `home`,
#'   teams of `league`; the result, as `result` (home points minus away
#'   points) or as both `away_score` and `home_score` (points), every game
#'   with a result; optionally `type`, 0 for a regular-season game (the
#'   default), 1 to 3 for the playoff rounds and 4 for the final; and
#'   optionally a season key, `sim` or `season` (not both), holding any
#'   numbers, years, strings, factors or dates (one season without it).
#'   Seasons are taken in sorted order: numbers by value, strings byte by
#'   byte, factors in the order of their levels.
#' @param league A data frame with one row per team and columns `team`,
#'   `division` and `conference`, holding any identifiers and labels: 32
#'   teams in 8 divisions of 4 and 2 conferences of 16, every division within
#'   one conference (see [league]).
#' @param ranking How far to rank: `"draft"` (divisions, conferences over all
#'   16 places, and the draft order), `"conference"` (divisions and the first
#'   `seeds` places of each conference), `"division"` or `"none"` (records
#'   only).
#' @param depth Tie-breaking depth: 0 settles every tie by a coin toss, 1
#'   uses the record steps, 2 adds strength of victory and of schedule, 3
#'   every step (the points steps too).
#' @param seeds Playoff seeds per conference: the conference places ranked
#'   when `ranking` is `"conference"`, 0 to 16.
#' @param complete `TRUE` when the regular season is over (one value for all
#'   seasons or one per season, in season order). In seasons still in
#'   progress, equal percentages are separated by wins minus losses.
#' @return A data frame of class `gridstat_standings` (a tibble too when
#'   `games` is one; see [print.gridstat_standings()]) with one row per team
#'   and season, ordered by season, division and division rank:
#'
#'   * the season key (`sim`, or `season` when the games name it so, with the
#'     games' values); `team`, `division` and `conference` as in `league`;
#'   * the record, in games: `games` played, `wins` (ties counted as half a
#'     win, so 10.5 for 10 wins and a tie), `true_wins` (ties not counted),
#'     `losses` and `ties`;
#'   * points: `pf` and `pa`, the points scored and allowed. Without scores
#'     every game counts 3 points for each side and 3 less the side's margin
#'     against, so `pf` is 3 per game and `pf - pa` the net margin;
#'   * shares from 0 to 1, ties as half a win: `win_pct` (wins per game),
#'     `div_pct` and `conf_pct` (the same in division and conference games),
#'     `sov`, strength of victory (the combined `win_pct` of the teams it
#'     beat, each counted once per win) and `sos`, strength of schedule (the
#'     combined `win_pct` of its opponents, once per game); 0 without such
#'     games;
#'   * ranks: `div_rank` (1 to 4), `conf_rank` (1 to 16, or up to `seeds`
#'     with `ranking = "conference"`; the first `seeds` are the playoff
#'     seeds), `exit` (the playoff exit: 0 without a playoff game, else the
#'     last round played, 1 to 4, and 5 for the champion) and `draft_rank`
#'     (1 to 32, the first pick first). Ranks not computed are `NA`.
#'   * how each tie was broken: for each rank a label column (`div_label`,
#'     `conf_label`, `draft_label`) holding a code, 10 times the tie-breaking
#'     step plus the number of teams it examined (130 a coin toss, 140 and
#'     150 places settled by division or conference rank), and a `_tiebreak`
#'     column with the code in words, such as "head-to-head, 3 teams" or
#'     "coin toss"; both are `NA` where no tie had to be broken.
#'
#'   Seasons in which some team has not played a regular-season game are not
#'   ranked; such a team still has its row, with a record of zeros, no ranks
#'   and `exit` 0.
#' @family standings functions
#' @seealso [clinching()] for what the remaining games can still change.
#' @examples
#' table <- standings(season_b, league)
#' table
#' head(table[, c("team", "division", "wins", "div_rank", "conf_rank", "draft_rank")])
#' # The seeds of a season in progress, from the games of its first 10 weeks.
#' early <- standings(season_b[season_b$week <= 10, ], league, ranking = "conference",
#'                    complete = FALSE)
#' early[!is.na(early$conf_rank), c("team", "conference", "wins", "conf_rank")]
#' @export
standings <- function(games, league, ranking = c("draft", "conference", "division", "none"),
                      depth = 3, seeds = 7, complete = TRUE) {
  check_given("games", "league")
  levels <- c("draft", "conference", "division", "none")
  level <- 4L - match(choice(ranking, levels, "ranking"), levels)
  depth <- whole_number(depth, "depth", 0, 3)
  seeds <- whole_number(seeds, "seeds", 0, 16)
  layout <- league_layout(league)
  seasons <- season_index(list(games = games))
  columns <- game_columns(games, layout, "games", seasons$ids$games)
  n <- n_seasons(seasons)
  rows <- standings_routine(season = season_list(columns, layout, n),
                            status = season_status(complete, n), ranking = level,
                            depth = depth, seeds = seeds)
  new_standings(standings_frame(rows, layout, seasons), games)
}

season_status <- function(complete, n_seasons) {
  complete <- per_season(complete, n_seasons, function(x) is.logical(x) && !anyNA(x),
                         "complete", "TRUE or FALSE")
  as.integer(complete)
}

# The table of the standings routine with the user's teams and seasons (a
# simulation's seasons are its own numbers 1..n, `seasons` NULL). The
# routine's columns keep its order, the teams' division and conference after
# the team and each label's words after the label.
standings_frame <- function(rows, layout, seasons = NULL) {
  ranks <- grep("_(rank|label)$", names(rows), value = TRUE)
  rows <- with_idle_teams(rows, if (is.null(seasons)) max(rows$sim, 0L) else n_seasons(seasons),
                          ranks, function(rows) {
                            order(rows$sim, layout$team_division[rows$team + 1L],
                                  rows$div_rank, rows$team)
                          })
  frame <- if (is.null(seasons)) list(sim = rows$sim) else season_values(seasons, rows$sim)
  frame[c("team", "division", "conference")] <- team_labels(layout, rows$team)
  for (name in setdiff(names(rows), c("sim", "team"))) {
    frame[[name]] <- rows[[name]]
    if (endsWith(name, "_label")) {
      frame[[sub("label$", "tiebreak", name)]] <- label_text(rows[[name]])
    }
  }
  frame_of(frame)
}

# The routines give rows for the teams with games in a season only; the user
# gets a row for every team and season. The rows of idle teams hold zeros,
# and NA in the `unknown` columns; `ordered` gives the order of the whole
# table.
with_idle_teams <- function(rows, n_seasons, unknown, ordered) {
  if (length(rows$sim) == 32L * n_seasons) return(rows)
  slot <- (rows$sim - 1L) * 32L + rows$team + 1L
  idle <- which(tabulate(slot, 32L * n_seasons) == 0L)
  added <- lapply(rows, function(column) vector(typeof(column), length(idle)))
  added$sim <- (idle - 1L) %/% 32L + 1L
  added$team <- (idle - 1L) %% 32L
  added[unknown] <- lapply(added[unknown], function(column) rep(NA, length(column)))
  rows <- Map(c, rows, added)
  order <- ordered(rows)
  lapply(rows, `[`, order)
}

#' Draft order from given ranks and playoff exits
#'
#' Computes the draft order of seasons whose division ranks, conference ranks
#' and playoff exits are already known, for instance from a bracket played
#' outside the package. Earlier picks go to teams that went out earlier in the
#' playoffs, then to worse records and weaker schedules; remaining ties follow
#' division rank, conference rank and the interconference tie-breaking
#' procedure.
#'
#' @inheritParams standings
#' @param ranks A data frame with one row per team and season: `team`,
#'   `div_rank` (1 to 4), `conf_rank` (1 to 16, over all places of the
#'   conference), `exit` (0 without a playoff game, else the last playoff
#'   round played, 1 to 4, and 5 for the champion) and the season key named
#'   as in `games` (`sim` or `season`), which may be left out when `games`
#'   holds one season. Every season of `ranks` must have games; a team may
#'   have one row per season, and in a season in which every team has
#'   played, every team needs its row with both ranks. Seasons of `games`
#'   without rows in `ranks` are left out. The output of [standings()] with
#'   `ranking = "draft"` qualifies.
#' @return A data frame (a tibble when `games` is one) with one row per row
#'   of `ranks`, in the same order: the season key (named and valued as in
#'   `games`; `sim` = 1 when `games` has none), `team`, `division`,
#'   `conference`, `div_rank`, `conf_rank`, `exit`, `draft_rank` (1 to 32),
#'   `draft_label` and `draft_tiebreak` (see [standings()]). Seasons in which
#'   some team has not played get `NA` draft ranks.
#' @family standings functions
#' @examples
#' ranks <- standings(season_a, league, seeds = 6)
#' # The draft order had the final gone the other way.
#' final <- ranks$exit >= 4
#' ranks$exit[final] <- 9 - ranks$exit[final]
#' picks <- draft_order(season_a, league, ranks)
#' tail(picks[order(picks$draft_rank), c("team", "exit", "draft_rank")], 3)
#' @export
draft_order <- function(games, league, ranks, depth = 3) {
  check_given("games", "league", "ranks")
  depth <- whole_number(depth, "depth", 0, 3)
  layout <- league_layout(league)
  seasons <- season_index(list(games = games))
  columns <- game_columns(games, layout, "games", seasons$ids$games)
  check_frame(ranks, "ranks", c("team", "div_rank", "conf_rank", "exit"))
  sim <- season_ids(season_column(ranks, "ranks"), seasons, "ranks", nrow(ranks))
  team <- team_ids(ranks$team, layout, "team", "ranks")
  div_rank <- whole_column(ranks$div_rank, "div_rank", "ranks", 1, 4, missing_ok = TRUE)
  conf_rank <- whole_column(ranks$conf_rank, "conf_rank", "ranks", 1, 16, missing_ok = TRUE)
  exit <- whole_column(ranks$exit, "exit", "ranks", 0, 5)
  # Only the seasons that ranks names go to the routine, numbered anew.
  used <- which(tabulate(sim, n_seasons(seasons)) > 0L)
  keep <- match(seq_len(n_seasons(seasons)), used)
  if (length(used) < n_seasons(seasons)) columns <- keep_seasons(columns, keep)
  drafted <- keep[sim]
  check_rank_rows(columns, drafted, team, list(div_rank = div_rank, conf_rank = conf_rank),
                  length(used), function(s) display(seasons$keys[[used[[s]]]]), layout)
  picks <- draft_routine(season = season_list(columns, layout, length(used)), sim = drafted,
                         team = team, div_rank = div_rank, conf_rank = conf_rank, exit = exit,
                         depth = depth)
  labels <- team_labels(layout, team)
  frame_of(c(season_values(seasons, sim),
            list(team = labels$team, division = labels$division,
                 conference = labels$conference, div_rank = div_rank, conf_rank = conf_rank,
                 exit = exit, draft_rank = picks$draft_rank, draft_label = picks$draft_label,
                 draft_tiebreak = label_text(picks$draft_label)))) |>
    like_games(games)
}

# The routine drafts a season in which every team has played from a row per
# team with both ranks; rows of other seasons get no draft rank. A team twice
# in a season is a mistake in any season. Which seasons are complete matters
# only when some row or rank is missing.
check_rank_rows <- function(columns, sim, team, ranks, n, season_name, layout) {
  slot <- (sim - 1L) * 32L + team + 1L
  rows <- tabulate(slot, 32L * n)
  if (any(rows > 1L)) {
    twice <- anyDuplicated(slot)
    fail("team '%s' has two rows in season '%s' of ranks (rows %d and %d)",
         display(layout$team[[team[[twice]] + 1L]]), season_name(sim[[twice]]),
         match(slot[[twice]], slot), twice)
  }
  if (all(rows == 1L) && !any(vapply(ranks, anyNA, NA))) return(invisible())
  complete <- complete_seasons(columns, n)
  lacking <- which(rows == 0L & rep(complete, each = 32L))
  if (length(lacking) > 0) {
    fail("ranks has no row for team '%s' in season '%s', in which every team has played",
         display(layout$team[[(lacking[[1]] - 1L) %% 32L + 1L]]),
         season_name((lacking[[1]] - 1L) %/% 32L + 1L))
  }
  for (column in names(ranks)) {
    bad <- which(is.na(ranks[[column]]) & complete[sim])
    if (length(bad) > 0) {
      fail("column '%s' of ranks is missing in row %d, of season '%s', in which every team has played",
           column, bad[[1]], season_name(sim[[bad[[1]]]]))
    }
  }
}

# Seasons in which every team has played a regular-season game.
complete_seasons <- function(columns, n) {
  regular <- columns$type == 0L
  first <- (columns$sim[regular] - 1L) * 32L + 1L
  played <- tabulate(first + columns$away[regular], 32L * n) +
    tabulate(first + columns$home[regular], 32L * n)
  colSums(matrix(played > 0L, 32L)) == 32L
}
