# Argument checks shared by the exported functions. Every message names the
# argument or column at fault, so a user can find the mistake without reading
# the code; all of them run before any native routine is called.

fail <- function(...) stop(sprintf(...), call. = FALSE)

check_frame <- function(x, what, columns) {
  if (!is.data.frame(x)) fail("'%s' must be a data frame", what)
  missing <- setdiff(columns, names(x))
  if (length(missing) > 0) {
    fail("%s needs column '%s'", what, missing[[1]])
  }
  invisible(x)
}

check_complete <- function(values, column, what) {
  bad <- which(is.na(values))
  if (length(bad) > 0) {
    fail("column '%s' of %s is missing in row %d", column, what, bad[[1]])
  }
  invisible(values)
}

# Whole numbers arrive as integers or doubles; anything else, and any value
# outside [low, high], is a user mistake rather than something to round.
whole_column <- function(values, column, what, low = -.Machine$integer.max,
                         high = .Machine$integer.max, missing_ok = FALSE) {
  if (!is.numeric(values) && !(is.logical(values) && all(is.na(values)))) {
    fail("column '%s' of %s must be numeric", column, what)
  }
  if (!missing_ok) check_complete(values, column, what)
  present <- !is.na(values)
  bad <- which(present & (values != round(values) | values < low | values > high))
  if (length(bad) > 0) {
    fail("column '%s' of %s holds %s in row %d; expected a whole number%s",
         column, what, format(values[[bad[[1]]]]), bad[[1]], range_text(low, high))
  }
  as.integer(values)
}

range_text <- function(low, high) {
  bounded <- function(x) abs(x) < .Machine$integer.max
  if (bounded(low) && bounded(high)) return(sprintf(" from %d to %d", low, high))
  if (bounded(low)) return(sprintf(" of at least %d", low))
  ""
}

whole_number <- function(x, what, low, high = .Machine$integer.max) {
  if (!is.numeric(x) || length(x) != 1 || is.na(x) || x != round(x) ||
      x < low || x > high) {
    fail("'%s' must be a whole number%s", what, range_text(low, high))
  }
  as.integer(x)
}

flag <- function(x, what) {
  if (!is.logical(x) || length(x) != 1 || is.na(x)) {
    fail("'%s' must be TRUE or FALSE", what)
  }
  x
}

# An optional column with a default for every row.
column_or <- function(frame, column, default) {
  if (column %in% names(frame)) frame[[column]] else rep(default, nrow(frame))
}

display <- function(value) as.character(value)
