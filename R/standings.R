#' Standings of one or many seasons
#'
#' Ranks every season of `games`: records, percentages, points, strength of
#' victory and of schedule, division ranks, playoff seeds, playoff exits and
#' draft order, with every tie broken by the league's tie-breaking procedures.
#'
#' @param games A data frame of games with columns `away` and `home` (teams of
#'   the league), and either `result` (home points minus away points) or both
#'   `away_score` and `home_score`. Optional columns: the season, in a column
#'   `sim` or `season` (not both) holding any numbers, years, strings or
#'   factors (one season without it), and `type`, 0 for a regular-season game
#'   (the default), 1 to 3 for playoff rounds and 4 for the final. Seasons
#'   are taken in sorted order: numbers by value, strings byte by byte,
#'   factors in the order of their levels.
#' @param league A data frame with one row per team and columns `team`,
#'   `division` and `conference`, holding any identifiers and labels.
#' @param ranking How far to rank: `"draft"` (divisions, conferences over all
#'   16 places, and the draft order), `"conference"` (divisions and the first
#'   `seeds` conference places), `"division"` or `"none"`.
#' @param depth Tie-breaking depth: 0 settles every tie by a coin toss, 1 uses
#'   the record steps, 2 adds strength of victory and schedule, 3 every step.
#' @param seeds Number of conference places ranked when `ranking` is
#'   `"conference"`.
#' @param complete `TRUE` when the regular season is over (one value for all
#'   seasons or one per season, in season order). In seasons still in progress, equal
#'   percentages are separated by wins minus losses.
#' @return A data frame with one row per team and season, ordered by season,
#'   division and division rank: the season (`sim`, or `season` when the games
#'   name it so, with the games' values), `team`, `division`, `conference`,
#'   the record (`games`, `wins` with ties as half a win, `true_wins`,
#'   `losses`, `ties`), points `pf` and `pa` (3 per game and side, less the
#'   margin against, when the games have no scores), `win_pct`, `div_pct`,
#'   `conf_pct`, `sov`, `sos`, and the ranks `div_rank`, `conf_rank`, `exit`
#'   (the last playoff round played, 5 for the champion) and `draft_rank`.
#'   Each rank has a label column (`div_label`, `conf_label`, `draft_label`)
#'   with the code of how its tie was broken, and a `_tiebreak` column with
#'   that code in words, such as "head-to-head, 3 teams" or "coin toss";
#'   both are `NA` where no tie had to be broken. Seasons in which some team
#'   has not played a regular-season game are not ranked; such a team still
#'   has its row, with a record of zeros, no ranks and `exit` 0.
#' @examples
#' league <- read.csv(system.file("extdata", "league.csv", package = "gridstat"))
#' games <- read.csv(system.file("extdata", "season_b.csv", package = "gridstat"))
#' table <- standings(games, league)
#' head(table[, c("team", "division", "wins", "div_rank", "conf_rank", "draft_rank")])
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
# simulation's seasons are its own numbers 1..n, `seasons` NULL).
standings_frame <- function(rows, layout, seasons = NULL) {
  rows <- with_idle_teams(rows, if (is.null(seasons)) max(rows$sim, 0L) else n_seasons(seasons),
                          rank_columns, function(rows) {
                            order(rows$sim, layout$team_division[rows$team + 1L],
                                  rows$div_rank, rows$team)
                          })
  labels <- team_labels(layout, rows$team)
  frame <- if (is.null(seasons)) list(sim = rows$sim) else season_values(seasons, rows$sim)
  frame[c("team", "division", "conference")] <- labels
  records <- c("games", "wins", "true_wins", "losses", "ties", "pf", "pa", "win_pct",
               "div_pct", "conf_pct", "sov", "sos")
  frame[records] <- rows[records]
  frame <- with_rank(frame, rows, "div")
  frame <- with_rank(frame, rows, "conf")
  frame$exit <- rows$exit
  frame_of(with_rank(frame, rows, "draft"))
}

rank_columns <- c("div_rank", "div_label", "conf_rank", "conf_label", "draft_rank",
                  "draft_label")

# The routines give rows for the teams with games in a season only; the user
# gets a row for every team and season. The rows of idle teams hold zeros,
# and NA in the `unknown` columns; `ordered` gives the order of the whole
# table.
with_idle_teams <- function(rows, n_seasons, unknown, ordered) {
  slot <- (rows$sim - 1L) * 32L + rows$team + 1L
  if (length(slot) == 32L * n_seasons) return(rows)
  idle <- which(tabulate(slot, 32L * n_seasons) == 0L)
  added <- lapply(rows, function(column) vector(typeof(column), length(idle)))
  added$sim <- (idle - 1L) %/% 32L + 1L
  added$team <- (idle - 1L) %% 32L
  added[unknown] <- lapply(added[unknown], function(column) rep(NA, length(column)))
  rows <- Map(c, rows, added)
  order <- ordered(rows)
  lapply(rows, `[`, order)
}

# A rank column, its label and the label in words.
with_rank <- function(frame, rows, rank) {
  label <- rows[[paste0(rank, "_label")]]
  frame[[paste0(rank, "_rank")]] <- rows[[paste0(rank, "_rank")]]
  frame[[paste0(rank, "_label")]] <- label
  frame[[paste0(rank, "_tiebreak")]] <- label_text(label)
  frame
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
#'   `div_rank`, `conf_rank` (over all 16 places of the conference), `exit`
#'   (0 without playoff games, else the last playoff round played, 5 for the
#'   champion) and the season in a column named as in `games` (`sim` or
#'   `season`), which may be left out when `games` holds one season. Every
#'   season of `ranks` must have games; a team may have one row per season,
#'   and in a season in which every team has played, every team needs its row
#'   with both ranks. Seasons of `games` without rows in `ranks` are left
#'   out. The output of [standings()] with `ranking = "draft"` qualifies.
#' @return A data frame with one row per row of `ranks`, in the same order:
#'   the season (named and valued as in `games`; `sim` = 1 when `games` has
#'   no season column), `team`, `division`, `conference`, `div_rank`,
#'   `conf_rank`, `exit`, `draft_rank`, `draft_label` and `draft_tiebreak`
#'   (see [standings()]). Seasons in which some team has not played get `NA`
#'   draft ranks.
#' @examples
#' league <- read.csv(system.file("extdata", "league.csv", package = "gridstat"))
#' games <- read.csv(system.file("extdata", "season_a.csv", package = "gridstat"))
#' ranks <- standings(games, league)
#' # The draft order had the final gone the other way.
#' ranks$exit[ranks$exit >= 4] <- 9 - ranks$exit[ranks$exit >= 4]
#' picks <- draft_order(games, league, ranks)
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
