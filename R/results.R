# The classes of the results people read: their constructors, subsetting,
# and the kind of data frame they come back in. Printing lives in
# R/results_print.R, odds in R/odds.R, plots in R/plots.R.

# Results come back in the kind of data frame the user's games came in:
# tibbles for a tibble when tibble is installed, data frames otherwise.
# `value` is a data frame or a list whose data frames are converted.
like_games <- function(value, games) {
  if (!inherits(games, "tbl_df") || !requireNamespace("tibble", quietly = TRUE)) {
    return(value)
  }
  as_tibble_kept <- function(frame) {
    if (!is.data.frame(frame) || inherits(frame, "tbl_df")) return(frame)
    own <- setdiff(oldClass(frame), "data.frame")
    extra <- attributes(frame)[setdiff(names(attributes(frame)),
                                       c("names", "row.names", "class"))]
    tibble_frame <- tibble::as_tibble(structure(frame, class = "data.frame"))
    attributes(tibble_frame) <- c(attributes(tibble_frame), extra)
    class(tibble_frame) <- c(own, class(tibble_frame))
    tibble_frame
  }
  if (is.data.frame(value)) return(as_tibble_kept(value))
  value[] <- lapply(value, as_tibble_kept)
  value
}

new_standings <- function(frame, games) {
  frame <- like_games(frame, games)
  class(frame) <- c("gridstat_standings", setdiff(class(frame), "gridstat_standings"))
  frame
}

new_simulation <- function(result, n_sims, schedule) {
  if (!is.null(result$standings)) result$standings <- new_standings(result$standings, schedule)
  result$summary <- new_odds(result$summary, n_sims, schedule)
  if (!is.null(result$games)) result$games <- like_games(result$games, schedule)
  structure(result, class = "gridstat_simulation")
}

new_clinching <- function(result, played) {
  result <- like_games(result, played)
  class(result) <- "gridstat_clinching"
  result
}

new_odds <- function(summary, n_sims, games) {
  summary <- like_games(summary, games)
  attr(summary, "n_sims") <- as.integer(n_sims)
  class(summary) <- c("gridstat_odds", setdiff(class(summary), "gridstat_odds"))
  summary
}

# Selecting rows keeps what a table is; once a column is gone the methods
# that read it cannot work, so the table falls back to a plain data frame
# (or tibble).
keep_result_class <- function(subset, x, own) {
  if (!is.data.frame(subset)) return(subset)
  if (all(names(x) %in% names(subset))) {
    attr(subset, "n_sims") <- attr(x, "n_sims")
    class(subset) <- class(x)
  } else {
    attr(subset, "n_sims") <- NULL
    class(subset) <- setdiff(class(subset), own)
  }
  subset
}

#' @export
`[.gridstat_standings` <- function(x, ...) {
  keep_result_class(NextMethod(), x, "gridstat_standings")
}

#' @export
`[.gridstat_odds` <- function(x, ...) {
  keep_result_class(NextMethod(), x, "gridstat_odds")
}
