# Every function called with seasons keyed in any way gives the answer of the
# same seasons numbered 1..n in sorted order, with the user's keys, in the
# user's column and type, in place of the numbers.
expect_keyed <- function(keyed, numbered, case, label) {
  expect_identical(names(keyed)[[1]], case$column, label = label)
  expect_identical(keyed[[1]], sort(case$keys)[numbered$sim], label = label)
  expect_identical(keyed[-1], numbered[-1], label = label)
}

test_that("standings and draft order take season keys of any type", {
  league <- example_league()
  for (kind in names(season_key_cases)) {
    case <- season_key_cases[[kind]]
    games <- two_seasons(case$keys, case$column)
    set.seed(1)
    keyed <- standings(games, league, complete = c(TRUE, FALSE))
    set.seed(1)
    numbered <- standings(numbered_like(case), league, complete = c(TRUE, FALSE))
    expect_keyed(keyed, numbered, case, kind)
    expect_identical(nrow(keyed), 64L)

    ranks <- keyed[rev(seq_len(nrow(keyed))), ]
    set.seed(2)
    picks <- draft_order(games, league, ranks)
    ranks[[1]] <- numbered$sim[rev(seq_len(nrow(numbered)))]
    names(ranks)[[1]] <- "sim"
    set.seed(2)
    expect_keyed(picks, draft_order(numbered_like(case), league, ranks), case, kind)
  }
})

test_that("clinching and a simulated week take season keys of any type", {
  league <- example_league()
  ratings <- data.frame(team = league$team, elo = 1500 + 3 * league$team)
  for (kind in names(season_key_cases)) {
    case <- season_key_cases[[kind]]
    split <- function(games) {
      regular <- games[games$type == 0, ]
      list(played = regular[regular$week <= 16, ],
           remaining = regular[regular$week > 16, c(names(games)[[ncol(games)]], "away", "home")])
    }
    keyed <- split(two_seasons(case$keys, case$column))
    numbered <- split(numbered_like(case))
    odds <- clinching(keyed$played, keyed$remaining, league, seeds = c(6, 7))
    plain <- clinching(numbered$played, numbered$remaining, league, seeds = c(6, 7))
    expect_keyed(odds$status, plain$status, case, kind)
    expect_keyed(odds$scenarios[-1], plain$scenarios[-1], case, kind)

    week <- keyed$remaining
    set.seed(3)
    played <- simulate_week(week, ratings)
    set.seed(3)
    expected <- simulate_week(numbered$remaining, ratings)
    expect_identical(played$games[-1], expected$games[-1], label = kind)
    expect_keyed(played$ratings, expected$ratings, case, kind)
    # Ratings given per season, in any order of their rows.
    set.seed(4)
    again <- simulate_week(week, played$ratings[64:1, ])
    set.seed(4)
    numbered_again <- simulate_week(numbered$remaining, expected$ratings[64:1, ])
    expect_identical(again$games$result, numbered_again$games$result, label = kind)
    expect_keyed(again$ratings, numbered_again$ratings, case, kind)
  }
})

test_that("season keys that cannot be matched up are named", {
  league <- example_league()
  games <- two_seasons(c(2023, 2024), "season")
  ranks <- standings(games, league)
  regular <- games[games$type == 0, ]
  ratings <- data.frame(team = league$team, elo = 1500)
  cases <- list(
    list(quote(standings(transform(games, sim = 1L), league)),
         "games has both columns 'sim' and 'season'; keep one of them"),
    list(quote(draft_order(games, league, transform(ranks, season = 2025))),
         "row 1 of ranks is in season '2025', which has no games"),
    list(quote(draft_order(games, league, ranks[-1])),
         "ranks needs column 'season': games holds 2 seasons"),
    list(quote(draft_order(games, league, transform(ranks, sim = season, season = NULL))),
         "ranks names its seasons in column 'sim' and games in column 'season'; use one name"),
    list(quote(clinching(regular, transform(regular, season = as.character(season)), league)),
         "remaining names its seasons with character values and played with numbers; name them alike"),
    list(quote(clinching(regular[regular$season == 2023, -ncol(regular)], regular, league)),
         "played needs column 'season': remaining holds 2 seasons"),
    list(quote(simulate_week(regular, transform(ratings, season = 2022))),
         "row 1 of ratings is in season '2022', which has no games"),
    list(quote(simulate_week(regular, transform(ratings, season = TRUE))),
         "column 'season' of ratings must hold numbers, strings or factors")
  )
  expect_user_errors(cases)
})
