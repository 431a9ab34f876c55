# Argument checks shared by the exported functions. Every message names the
# argument, column, row or team at fault and is raised from the function the
# user called, so a user can find the mistake without reading the code; all
# of them run before any native routine is called.

# The error's call is the function the user called, by name: R then prints
# "Error in standings() : ..." whichever helper found the mistake. On a
# worker no exported function runs and the call stays empty until the session
# raises the error again (see run_on_workers).
fail <- function(...) {
  stop(structure(class = c("gridstat_error", "error", "condition"),
                 list(message = sprintf(...), call = user_call())))
}

warn <- function(...) {
  warning(warningCondition(sprintf(...), class = "gridstat_warning", call = user_call()))
}

# The outermost frame that runs a function the user can call: an export of
# the package, by its name, or one of its methods, by the generic's name.
user_call <- function() {
  entries <- user_entries()
  for (frame in seq_len(sys.nframe())) {
    running <- sys.function(frame)
    for (name in names(entries)) {
      if (identical(running, entries[[name]])) return(call(name))
    }
  }
  NULL
}

user_entries <- function() {
  namespace <- environment(user_call)
  exports <- getNamespaceExports(namespace)
  methods <- getNamespaceInfo(namespace, "S3methods")
  c(mget(exports, envir = namespace, mode = "function", ifnotfound = list(NULL)),
    stats::setNames(mget(methods[, 3], envir = namespace, mode = "function",
                         ifnotfound = list(NULL)), methods[, 1]))
}

# A warning of the package, raised from the function the user called.
warn <- function(...) {
  warning(structure(class = c("gridstat_warning", "warning", "condition"),
                    list(message = sprintf(...), call = user_call())))
}

# An argument under its old name, among the `...` of a method, still works,
# with a warning that names the new one.
renamed_argument <- function(value, dots, old, new) {
  if (!old %in% names(dots)) return(value)
  if (!is.null(value)) fail("give '%s' only; '%s' is its old name", new, old)
  warn("argument '%s' is deprecated; use '%s' instead", old, new)
  dots[[old]]
}

# R's own message for a missing argument names the helper that first reads it.
check_given <- function(...) {
  caller <- parent.frame()
  for (name in c(...)) {
    if (eval(call("missing", as.name(name)), caller)) {
      fail("argument '%s' is missing, with no default", name)
    }
  }
}

# One of a few choices, as match.arg() takes them (the whole default vector
# stands for the first), with a message of the package's own.
choice <- function(x, choices, what) {
  if (identical(x, choices)) return(choices[[1]])
  at <- if (is.character(x) && length(x) == 1 && !is.na(x)) pmatch(x, choices) else NA
  if (is.na(at)) {
    fail("'%s' must be one of %s", what, paste0("'", choices, "'", collapse = ", "))
  }
  choices[[at]]
}

check_frame <- function(x, what, columns) {
  if (!is.data.frame(x)) fail("'%s' must be a data frame", what)
  missing <- columns[!columns %in% names(x)]
  if (length(missing) > 0) {
    fail("%s needs column '%s'", what, missing[[1]])
  }
  invisible(x)
}

check_complete <- function(values, column, what) {
  if (!anyNA(values)) return(invisible(values))
  bad <- which(is.na(values))
  fail("column '%s' of %s is missing in row %d", column, what, bad[[1]])
}

# Whole numbers arrive as integers or doubles; anything else, and any value
# outside [low, high], is a user mistake rather than something to round.
whole_column <- function(values, column, what, low = -.Machine$integer.max,
                         high = .Machine$integer.max, missing_ok = FALSE) {
  if (!is.numeric(values) && !(is.logical(values) && all(is.na(values)))) {
    fail("column '%s' of %s must be numeric", column, what)
  }
  if (!missing_ok) check_complete(values, column, what)
  # Integers in range, the common case, are checked by their range alone.
  if (is.integer(values) && in_range(values, low, high)) return(values)
  present <- !is.na(values)
  bad <- which(present & (values != round(values) | values < low | values > high))
  if (length(bad) > 0) {
    fail("column '%s' of %s holds %s in row %d; expected a whole number%s",
         column, what, format(values[[bad[[1]]]]), bad[[1]], range_text(low, high))
  }
  as.integer(values)
}

# Doubles that must be finite and within a bound, for the ratings model.
bounded_column <- function(values, column, what, bound) {
  if (!is.numeric(values)) fail("column '%s' of %s must be numeric", column, what)
  check_complete(values, column, what)
  # The smallest and the largest value are within the bound only when every
  # value is.
  span <- if (length(values) > 0) range(values) else 0
  if (all(is.finite(span) & abs(span) <= bound)) return(as.double(values))
  bad <- which(!is.finite(values) | abs(values) > bound)
  if (length(bad) > 0) {
    fail("column '%s' of %s holds %s in row %d; expected a finite number from %s to %s",
         column, what, format(values[[bad[[1]]]]), bad[[1]], format(-bound, scientific = FALSE),
         format(bound, scientific = FALSE))
  }
  as.double(values)
}

# Whether every value that is not NA lies within [low, high], in two passes
# that allocate nothing.
in_range <- function(values, low, high) {
  length(values) == 0 || all(is.na(values)) ||
    min(values, na.rm = TRUE) >= low && max(values, na.rm = TRUE) <= high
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

# One value for every season, or one per season in the order of the call's
# seasons (see season_index).
per_season <- function(x, n_seasons, ok, what, expected) {
  if (!length(x) %in% c(1L, n_seasons) || !ok(x)) {
    fail("'%s' must be %s, once or once per season (%d)", what, expected, n_seasons)
  }
  rep_len(x, n_seasons)
}

# A data frame of columns the package made, all of one length: without the
# checks of data.frame() or list2DF(), which a table of many seasons or a
# short call would pay for in time.
frame_of <- function(columns) {
  n <- if (length(columns) > 0) length(columns[[1]]) else 0L
  attr(columns, "row.names") <- .set_row_names(n)
  class(columns) <- "data.frame"
  columns
}

# An optional column with a default for every row.
column_or <- function(frame, column, default) {
  if (column %in% names(frame)) frame[[column]] else rep(default, nrow(frame))
}

display <- function(value) as.character(value)

# Games that must all be regular-season games: the remaining games of a
# clinching analysis and the schedule of a simulation.
check_regular <- function(type, what) {
  playoff <- which(type != 0L)
  if (length(playoff) > 0) {
    fail("%s holds regular-season games only; row %d has type %d", what, playoff[[1]],
         type[[playoff[[1]]]])
  }
  invisible(type)
}

check_opponents <- function(away, home, names, what) {
  same <- away == home
  if (!any(same)) return(invisible())
  itself <- which(same)
  if (length(itself) > 0) {
    fail("row %d of %s has team '%s' playing itself", itself[[1]], what,
         display(names[[itself[[1]]]]))
  }
}

# The columns of the rating model that a game may carry, checked alike for a
# week and for a schedule. A rating or home adjustment beyond the bounds says
# nothing a game could show, and would put expected margins out of reach of
# any score.
rating_bound <- 1e5
adjust_bound <- 1e3

week_columns <- function(games, what) {
  list(home_adjust = bounded_column(column_or(games, "home_adjust", 0), "home_adjust", what,
                                    adjust_bound),
       home_field = logical_column(games, "home_field", TRUE, what),
       amplify = logical_column(games, "amplify", FALSE, what))
}

logical_column <- function(frame, column, default, what) {
  values <- column_or(frame, column, default)
  if (!is.logical(values)) fail("column '%s' of %s must be TRUE or FALSE", column, what)
  check_complete(values, column, what)
  values
}

rating_column <- function(ratings) {
  bounded_column(ratings$elo, "elo", "ratings", rating_bound)
}
