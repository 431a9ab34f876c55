test_that("the odds record their seasons and give each probability its standard error", {
  run <- odds_run(n_sims = 60)
  odds <- run$summary
  expect_identical(attr(odds, "n_sims"), 60L)
  wide <- summary(run)
  expect_identical(wide, summary(odds))
  shares <- grep("^p_", names(odds), value = TRUE)
  errors <- sub("^p_", "se_", shares)
  expect_identical(names(wide), c(names(odds), errors))
  for (column in names(odds)) expect_identical(wide[[column]], odds[[column]])
  for (k in seq_along(shares)) {
    p <- odds[[shares[[k]]]]
    expect_equal(wide[[errors[[k]]]], sqrt(p * (1 - p) / 60), label = errors[[k]])
  }
  # Summarising the summary recomputes the errors rather than adding more.
  expect_identical(summary(wide), wide)
})

test_that("the long form is the wide table one row per team and outcome", {
  for (kind in c("numbers", "factors")) {
    renamed <- renamed_league(kind)
    odds <- odds_run()$summary
    odds$team <- renamed$rename(odds$team)
    long <- odds_long(odds)
    shares <- grep("^p_", names(odds), value = TRUE)
    expect_identical(nrow(long), 32L * length(shares))
    expect_identical(levels(long$outcome), sub("^p_", "", shares))
    expect_identical(long$team, rep(odds$team, each = length(shares)))
    expect_identical(as.character(long$outcome), rep(sub("^p_", "", shares), 32))
    cells <- cbind(rep(1:32, each = length(shares)), match(paste0("p_", long$outcome), shares))
    expect_identical(long$probability, as.matrix(as.data.frame(odds)[shares])[cells])
    expect_equal(long$std_error, sqrt(long$probability * (1 - long$probability) / 40))
    expect_identical(summary(odds, form = "long"), long)
  }
  # Draft slots and seeds are each shared out in full.
  long <- odds_long(odds_run()$summary)
  picks <- long[grepl("^pick_", long$outcome), ]
  expect_equal(as.vector(tapply(picks$probability, picks$team, sum)), rep(1, 32))
  expect_equal(as.vector(tapply(picks$probability, as.character(picks$outcome), sum)), rep(1, 32))
})

test_that("a table that lost its season count needs n_sims given", {
  odds <- odds_run()$summary
  rebuilt <- as.data.frame(odds)[c("team", "division", "conference", "p_playoffs")]
  attr(rebuilt, "n_sims") <- NULL
  expect_user_error(odds_long(rebuilt), paste(
    "'n_sims' is not recorded in 'odds'; give the number of simulated seasons"))
  long <- odds_long(rebuilt, n_sims = 40)
  expect_equal(long$std_error, sqrt(odds$p_playoffs * (1 - odds$p_playoffs) / 40))
  expect_user_error(odds_long(rebuilt, n_sims = 0),
                    "'n_sims' must be a whole number of at least 1")
  expect_user_error(odds_long(rebuilt[c("team", "division", "conference")], 40),
                    "'odds' has no probability columns (named p_...)")
})
