test_that("the datasets are the example files, the league with names beside its ids", {
  for (name in c("season_a", "season_b", "more_seasons")) {
    expect_identical(getExportedValue("gridstat", name), example_file(paste0(name, ".csv")),
                     label = name)
  }
  league <- gridstat::league
  ids <- example_league()
  expect_identical(league$team, ids$team)
  expect_identical(names(league), c("team", "name", "abbr", "division", "conference"))
  expect_false(anyDuplicated(league$name) > 0 || anyDuplicated(league$abbr) > 0)
  expect_match(league$abbr, "^[A-Z]{3}$")
  # The same teams share a division and a conference under either naming.
  expect_identical(match(league$division, unique(league$division)),
                   match(ids$division, unique(ids$division)))
  expect_identical(match(league$conference, unique(league$conference)),
                   match(ids$conference, unique(ids$conference)))
  named <- gridstat::standings(gridstat::season_b, league)
  plain <- gridstat::standings(example_season(), ids)
  expect_identical(named$team, plain$team)
  expect_identical(named$division, league$division[match(plain$team, league$team)])
  expect_identical(named$draft_rank, plain$draft_rank)
})
