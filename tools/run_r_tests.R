# Runs the testthat suite against the package installed in build/rlib.
.libPaths(c(normalizePath("build/rlib"), .libPaths()))
testthat::test_dir("tests/testthat", package = "gridstat", load_package = "installed",
                   reporter = testthat::ProgressReporter$new(show_praise = FALSE),
                   stop_on_failure = TRUE)
