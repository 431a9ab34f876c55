# Two columns that tables of many seasons build natively in one pass: the
# words of tie-break labels and the numbers of seasons keyed by positive
# integers. Each is what R's own construction gives.

label_words_in_r <- function(label) {
  inner <- asNamespace("gridstat")
  text <- inner$label_codes()[label + 1L]
  levels(text) <- inner$label_levels()
  class(text) <- "factor"
  text
}

counted_in_r <- function(values) {
  values <- values[lengths(values) > 0]
  if (length(values) == 0) return(integer())
  span <- range(vapply(values, min, 0L), vapply(values, max, 0L))
  if (span[[1]] < 1L || span[[2]] > sum(lengths(values))) return(NULL)
  which(Reduce(`|`, lapply(values, function(x) tabulate(x, span[[2]]) > 0L)))
}

test_that("label words are R's factor of the label codes", {
  cases <- list(every_code = 0:150, missing = c(NA, 13L, NA), none = integer(),
                beyond = c(151L, 1000L, 42L), repeated = rep(c(130L, 22L, 150L), 40))
  for (name in names(cases)) {
    expect_identical(gridstat:::label_text(cases[[name]]), label_words_in_r(cases[[name]]),
                     label = name)
  }
})

test_that("seasons keyed by positive integers are counted as R counts them", {
  cases <- list(one_to_n = list(rep(1:5, each = 3)), gaps = list(c(1L, 4L, 4L, 2L)),
                two_tables = list(c(3L, 1L), c(2L, 2L)), one_empty = list(integer(), c(2L, 1L)),
                none = list(integer()), beyond_rows = list(c(1L, 9L)), zero = list(c(0L, 1L)),
                negative = list(c(-2L, 1L, 2L)), last_at_bound = list(c(4L, 1L), c(1L, 1L)))
  for (name in names(cases)) {
    expect_identical(gridstat:::counted_keys(cases[[name]]), counted_in_r(cases[[name]]),
                     label = name)
  }
  expect_null(gridstat:::counted_keys(list(c(1L, 9L))))
  expect_identical(gridstat:::counted_keys(list(c(3L, 1L), c(2L, 2L))), 1:3)
})
