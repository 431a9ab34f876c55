# The two real seasons in inst/extdata, ranked in full at depth 3.

ranked <- function(name) {
  set.seed(15)
  table <- as.data.frame(raw_standings(fixture_season(name), ranking = 3L, depth = 3L, seeds = 7L))
  league <- fixture_league()
  table$division <- league$division[match(table$team, league$team)]
  table$conference <- league$conference[match(table$team, league$team)]
  table
}

row_of <- function(table, team) table[table$team == team, ]

test_that("real seasons satisfy what every ranking promises", {
  for (name in c("season_a", "season_b")) {
    table <- ranked(name)
    expect_identical(nrow(table), 32L)
    expect_identical(table$division, rep(0:7, each = 4), info = name)
    for (d in 0:7) expect_identical(table$div_rank[table$division == d], 1:4, info = name)
    for (c in 0:1) {
      expect_setequal(table$conf_rank[table$conference == c], 1:16)
      winners <- table$conference == c & table$div_rank == 1
      expect_setequal(table$conf_rank[winners], 1:4)
    }
    expect_setequal(table$draft_rank, 1:32)
    # Later playoff exits pick later; the champion picks last.
    by_pick <- table[order(table$draft_rank), ]
    expect_false(is.unsorted(by_pick$exit), info = name)
    expect_identical(by_pick$exit[32], 5L)
    # Within the same exit, better records pick later.
    for (e in unique(by_pick$exit)) {
      expect_false(is.unsorted(by_pick$win_pct[by_pick$exit == e]), info = name)
    }
    # Records are ordered within each division.
    for (d in 0:7) {
      expect_false(is.unsorted(-table$win_pct[table$division == d]), info = name)
    }
    # No tie needed a coin toss, so the seed does not matter.
    labels <- c(table$div_label, table$conf_label, table$draft_label)
    expect_false(any(labels == 130, na.rm = TRUE), info = name)
    set.seed(99)
    again <- as.data.frame(raw_standings(fixture_season(name)))
    expect_identical(again, table[names(again)], info = name)
  }
})

test_that("season_a: split rivals go to the division record", {
  # Teams 2 and 6 (10-6) split their games; 2 went 4-2 in the division, 6 3-3.
  table <- ranked("season_a")
  expect_identical(c(row_of(table, 2)$div_rank, row_of(table, 6)$div_rank), c(1L, 2L))
  expect_identical(c(row_of(table, 2)$div_label, row_of(table, 6)$div_label), c(32L, 32L))
  expect_equal(c(row_of(table, 2)$div_pct, row_of(table, 6)$div_pct), c(4 / 6, 3 / 6))
})

test_that("season_a: a three-way division tie restarts after common games", {
  # 4, 22 and 29 (7-9) are 2-2 against each other and 3-3 in the division;
  # against their common opponents 29 is 4-6, the others 5-5. Between 4 and
  # 22 head-to-head decides afresh (4 won both), then 22 beat 29 twice.
  table <- ranked("season_a")
  got <- table[match(c(4, 22, 29), table$team), c("div_rank", "div_label")]
  expect_identical(got$div_rank, 2:4)
  expect_identical(got$div_label, c(12L, 12L, 12L))
})

test_that("season_a: common games separate two 6-10 rivals", {
  # 24 and 3 split, both 2-4 in the division; 24 was 5-7 against common
  # opponents, 3 was 3-9.
  table <- ranked("season_a")
  expect_identical(row_of(table, 24)$div_rank, 3L)
  expect_identical(c(row_of(table, 24)$div_label, row_of(table, 3)$div_label), c(42L, 42L))
})

test_that("season_a: seeds and draft ties", {
  table <- ranked("season_a")
  # Division winners 21 and 12 (12-4): 21 won their only meeting.
  expect_identical(c(row_of(table, 21)$conf_rank, row_of(table, 12)$conf_rank), c(2L, 3L))
  expect_identical(row_of(table, 21)$conf_label, 22L)
  expect_true(is.na(row_of(table, 12)$conf_label))
  # 24 and 30, both 6-10 with the same strength of schedule in one
  # conference, pick by conference rank, the worse first.
  expect_identical(c(row_of(table, 24)$conf_rank, row_of(table, 30)$conf_rank), c(11L, 10L))
  expect_identical(c(row_of(table, 24)$draft_rank, row_of(table, 30)$draft_rank), c(9L, 10L))
  expect_identical(c(row_of(table, 24)$draft_label, row_of(table, 30)$draft_label),
                   c(150L, 150L))
})

test_that("season_b: a three-way wild-card tie", {
  # 13, 19 and 17 (9-8, three divisions) have not all met: the conference
  # record (13 is 7-5, the others 6-6) places 13; 19 and 17 then go to their
  # five common opponents, where 19 is 5-1 and 17 2-4.
  table <- ranked("season_b")
  got <- table[match(c(13, 19, 17), table$team), ]
  expect_identical(got$conf_rank, c(8L, 9L, 10L))
  expect_identical(got$conf_label, c(53L, 42L, NA))
})
