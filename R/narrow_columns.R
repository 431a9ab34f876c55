# Tables sent back from workers in their smallest types, and the parts of a
# table put together again.

# Each column in the smallest of raw, integer and double that holds every
# value exactly, its own type kept in attribute "types" for bind_columns.
narrow_columns <- function(columns) {
  narrowed <- lapply(columns, function(x) {
    if (anyNA(x)) return(x)
    if (is.double(x) && all(abs(range(x, 0)) <= .Machine$integer.max)) {
      whole <- as.integer(x)
      if (all(whole == x)) x <- whole
    }
    # With 0 in the range an empty column narrows too.
    if (is.integer(x) && all(range(x, 0L) %in% 0:255)) x <- as.raw(x)
    x
  })
  attributes(narrowed) <- c(attributes(columns), list(types = vapply(columns, typeof, "")))
  narrowed
}

# Columns of several parts of one table, concatenated, in their own types
# again where the parts were narrowed.
bind_columns <- function(parts) {
  columns <- names(parts[[1]])
  bound <- stats::setNames(lapply(columns, function(column) {
    unlist(lapply(parts, `[[`, column), use.names = FALSE)
  }), columns)
  types <- attr(parts[[1]], "types")
  if (is.null(types)) return(bound)
  Map(`storage.mode<-`, bound, types)
}
