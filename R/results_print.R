# Printing the results: a line or two on what was computed, then the
# headline table cut to `n` rows and to the columns that fit the width.
# format() gives the lines print() writes.

# The lines of a table: its first `n` rows, the leading columns that fit in
# `width`, and a last line telling what was left out.
table_lines <- function(frame, n, width, what = "rows") {
  rows <- min(n, nrow(frame))
  cells <- format(as.data.frame(frame)[seq_len(rows), , drop = FALSE], digits = 3)
  widths <- pmax(nchar(names(cells)), vapply(cells, function(column) {
    max(0L, nchar(column))
  }, 0L)) + 1L
  keep <- max(1L, sum(cumsum(widths) <= width))
  lines <- if (rows > 0) utils::capture.output(print(cells[seq_len(keep)], row.names = FALSE))
  left <- c(if (nrow(frame) > rows) sprintf("%s more %s", count_text(nrow(frame) - rows), what),
            if (keep < ncol(cells)) sprintf("more columns: %s",
                                            paste(names(cells)[-seq_len(keep)], collapse = ", ")))
  if (length(left) == 0) return(lines)
  c(lines, fit_width(paste0("# ", paste(left, collapse = "; ")), width))
}

fit_width <- function(line, width) {
  if (nchar(line) <= width) return(line)
  paste0(substr(line, 1L, width - 3L), "...")
}

count_text <- function(n, noun = NULL) {
  number <- formatC(n, format = "d", big.mark = ",")
  if (is.null(noun)) return(number)
  paste(number, if (n == 1) noun else paste0(noun, "s"))
}

# Wins, losses and ties as a record, the ties only when there are any.
record_text <- function(wins, losses, ties) {
  ifelse(ties > 0, sprintf("%d-%d-%d", wins, losses, ties), sprintf("%d-%d", wins, losses))
}

# The columns of `x` among `columns`, in that order, leaving out those with
# no value at all (ranks that were not computed, say).
present_columns <- function(x, columns) {
  columns <- intersect(columns, names(x))
  columns[vapply(columns, function(column) !all(is.na(x[[column]])), TRUE)]
}

season_count <- function(x) length(unique(x$sim))

print_formatted <- function(x, n, width) {
  writeLines(format(x, n = n, width = width))
  invisible(x)
}

#' Print, format and summarise standings
#'
#' [standings()] returns a data frame of class `gridstat_standings` (a tibble
#' as well when its games were a tibble): `df$col`, `subset()` and every
#' other data frame tool work on it as usual. Selecting rows keeps the
#' class; once a column is dropped the result is a plain data frame (or
#' tibble). Printing shows how many seasons were ranked and how far, then
#' the table with each team's record in one column, cut to `n` rows and to
#' the columns that fit the width.
#'
#' @param x,object A `gridstat_standings` table, or its summary.
#' @param n The number of rows shown.
#' @param width The width of the lines, in characters.
#' @param ... Not used.
#' @return `format()`: the lines `print()` writes, a character vector.
#'   `print()`: `x`, invisibly. `summary()`: a list of class
#'   `summary.gridstat_standings` with `n_sims`, the number of seasons;
#'   `ranking`, how far they were ranked, in words; `seasons`, one row per
#'   season: `sim`, the `champion` and the team with the `first_pick` (`NA`
#'   when the table has no playoff exits or draft order), `ties_broken` (the
#'   ranks decided by a tie-breaking step or a coin toss, division,
#'   conference and draft ranks together) and `coin_tosses`; and
#'   `tiebreaks`, how often each step broke a tie: `rank` (`"division"`,
#'   `"conference"` or `"draft"`), `step` and `count`.
#' @seealso [standings()]
#' @examples
#' table <- standings(season_b, league)
#' table
#' print(table[table$conference == "Lodestar Conference", ], n = 4)
#' summary(table)
#' @md
#' @export
format.gridstat_standings <- function(x, n = 16, width = getOption("width"), ...) {
  c(strwrap(standings_header(x), width), table_lines(standings_view(x), n, width))
}

#' @rdname format.gridstat_standings
#' @export
print.gridstat_standings <- function(x, n = 16, width = getOption("width"), ...) {
  print_formatted(x, n, width)
}


standings_header <- function(x) {
  unranked <- length(setdiff(unique(x$sim), x$sim[!is.na(x$div_rank)]))
  c(sprintf("Standings of %s, ranked %s", count_text(season_count(x), "season"),
            ranking_text(x)),
    if (unranked > 0 && ranking_of(x) != "none") {
      sprintf("%s not ranked: some team has not played", count_text(unranked, "season"))
    })
}

# How far a table was ranked, read from the ranks it holds.
ranking_of <- function(x) {
  ranked <- vapply(c("draft_rank", "conf_rank", "div_rank"), function(column) {
    any(!is.na(x[[column]]))
  }, TRUE)
  c("draft", "conference", "division", "none")[which(c(ranked, TRUE))[[1]]]
}

ranking_text <- function(x) {
  switch(ranking_of(x),
         draft = "to the draft order",
         conference = sprintf("by division and the first %d conference places",
                              max(x$conf_rank, na.rm = TRUE)),
         division = "by division",
         none = "by record only")
}

standings_view <- function(x) {
  head <- c(if (season_count(x) > 1) "sim", "team", "division")
  view <- as.list(x)[intersect(head, names(x))]
  if (all(c("true_wins", "losses", "ties") %in% names(x))) {
    view$record <- record_text(x$true_wins, x$losses, x$ties)
  }
  tail <- c("win_pct", "div_rank", "conf_rank", "exit", "draft_rank", "conference",
            "div_tiebreak", "conf_tiebreak", "draft_tiebreak")
  list2DF(c(view, as.list(x)[present_columns(x, tail)]))
}

#' @rdname format.gridstat_standings
#' @export
summary.gridstat_standings <- function(object, ...) {
  seasons <- sort(unique(object$sim))
  team_where <- function(hit) {
    hit <- which(hit)
    object$team[hit][match(seasons, object$sim[hit])]
  }
  labels <- object[c("div_label", "conf_label", "draft_label")]
  per_season <- function(counted) {
    as.vector(rowsum(as.integer(counted), object$sim, reorder = TRUE))
  }
  digest <- list2DF(list(sim = seasons, champion = team_where(object$exit %in% 5L),
                         first_pick = team_where(object$draft_rank %in% 1L),
                         ties_broken = per_season(rowSums(!is.na(labels))),
                         coin_tosses = per_season(rowSums(labels == 130L, na.rm = TRUE))))
  structure(list(n_sims = length(seasons), ranking = ranking_text(object),
                 seasons = like_games(digest, object),
                 tiebreaks = like_games(tiebreak_tally(object), object)),
            class = "summary.gridstat_standings")
}

# How often each step broke a tie, per rank, whatever the size of the group.
tiebreak_tally <- function(x) {
  ranks <- c(division = "div_tiebreak", conference = "conf_tiebreak", draft = "draft_tiebreak")
  tallies <- lapply(names(ranks), function(rank) {
    step <- sub(", [0-9]+ teams$", "", x[[ranks[[rank]]]])
    counts <- sort(table(step), decreasing = TRUE)
    data.frame(rank = rep(rank, length(counts)), step = names(counts),
               count = as.vector(counts), stringsAsFactors = FALSE)
  })
  do.call(rbind, tallies)
}

#' @rdname format.gridstat_standings
#' @export
format.summary.gridstat_standings <- function(x, n = 10, width = getOption("width"), ...) {
  c(strwrap(sprintf("Standings of %s, ranked %s", count_text(x$n_sims, "season"), x$ranking),
           width),
    "Per season:", table_lines(x$seasons, n, width, "seasons"),
    "Ties broken, by step:",
    if (nrow(x$tiebreaks) == 0) "  none" else table_lines(x$tiebreaks, n, width))
}

#' @rdname format.gridstat_standings
#' @export
print.summary.gridstat_standings <- function(x, n = 10, width = getOption("width"), ...) {
  print_formatted(x, n, width)
}


#' @rdname summary.gridstat_simulation
#' @export
format.gridstat_simulation <- function(x, n = 16, width = getOption("width"), ...) {
  kept <- c(if (!is.null(x$standings)) {
    sprintf("the standings of every season (%s rows)", count_text(nrow(x$standings)))
  }, if (!is.null(x$games)) sprintf("every game (%s rows)", count_text(nrow(x$games))))
  header <- c(sprintf("Simulation of %s, %d playoff seeds per conference",
                      count_text(attr(x$summary, "n_sims"), "season"), seed_count(x$summary)),
              if (length(kept) > 0) paste("Kept:", paste(kept, collapse = " and ")))
  c(strwrap(header, width), format(x$summary, n = n, width = width))
}

#' @rdname summary.gridstat_simulation
#' @export
print.gridstat_simulation <- function(x, n = 16, width = getOption("width"), ...) {
  print_formatted(x, n, width)
}


#' Print, format and summarise clinching results
#'
#' [clinching()] returns a list of class `gridstat_clinching` with the
#' elements `status`, `scenarios` and `group_checks`. Printing shows the
#' number of seasons and of games played and to play, how many teams have
#' each status for each goal, the teams with a goal still open (cut to `n`
#' rows and to the width) and the number of witness scenarios.
#'
#' @param x,object A `gridstat_clinching` result.
#' @param n The number of teams shown.
#' @param width The width of the lines, in characters.
#' @param ... Not used.
#' @return `format()`: the lines `print()` writes, a character vector.
#'   `print()`: `x`, invisibly. `summary()`: a data frame (a tibble when
#'   the games played were one) with one row per season and goal analysed:
#'   `sim`, `goal` and the number of teams `clinched`, `open`, `eliminated`
#'   and `undetermined`.
#' @seealso [clinching()], [autoplot.gridstat_clinching()]
#' @examples
#' regular <- season_b[season_b$type == 0, ]
#' race <- clinching(regular[regular$week <= 15, ],
#'                   regular[regular$week > 15, c("away", "home")], league)
#' race
#' summary(race)
#' @md
#' @export
format.gridstat_clinching <- function(x, n = 16, width = getOption("width"), ...) {
  status <- x$status
  played <- sum(status$wins + status$losses + status$ties) / 2
  header <- sprintf("Clinching and elimination: %s, %s played, %s to play",
                    count_text(season_count(status), "season"), count_text(played, "game"),
                    count_text(sum(status$games_left) / 2, "game"))
  counts <- clinching_counts(status)
  totals <- rowsum(as.matrix(counts[status_names]), counts$goal, reorder = FALSE)
  totals <- cbind(goal = rownames(totals), as.data.frame(totals))
  open <- status_open(status)
  scenarios <- length(unique(x$scenarios$scenario))
  c(strwrap(header, width), table_lines(totals, n, width),
    if (nrow(open) > 0) c("Teams with a goal still open:", table_lines(open, n, width, "teams")),
    sprintf("%s in $scenarios (%s rows)", count_text(scenarios, "witness scenario"),
            count_text(nrow(x$scenarios))))
}

#' @rdname format.gridstat_clinching
#' @export
print.gridstat_clinching <- function(x, n = 16, width = getOption("width"), ...) {
  print_formatted(x, n, width)
}

goal_columns <- c(division = "div_status", playoffs = "playoffs_status",
                  first_seed = "seed1_status")

# The status columns of the goals that were analysed, named by goal.
analysed_goals <- function(status) {
  goal_columns[goal_columns %in% present_columns(status, goal_columns)]
}

# The teams of the status table with a goal open or undetermined.
status_open <- function(status) {
  goals <- analysed_goals(status)
  undecided <- Reduce(`|`, lapply(as.list(status)[goals], `%in%`, c("open", "undetermined")),
                      logical(nrow(status)))
  rows <- as.list(status)[c(if (season_count(status) > 1) "sim", "team", "division")]
  rows$record <- record_text(status$wins, status$losses, status$ties)
  rows <- c(rows, as.list(status)[c("games_left", goals)])
  list2DF(rows)[undecided, , drop = FALSE]
}

# One row per season and goal analysed, season by season, with the number
# of teams in each status.
clinching_counts <- function(status) {
  goals <- analysed_goals(status)
  seasons <- sort(unique(status$sim))
  rows <- lapply(names(goals), function(goal) {
    counts <- table(factor(status$sim, levels = seasons),
                    factor(status[[goals[[goal]]]], levels = status_names))
    frame <- data.frame(sim = seasons, goal = goal, stringsAsFactors = FALSE)
    frame[status_names] <- as.data.frame.matrix(counts)
    frame
  })
  counts <- do.call(rbind, rows)
  counts <- counts[order(counts$sim), ]
  rownames(counts) <- NULL
  counts
}

#' @rdname format.gridstat_clinching
#' @export
summary.gridstat_clinching <- function(object, ...) {
  like_games(clinching_counts(object$status), object$status)
}
