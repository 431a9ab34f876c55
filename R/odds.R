#' Simulated odds in long form, with their standard errors
#'
#' Turns the odds table of [simulate_seasons()] (its `summary`, one row per
#' team and one column per outcome) into one row per team and outcome, each
#' probability with its Monte Carlo standard error, ready to be filtered,
#' sorted and plotted.
#'
#' A probability `p` estimated from `n` simulated seasons has the standard
#' error `sqrt(p * (1 - p) / n)`: with 2,000 seasons at most 0.011, reached at
#' `p = 0.5`. An outcome never (or always) seen gets a standard error of 0;
#' its true probability is then below (or above 1 minus) about `3 / n` with
#' 95% confidence.
#'
#' @param odds The `summary` of a [simulate_seasons()] result, or the rows of
#'   it you keep: a data frame with columns `team`, `division`, `conference`
#'   and the probabilities `p_*`.
#' @param n_sims The number of simulated seasons behind the probabilities.
#'   The summary of [simulate_seasons()] records it; give it when the table
#'   has lost the record (for instance after being rebuilt by other code).
#' @return A data frame (a tibble when `odds` is one) with columns `team`,
#'   `division`, `conference`, `outcome` (a factor of the outcome names, the
#'   probability columns without their `p_` prefix, in the order of the
#'   columns: `"division"`, `"playoffs"`, `"seed_1"`, ..., `"round_2"`,
#'   `"round_3"`, `"final"`, `"champion"`, `"pick_1"`, ..., `"pick_32"`),
#'   `probability` and `std_error`; the rows run team by team in the order of
#'   `odds`.
#' @seealso [simulate_seasons()]; [summary.gridstat_simulation()] gives the
#'   same long form (`form = "long"`) or the wide table with a standard error
#'   beside each probability.
#' @examples
#' schedule <- season_b[season_b$type == 0, c("week", "away", "home", "result")]
#' schedule$result[schedule$week > 12] <- NA
#' ratings <- data.frame(team = league$team, elo = 1500)
#' set.seed(42)
#' run <- simulate_seasons(schedule, league, ratings, n_sims = 200, keep_standings = FALSE)
#' long <- odds_long(run$summary)
#' subset(long, outcome == "champion" & probability > 0.05)
#' @md
#' @export
odds_long <- function(odds, n_sims = attr(odds, "n_sims")) {
  check_frame(odds, "odds", c("team", "division", "conference"))
  n_sims <- odds_sims(n_sims)
  columns <- probability_columns(odds)
  outcomes <- sub("^p_", "", columns)
  row <- rep(seq_len(nrow(odds)), each = length(columns))
  probability <- as.vector(t(as.matrix(as.data.frame(odds)[columns])))
  long <- list2DF(list(team = odds$team[row], division = odds$division[row],
                       conference = odds$conference[row],
                       outcome = factor(rep(outcomes, nrow(odds)), levels = outcomes),
                       probability = probability,
                       std_error = std_error(probability, n_sims)))
  like_games(long, odds)
}

std_error <- function(p, n_sims) sqrt(p * (1 - p) / n_sims)

odds_sims <- function(n_sims) {
  if (is.null(n_sims)) {
    fail("'n_sims' is not recorded in 'odds'; give the number of simulated seasons")
  }
  whole_number(n_sims, "n_sims", 1)
}

probability_columns <- function(odds) {
  columns <- grep("^p_", names(odds), value = TRUE)
  if (length(columns) == 0) fail("'odds' has no probability columns (named p_...)")
  columns
}

seed_count <- function(odds) length(grep("^p_seed_[0-9]+$", names(odds)))

#' Print, format and summarise simulated seasons
#'
#' A [simulate_seasons()] result is a list of class `gridstat_simulation`
#' with elements `summary` (the odds table, class `gridstat_odds`, a data
#' frame with the number of simulated seasons in its attribute `n_sims`),
#' `standings` (class `gridstat_standings`) and `games`, each there when
#' asked for. Printing shows how many seasons were simulated, what was kept
#' and the leading teams' odds; `summary()` gives the odds with their Monte
#' Carlo standard errors.
#'
#' Selecting rows of the odds table keeps its class and `n_sims`; once a
#' column is dropped it is a plain data frame (or tibble).
#'
#' @param object,x A `gridstat_simulation` result or its `summary`, the odds
#'   table (class `gridstat_odds`).
#' @param form `"wide"` for the odds table with a standard error column
#'   (`se_division`, `se_playoffs`, ...) after the probability columns, one
#'   for each probability (`p_division`, `p_playoffs`, ...); `"long"` for one
#'   row per team and outcome, as [odds_long()] gives it.
#' @param n The number of teams shown, those with the best title odds.
#' @param width The width of the lines, in characters.
#' @param ... Not used.
#' @return `summary()`: the odds table (class `gridstat_odds`, `form =
#'   "wide"`) or a data frame (`form = "long"`), tibbles when the schedule
#'   was a tibble. `format()`: the lines `print()` writes, a character
#'   vector. `print()`: `x`, invisibly.
#' @seealso [simulate_seasons()], [odds_long()], [autoplot.gridstat_simulation()]
#' @examples
#' schedule <- season_b[season_b$type == 0, c("week", "away", "home", "result")]
#' schedule$result[schedule$week > 12] <- NA
#' ratings <- data.frame(team = league$team, elo = 1500)
#' set.seed(42)
#' run <- simulate_seasons(schedule, league, ratings, n_sims = 200)
#' run
#' odds <- summary(run)
#' odds[order(-odds$p_playoffs), c("team", "p_playoffs", "se_playoffs")][1:5, ]
#' head(summary(run, form = "long"))
#' @name summary.gridstat_simulation
#' @md
NULL

#' @rdname summary.gridstat_simulation
#' @export
summary.gridstat_simulation <- function(object, form = c("wide", "long"), ...) {
  summary(object$summary, form = form)
}

#' @rdname summary.gridstat_simulation
#' @export
summary.gridstat_odds <- function(object, form = c("wide", "long"), ...) {
  n_sims <- odds_sims(attr(object, "n_sims"))
  if (match.arg(form) == "long") return(odds_long(object, n_sims))
  columns <- probability_columns(object)
  errors <- sub("^p_", "se_", columns)
  object[errors] <- lapply(as.list(object)[columns], std_error, n_sims)
  object
}

#' @rdname summary.gridstat_simulation
#' @export
format.gridstat_odds <- function(x, n = 16, width = getOption("width"), ...) {
  n_sims <- attr(x, "n_sims")
  headline <- c("team", "division", "mean_wins", "p_champion", "p_final", "p_playoffs",
                "p_division", "p_seed_1", "p_pick_1", "conference")
  view <- as.data.frame(x)[intersect(headline, names(x))]
  leading <- intersect(c("p_champion", "p_playoffs", "mean_wins"), names(view))
  if (length(leading) > 0) {
    view <- view[do.call(order, lapply(view[leading], `-`)), , drop = FALSE]
  }
  shares <- grep("^p_", names(view))
  view[shares] <- lapply(view[shares], sprintf, fmt = "%.3f")
  if ("mean_wins" %in% names(view)) view$mean_wins <- sprintf("%.1f", view$mean_wins)
  header <- if (is.null(n_sims)) "Odds of simulated seasons" else {
    sprintf("Odds from %s, best title odds first (standard errors up to %.3f)",
            count_text(n_sims, "season"), std_error(0.5, n_sims))
  }
  c(strwrap(header, width), table_lines(view, n, width, "teams"))
}

#' @rdname summary.gridstat_simulation
#' @export
print.gridstat_odds <- function(x, n = 16, width = getOption("width"), ...) {
  print_formatted(x, n, width)
}

