#' Standings of one or many seasons
#'
#' Ranks every season of `games`: records, percentages, points, strength of
#' victory and of schedule, division ranks, playoff seeds, playoff exits and
#' draft order, with every tie broken by the league's tie-breaking procedures.
#'
#' @param games A data frame of games with columns `away` and `home` (teams of
#'   the league), and either `result` (home points minus away points) or both
#'   `away_score` and `home_score`. Optional columns: `sim`, the season number
#'   (1 by default), and `type`, 0 for a regular-season game (the default),
#'   1 to 3 for playoff rounds and 4 for the final.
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
#'   seasons or one per season). In seasons still in progress, equal
#'   percentages are separated by wins minus losses.
#' @return A data frame with one row per team and season, ordered by season,
#'   division and division rank: `sim`, `team`, `division`, `conference`,
#'   the record (`games`, `wins` with ties as half a win, `true_wins`,
#'   `losses`, `ties`), points `pf` and `pa` (3 per game and side, less the
#'   margin against, when the games have no scores), `win_pct`, `div_pct`,
#'   `conf_pct`, `sov`, `sos`, and the ranks `div_rank`, `conf_rank`, `exit`
#'   (the last playoff round played, 5 for the champion) and `draft_rank`.
#'   Each rank has a label column (`div_label`, `conf_label`, `draft_label`)
#'   with the code of how its tie was broken, and a `_tiebreak` column with
#'   that code in words, such as "head-to-head, 3 teams" or "coin toss";
#'   both are `NA` where no tie had to be broken. Seasons in which some team
#'   has not played are not ranked.
#' @examples
#' league <- read.csv(system.file("extdata", "league.csv", package = "gridstat"))
#' games <- read.csv(system.file("extdata", "season_b.csv", package = "gridstat"))
#' table <- standings(games, league)
#' head(table[, c("team", "division", "wins", "div_rank", "conf_rank", "draft_rank")])
#' @export
standings <- function(games, league, ranking = c("draft", "conference", "division", "none"),
                      depth = 3, seeds = 7, complete = TRUE) {
  level <- match(match.arg(ranking), c("none", "division", "conference", "draft")) - 1L
  depth <- whole_number(depth, "depth", 0, 3)
  seeds <- whole_number(seeds, "seeds", 0, 16)
  layout <- league_layout(league)
  columns <- game_columns(games, layout)
  input <- season_list(columns, layout)
  status <- season_status(complete, input$n_sims)
  rows <- .Call(`_gridstat_standings_cpp`, input, status, level, depth, seeds)
  new_standings(standings_frame(rows, layout), games)
}

season_status <- function(complete, n_sims) {
  if (!is.logical(complete) || anyNA(complete) || !length(complete) %in% c(1L, n_sims)) {
    fail("'complete' must be TRUE or FALSE, once or once per season (%d)", n_sims)
  }
  as.integer(rep_len(complete, n_sims))
}

standings_frame <- function(rows, layout) {
  labels <- team_labels(layout, rows$team)
  frame <- list(sim = rows$sim, team = labels$team, division = labels$division,
                conference = labels$conference)
  records <- c("games", "wins", "true_wins", "losses", "ties", "pf", "pa", "win_pct",
               "div_pct", "conf_pct", "sov", "sos")
  frame[records] <- rows[records]
  frame <- with_rank(frame, rows, "div")
  frame <- with_rank(frame, rows, "conf")
  frame$exit <- rows$exit
  list2DF(with_rank(frame, rows, "draft"))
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
#'   champion) and optionally `sim` (1 by default). The output of
#'   [standings()] with `ranking = "draft"` qualifies.
#' @return A data frame with one row per row of `ranks`, in the same order:
#'   `sim`, `team`, `division`, `conference`, `div_rank`, `conf_rank`, `exit`,
#'   `draft_rank`, `draft_label` and `draft_tiebreak` (see [standings()]).
#'   Seasons in which some team has not played get `NA` draft ranks.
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
  depth <- whole_number(depth, "depth", 0, 3)
  layout <- league_layout(league)
  columns <- game_columns(games, layout)
  check_frame(ranks, "ranks", c("team", "div_rank", "conf_rank", "exit"))
  sim <- whole_column(column_or(ranks, "sim", 1L), "sim", "ranks", low = 1)
  team <- team_ids(ranks$team, layout, "team", "ranks")
  div_rank <- whole_column(ranks$div_rank, "div_rank", "ranks", 1, 4, missing_ok = TRUE)
  conf_rank <- whole_column(ranks$conf_rank, "conf_rank", "ranks", 1, 16, missing_ok = TRUE)
  exit <- whole_column(ranks$exit, "exit", "ranks", 0, 5)
  input <- season_list(columns, layout, max(c(columns$sim, sim, 1L)))
  picks <- .Call(`_gridstat_draft_ranks_cpp`, input, sim, team, div_rank, conf_rank,
                 exit, depth)
  labels <- team_labels(layout, team)
  data.frame(sim = sim, team = labels$team, division = labels$division,
             conference = labels$conference, div_rank = div_rank, conf_rank = conf_rank,
             exit = exit, draft_rank = picks$draft_rank, draft_label = picks$draft_label,
             draft_tiebreak = label_text(picks$draft_label), stringsAsFactors = FALSE) |>
    like_games(games)
}
