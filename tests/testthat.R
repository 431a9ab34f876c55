library(testthat)
library(gridstat)

test_check("gridstat")
