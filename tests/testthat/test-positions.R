positions_of <- function(x, value) .Call(routine("positions_of"), x, value)

test_that("positions of a value come back 1-based and in order", {
  cases <- list(
    list(x = c(3L, 1L, 3L), value = 3L, expected = c(1L, 3L)),
    list(x = c(3L, 1L, 3L), value = 2L, expected = integer()),
    list(x = integer(), value = 1L, expected = integer()),
    list(x = c(1L, NA, 5L, NA), value = NA_integer_, expected = c(2L, 4L)),
    list(x = c(4L, 4L), value = 4, expected = c(1L, 2L)),
    list(x = c(NA, 2L), value = NA, expected = 1L),
    list(x = c(-1L, 0L), value = -1L, expected = 1L)
  )
  for (case in cases) {
    expect_identical(positions_of(case$x, case$value), case$expected)
  }
})

test_that("bad arguments end in one R error with an empty call", {
  type_message <- function(actual) {
    sprintf("Invalid input type, expected 'integer' actual '%s'", actual)
  }
  cases <- list(
    list(x = c(1, 2), value = 1L, message = type_message("double")),
    list(x = NULL, value = 1L, message = type_message("NULL")),
    list(x = c(TRUE, FALSE), value = 1L, message = type_message("logical")),
    list(x = "a", value = 1L, message = type_message("character")),
    list(x = list(1L), value = 1L, message = type_message("list")),
    list(x = 1L, value = 2.5, message = "Expected single integer value"),
    list(x = 1L, value = NaN, message = "Expected single integer value"),
    list(x = 1L, value = 1e10, message = "Expected single integer value"),
    list(x = 1L, value = Inf, message = "Expected single integer value"),
    list(x = 1L, value = c(1L, 2L), message = "Expected single integer value"),
    list(x = 1L, value = integer(), message = "Expected single integer value"),
    list(x = 1L, value = NULL, message = "Expected single integer value"),
    list(x = 1L, value = "1", message = "Expected single integer value"),
    list(x = 1L, value = TRUE, message = "Expected single integer value"),
    list(x = 1L, value = list(1L), message = "Expected single integer value"),
    # Arguments are converted left to right.
    list(x = c(1, 2), value = 2.5, message = type_message("double"))
  )
  for (case in cases) {
    err <- tryCatch(positions_of(case$x, case$value), error = identity)
    expect_s3_class(err, "error")
    expect_identical(conditionMessage(err), case$message)
    expect_null(conditionCall(err))
  }
})

test_that("a factor vector is searched by its codes", {
  expect_identical(positions_of(factor(c("b", "a", "b")), 2L), c(1L, 3L))
})

test_that("routines are registered and reachable only through their symbols", {
  routines <- getDLLRegisteredRoutines("gridstat")$.Call
  expect_true("_gridstat_positions_of_cpp" %in% names(routines))
  expect_identical(routines[["_gridstat_positions_of_cpp"]]$numParameters, 2L)
  expect_error(
    .Call("_gridstat_positions_of_cpp", 1L, 1L, PACKAGE = "gridstat"),
    "not available"
  )
})
