#' Plots of simulated odds
#'
#' With the package ggplot2 installed, `autoplot()` draws the odds of a
#' [simulate_seasons()] result (or of its `summary`) as a ggplot, which can
#' be themed and added to like any other; `plot()` draws the same plot and
#' returns it invisibly.
#'
#' * `type = "odds"`: the probabilities of a division title, a playoff berth
#'   and the title for every team, with bars of two standard errors on either
#'   side, teams by conference ordered by their playoff odds.
#' * `type = "seeds"`: a heat map of each team's probability of each playoff
#'   seed, teams grouped by division and ordered by their playoff odds.
#' * `type = "draft"`: a heat map of each team's probability of each draft
#'   pick, teams ordered by their expected pick.
#'
#' The data of every plot is the long form of the odds, [odds_long()], for
#' the outcomes drawn, with the team a factor in plotting order and a
#' column `panel` for the facets; the seed map adds `seed` and `label`, the
#' draft map `pick`.
#'
#' @param object,x A `gridstat_simulation` result or its `summary` (class
#'   `gridstat_odds`).
#' @param type Which plot: `"odds"`, `"seeds"` or `"draft"`.
#' @param ... Not used.
#' @return A ggplot object; `plot()` returns it invisibly after drawing it.
#' @seealso [simulate_seasons()], [odds_long()], [autoplot.gridstat_clinching()]
#' @examples
#' schedule <- season_b[season_b$type == 0, c("week", "away", "home", "result")]
#' schedule$result[schedule$week > 12] <- NA
#' ratings <- data.frame(team = league$team, elo = 1500)
#' set.seed(42)
#' run <- simulate_seasons(schedule, league, ratings, n_sims = 200, keep_standings = FALSE)
#' if (requireNamespace("ggplot2", quietly = TRUE)) {
#'   plot(run)
#'   plot(run, type = "seeds")
#'   plot(run, type = "draft")
#' }
#' @name autoplot.gridstat_simulation
#' @md
NULL

#' @rdname autoplot.gridstat_simulation
#' @exportS3Method ggplot2::autoplot
autoplot.gridstat_simulation <- function(object, type = c("odds", "seeds", "draft"), ...) {
  autoplot.gridstat_odds(object$summary, type = type)
}

#' @rdname autoplot.gridstat_simulation
#' @exportS3Method ggplot2::autoplot
autoplot.gridstat_odds <- function(object, type = c("odds", "seeds", "draft"), ...) {
  need_ggplot2("autoplot()")
  type <- match.arg(type)
  long <- as.data.frame(odds_long(object))
  subtitle <- sprintf("%s simulated seasons", count_text(attr(object, "n_sims")))
  switch(type, odds = odds_plot(long, object), seeds = seed_plot(long, object),
         draft = draft_plot(long, object)) +
    ggplot2::labs(subtitle = subtitle)
}

#' @rdname autoplot.gridstat_simulation
#' @export
plot.gridstat_simulation <- function(x, type = c("odds", "seeds", "draft"), ...) {
  need_ggplot2("plot()")
  drawn(autoplot.gridstat_odds(x$summary, type = type))
}

#' @rdname autoplot.gridstat_simulation
#' @export
plot.gridstat_odds <- function(x, type = c("odds", "seeds", "draft"), ...) {
  need_ggplot2("plot()")
  drawn(autoplot.gridstat_odds(x, type = type))
}

#' Clinching board
#'
#' With the package ggplot2 installed, `autoplot()` draws the status of
#' every team for every goal analysed by [clinching()] in one season: a
#' board of teams (grouped by division, best record first, the record beside
#' the team) by goal, each cell coloured by its status. `plot()` draws the
#' same plot and returns it invisibly.
#'
#' @param object,x A [clinching()] result.
#' @param sim The season to draw, a value of the `sim` column of the status
#'   table; by default the first.
#' @param ... Not used.
#' @return A ggplot object whose data is the status table in long form:
#'   `team` (a factor in plotting order), `division`, `panel` (the division
#'   as a facet label), `goal`, `status` (a factor of the four statuses) and
#'   `label`, the team with its record;
#'   `plot()` returns it invisibly after drawing it.
#' @seealso [clinching()], [autoplot.gridstat_simulation()]
#' @examples
#' regular <- season_b[season_b$type == 0, ]
#' race <- clinching(regular[regular$week <= 15, ],
#'                   regular[regular$week > 15, c("away", "home")], league)
#' if (requireNamespace("ggplot2", quietly = TRUE)) plot(race)
#' @md
#' @exportS3Method ggplot2::autoplot
autoplot.gridstat_clinching <- function(object, sim = NULL, ...) {
  need_ggplot2("autoplot()")
  status <- as.data.frame(object$status)
  if (is.null(sim)) sim <- status$sim[[1]]
  if (length(sim) != 1 || !sim %in% status$sim) {
    fail("'sim' must be one season of the status table")
  }
  status <- status[status$sim == sim, ]
  board <- clinching_board(status)
  ggplot2::ggplot(board, ggplot2::aes(x = .data$goal, y = .data$team, fill = .data$status)) +
    ggplot2::geom_tile(colour = "white", linewidth = 0.8, show.legend = TRUE) +
    ggplot2::scale_y_discrete(labels = function(team) board$label[match(team, board$team)]) +
    ggplot2::scale_fill_manual(values = status_colours, drop = FALSE) +
    division_facets() +
    ggplot2::labs(x = NULL, y = NULL, fill = NULL, title = "Clinching and elimination",
                  subtitle = sprintf("%s games left", count_text(sum(status$games_left) / 2))) +
    board_theme()
}

#' @rdname autoplot.gridstat_clinching
#' @export
plot.gridstat_clinching <- function(x, sim = NULL, ...) {
  need_ggplot2("plot()")
  drawn(autoplot.gridstat_clinching(x, sim = sim))
}

# The plots build their aesthetics from columns through the .data pronoun of
# ggplot2's data masks.
utils::globalVariables(".data")

need_ggplot2 <- function(what) {
  if (!requireNamespace("ggplot2", quietly = TRUE)) {
    fail("%s needs the package ggplot2, which is not installed", what)
  }
}

drawn <- function(plot) {
  print(plot)
  invisible(plot)
}

status_colours <- c(clinched = "#1a9850", open = "#d9d9d9", eliminated = "#d73027",
                    undetermined = "#fee08b")

# Teams as a factor whose levels run from the lowest `score` to the highest,
# so that the best team is drawn at the top.
team_factor <- function(team, odds, score) {
  factor(as.character(team), levels = unique(as.character(odds$team)[order(score)]))
}

# Divisions and conferences as facet labels: numbers get their kind's name.
group_label <- function(values, kind) {
  if (is.numeric(values)) paste(kind, values) else as.character(values)
}

# Division panels in league order, conference by conference.
division_panels <- function(division, conference) {
  division <- group_label(division, "Division")
  by_conference <- order(match(as.character(conference), unique(as.character(conference))))
  factor(division, levels = unique(division[by_conference]))
}

division_facets <- function() {
  ggplot2::facet_grid(rows = ggplot2::vars(.data$panel), scales = "free_y", space = "free_y")
}

board_theme <- function() {
  ggplot2::theme_minimal() +
    ggplot2::theme(panel.grid = ggplot2::element_blank(),
                   strip.text.y = ggplot2::element_text(angle = 0, hjust = 0))
}

percent <- function(p) sprintf("%.0f%%", 100 * p)

odds_plot <- function(long, odds) {
  outcomes <- c(division = "Division title", playoffs = "Playoff berth", champion = "Title")
  data <- long[long$outcome %in% names(outcomes), ]
  data$outcome <- factor(outcomes[as.character(data$outcome)], levels = outcomes)
  data$team <- team_factor(data$team, odds, rank(odds$p_playoffs) + odds$p_division)
  data$panel <- group_label(data$conference, "Conference")
  ggplot2::ggplot(data, ggplot2::aes(x = .data$probability, y = .data$team)) +
    ggplot2::geom_col(fill = "#4292c6", width = 0.7) +
    ggplot2::geom_errorbar(ggplot2::aes(xmin = pmax(0, .data$probability - 2 * .data$std_error),
                                        xmax = pmin(1, .data$probability + 2 * .data$std_error)),
                           width = 0.3, colour = "#252525", orientation = "y") +
    ggplot2::facet_grid(rows = ggplot2::vars(.data$panel), cols = ggplot2::vars(.data$outcome),
                        scales = "free", space = "free_y") +
    ggplot2::scale_x_continuous(labels = percent, breaks = function(range) pretty(range, 3),
                                expand = ggplot2::expansion(mult = c(0, 0.05))) +
    ggplot2::labs(x = "Probability (bars: two standard errors)", y = NULL,
                  title = "Simulated odds") +
    ggplot2::theme_minimal() +
    ggplot2::theme(panel.grid.major.y = ggplot2::element_blank(),
                   panel.spacing.x = ggplot2::unit(1.5, "lines"))
}

seed_plot <- function(long, odds) {
  data <- long[grepl("^seed_", long$outcome), ]
  data$seed <- factor(as.integer(sub("^seed_", "", data$outcome)))
  data$team <- team_factor(data$team, odds, rank(odds$p_playoffs) + odds$mean_wins / 100)
  data$panel <- division_panels(data$division, data$conference)
  # Every share worth a label reads as at least 1 percent.
  data$label <- ifelse(data$probability >= 0.005,
                       sprintf("%.0f", pmax(1, 100 * data$probability)), "")
  dark <- 0.6 * max(data$probability)
  ggplot2::ggplot(data, ggplot2::aes(x = .data$seed, y = .data$team, fill = .data$probability)) +
    ggplot2::geom_tile(colour = "white") +
    ggplot2::geom_text(ggplot2::aes(label = .data$label,
                                    colour = .data$probability > dark), size = 2.8) +
    ggplot2::scale_colour_manual(values = c("FALSE" = "#252525", "TRUE" = "white"),
                                 guide = "none") +
    ggplot2::scale_fill_gradient(low = "#f7fbff", high = "#08519c", labels = percent) +
    division_facets() +
    ggplot2::labs(x = "Seed", y = NULL, fill = "Probability",
                  title = "Playoff seeds (percent)") +
    board_theme()
}

draft_plot <- function(long, odds) {
  data <- long[grepl("^pick_", long$outcome), ]
  data$pick <- as.integer(sub("^pick_", "", data$outcome))
  expected <- rowsum(data$pick * data$probability, as.character(data$team), reorder = FALSE)
  data$team <- team_factor(data$team, odds, -expected[as.character(odds$team), 1])
  ggplot2::ggplot(data, ggplot2::aes(x = .data$pick, y = .data$team, fill = .data$probability)) +
    ggplot2::geom_tile() +
    ggplot2::scale_fill_gradient(low = "#fff5eb", high = "#7f2704", labels = percent) +
    ggplot2::scale_x_continuous(breaks = c(1, 8, 16, 24, 32), expand = c(0, 0)) +
    ggplot2::labs(x = "Draft pick", y = NULL, fill = "Probability",
                  title = "Draft picks, teams by expected pick") +
    board_theme()
}

# The status table in long form: one row per team and goal analysed.
clinching_board <- function(status) {
  goals <- analysed_goals(status)
  names <- c(division = "Division", playoffs = "Playoffs", first_seed = "First seed")
  pct <- (status$wins + status$ties / 2) / pmax(1, status$wins + status$losses + status$ties)
  team <- team_factor(status$team, status, rank(pct, ties.method = "first"))
  rows <- rep(seq_len(nrow(status)), each = length(goals))
  list2DF(list(team = team[rows], division = status$division[rows],
               panel = division_panels(status$division, status$conference)[rows],
               goal = factor(rep(names[names(goals)], nrow(status)), levels = names[names(goals)]),
               status = factor(as.vector(t(as.matrix(status[goals]))), levels = status_names),
               label = sprintf("%s  %s", status$team, record_text(status$wins, status$losses,
                                                                  status$ties))[rows]))
}
