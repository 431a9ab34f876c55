# Seasons as the user names them: a column `sim` or `season` of whole numbers,
# years, strings or factors (dates too). The routines number the seasons of a
# call 1..n: the distinct values its tables name, in sorted order (numbers by
# value, strings byte by byte, factors by their levels), so that time and
# memory follow the seasons present, not the largest label. Every result maps
# the numbers back, under the user's column name and in the user's type. A
# table without the column holds one season.

season_column <- function(frame, what) {
  columns <- names(frame)
  sim <- any(columns == "sim", na.rm = TRUE)
  season <- any(columns == "season", na.rm = TRUE)
  if (sim && season) fail("%s has both columns 'sim' and 'season'; keep one of them", what)
  if (!sim && !season) return(NULL)
  name <- if (sim) "sim" else "season"
  values <- .subset2(frame, name)
  if (!typeof(values) %in% c("integer", "double", "character") || is.array(values)) {
    fail("column '%s' of %s must hold numbers, strings or factors", name, what)
  }
  check_complete(values, name, what)
  list(name = name, values = values, what = what)
}

# The seasons of a call, named by the tables that hold its games (`tables`,
# named by what they are: games, or played and remaining), with the season
# number of every row of each table in `ids`. A clinching analysis reads one
# season in a few short tables, so the walk is kept to plain loops.
season_index <- function(tables) {
  columns <- list()
  any_games <- FALSE
  for (what in names(tables)) {
    check_frame(tables[[what]], what, character())
    columns[what] <- list(season_column(tables[[what]], what))
    any_games <- any_games || nrow(tables[[what]]) > 0L
  }
  given <- columns[!vapply(columns, is.null, NA)]
  # Without season columns the call has one season, or none without games.
  index <- list(name = "sim", keys = if (any_games) 1L else integer(), what = NULL)
  if (length(given) > 0) {
    index$name <- given[[1]]$name
    index$what <- given[[1]]$what
    for (column in given[-1]) same_name(column, index)
    index$keys <- if (all(vapply(given, first_season_only, NA))) 1L else season_keys(given)
  }
  # Plain integers whose distinct values run 1..n are their own season
  # numbers; the columns need no further pass.
  n <- length(index$keys)
  numbered <- length(given) > 0 && n > 0
  for (column in given) numbered <- numbered && plain_integers(column$values)
  numbered <- numbered && index$keys[[1]] == 1L && index$keys[[n]] == n
  index$ids <- list()
  for (what in names(tables)) {
    column <- columns[[what]]
    index$ids[[what]] <- if (numbered && !is.null(column)) column$values
                         else season_ids(column, index, what, nrow(tables[[what]]))
  }
  index
}

# A column of season 1 alone, as an analysis of one season often names it.
first_season_only <- function(column) {
  values <- column$values
  # A column of ones ends in one: a column of many seasons mostly fails there.
  plain_integers(values) && length(values) > 0L && values[[length(values)]] == 1L &&
    min(values) == 1L && max(values) == 1L
}

# The distinct seasons of several tables in sorted order, which must name
# them alike: numbers with numbers, otherwise values of one class (c() joins
# the levels of factors).
season_keys <- function(given) {
  values <- lapply(given, `[[`, "values")
  # Plain integers are all numbers, so they name their seasons alike.
  if (all(vapply(values, plain_integers, NA))) {
    counted <- counted_keys(values)
    if (!is.null(counted)) return(counted)
  }
  kind <- function(column) {
    if (is.numeric(column$values) && !is.object(column$values)) "numbers"
    else paste(class(column$values)[[1]], "values")
  }
  kinds <- vapply(given, kind, "")
  differ <- which(kinds != kinds[[1]])
  if (length(differ) > 0) {
    fail("%s names its seasons with %s and %s with %s; name them alike",
         given[[differ[[1]]]]$what, kinds[[differ[[1]]]], given[[1]]$what, kinds[[1]])
  }
  sort(unique(do.call(c, unname(values))), method = "radix")
}

# Seasons numbered by positive integers, the common case, are counted rather
# than hashed when the numbers reach no further than the rows; and when they
# run 1..n, every number is its own season number.
plain_integers <- function(x) is.integer(x) && !is.object(x)

counted_keys <- function(values) counted_seasons_routine(unname(values))

numbered_seasons <- function(values, keys) {
  n <- length(keys)
  if (!plain_integers(values) || !plain_integers(keys) || n == 0 || length(values) == 0) {
    return(FALSE)
  }
  keys[[1]] == 1L && keys[[n]] == n && min(values) >= 1L && max(values) <= n
}

# Season numbers of positive integers (years, say) from a table indexed by
# value, which is quicker than hashing them; NA for values not among the
# keys. NULL when the keys reach too far for such a table.
looked_up <- function(values, keys) {
  if (!plain_integers(values) || !plain_integers(keys) || length(keys) == 0 ||
      length(values) == 0) {
    return(NULL)
  }
  high <- keys[[length(keys)]]
  if (keys[[1]] < 1L || high > 4L * (length(values) + length(keys))) return(NULL)
  lookup <- rep.int(NA_integer_, high)
  lookup[keys] <- seq_along(keys)
  low <- min(values)
  if (low < 1L) values[values < 1L] <- NA_integer_
  lookup[values]
}

same_name <- function(column, index) {
  if (!is.null(index$what) && column$name != index$name) {
    fail("%s names its seasons in column '%s' and %s in column '%s'; use one name",
         column$what, column$name, index$what, index$name)
  }
}

# Season numbers of a table's rows: a row's season must be one of the call's.
season_ids <- function(column, index, what, n) {
  if (is.null(column)) {
    if (length(index$keys) > 1 && n > 0) {
      fail("%s needs column '%s': %s holds %d seasons", what, index$name, index$what,
           length(index$keys))
    }
    return(rep.int(1L, n))
  }
  same_name(column, index)
  if (numbered_seasons(column$values, index$keys)) return(column$values)
  ids <- looked_up(column$values, index$keys)
  if (is.null(ids)) ids <- match(column$values, index$keys)
  if (anyNA(ids)) {
    bad <- which(is.na(ids))[[1]]
    fail("row %d of %s is in season '%s', which has no games", bad, what,
         display(column$values[[bad]]))
  }
  ids
}

# The user's season of every season number, as a named column.
season_values <- function(index, ids) {
  column <- list(index$keys[ids])
  names(column) <- index$name
  column
}

n_seasons <- function(index) length(index$keys)
