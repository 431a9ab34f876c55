week_games <- function() {
  games <- example_season()
  games <- games[games$week == 1, c("away", "home")]
  games$result <- NA_integer_
  games$result[1:3] <- c(7L, -3L, 0L)
  games
}
week_ratings <- function() data.frame(team = 0:31, elo = 1400 + 7 * (0:31))

test_that("a simulated week is the rating routine's answer with the user's teams", {
  games <- week_games()
  ratings <- week_ratings()
  set.seed(11)
  raw <- .Call(routine("elo_week"), rep(1L, nrow(games)), games$away, games$home,
               double(nrow(games)), rep(TRUE, nrow(games)), rep(FALSE, nrow(games)),
               games$result, rep(1L, 32), 0:31, ratings$elo)
  for (kind in c("numbers", "strings", "factors")) {
    rename <- renamed_league(kind)$rename
    renamed <- rename_games(games, rename)
    set.seed(11)
    week <- simulate_week(renamed, data.frame(team = rename(ratings$team), elo = ratings$elo))
    expect_identical(week$games$result, raw$result)
    expect_identical(week$games$away, renamed$away)
    expect_identical(week$games$away_elo, raw$away_elo)
    expect_identical(week$games$home_elo, raw$home_elo)
    expect_identical(week$ratings$team, rename(ratings$team))
    expect_identical(week$ratings$elo, raw$elo)
  }
  expect_identical(raw$result[1:3], c(7L, -3L, 0L))
  expect_false(anyNA(raw$result))
})

test_that("ratings without seasons start every season of the games", {
  games <- week_games()
  two <- rbind(cbind(sim = 1L, games), cbind(sim = 2L, games))
  two$amplify <- rep(c(FALSE, TRUE), each = nrow(games))
  ratings <- week_ratings()
  set.seed(5)
  week <- simulate_week(two, ratings)
  set.seed(5)
  raw <- .Call(routine("elo_week"), two$sim, two$away, two$home,
               double(nrow(two)), rep(TRUE, nrow(two)), two$amplify, two$result,
               rep(1:2, each = 32), rep(0:31, 2), rep(ratings$elo, 2))
  expect_identical(week$ratings$sim, rep(1:2, each = 32))
  expect_identical(week$ratings$elo, raw$elo)
  expect_identical(week$games$result, raw$result)

  per_season <- cbind(sim = rep(2:1, each = 32), rbind(ratings, ratings))
  per_season$elo[1:32] <- per_season$elo[1:32] + 50
  week <- simulate_week(two, per_season)
  expect_identical(week$games$home_elo[two$sim == 2], ratings$elo[two$home[two$sim == 2] + 1] + 50)
  expect_identical(week$ratings$sim, per_season$sim)
})

test_that("mistakes in a week's games or ratings are named", {
  games <- week_games()
  ratings <- week_ratings()
  cases <- list(
    list(games[-2], ratings, "games needs column 'home'"),
    list(games, ratings[1], "ratings needs column 'elo'"),
    list(transform(games, home = replace(home, 4, 40)), ratings,
         "team '40' in column 'home' of games has no rating"),
    list(transform(games, away = replace(away, 2, NA)), ratings,
         "column 'away' of games is missing in row 2"),
    list(transform(games, result = replace(result, 5, 2.5)), ratings,
         "column 'result' of games holds 2.5 in row 5; expected a whole number"),
    list(transform(games, home_field = 1), ratings,
         "column 'home_field' of games must be TRUE or FALSE"),
    list(transform(games, home_adjust = "a"), ratings,
         "column 'home_adjust' of games must be numeric"),
    list(games, rbind(ratings, ratings[3, ]), "team '2' has two ratings in season '1'"),
    list(games, transform(ratings, elo = replace(elo, 7, NA)),
         "column 'elo' of ratings is missing in row 7")
  )
  for (case in cases) expect_user_error(simulate_week(case[[1]], case[[2]]), case[[3]])
})

test_that("a week refuses what the other functions refuse", {
  games <- week_games()
  ratings <- week_ratings()
  two <- rbind(cbind(sim = 1L, games), cbind(sim = 2L, games))
  per_season <- cbind(sim = rep(1:2, each = 32), rbind(ratings, ratings))
  # The first game of season 2 has no rating for its away team.
  unrated <- per_season[!(per_season$sim == 2 & per_season$team == games$away[[1]]), ]
  expect_user_errors(list(
    list(quote(simulate_week(transform(games, home = replace(home, 3, away[3])), ratings)),
         sprintf("row 3 of games has team '%d' playing itself", games$away[[3]])),
    list(quote(simulate_week(games, transform(ratings, elo = replace(elo, 2, Inf)))),
         "column 'elo' of ratings holds Inf in row 2; expected a finite number from -100000 to 100000"),
    list(quote(simulate_week(games, transform(ratings, elo = replace(elo, 5, -1e300)))),
         "column 'elo' of ratings holds -1e+300 in row 5; expected a finite number from -100000 to 100000"),
    list(quote(simulate_week(transform(games, home_adjust = replace(double(nrow(games)), 4, Inf)), ratings)),
         "column 'home_adjust' of games holds Inf in row 4; expected a finite number from -1000 to 1000"),
    list(quote(simulate_week(games, transform(ratings, sim = 2L))),
         "row 1 of ratings is in season '2', which has no games"),
    list(quote(simulate_week(two, unrated)),
         sprintf("team '%d' in column 'away' of games has no rating in season '2' (row %d)",
                 games$away[[1]], nrow(games) + 1L)),
    list(quote(simulate_week(games, transform(ratings, team = replace(team, 6, NA)))),
         "column 'team' of ratings is missing in row 6")
  ))
})

test_that("seven units of home_adjust are 25 rating points, one point of expected margin", {
  ratings <- data.frame(team = c(0, 1), elo = c(1500, 1500))
  games <- data.frame(away = rep(0, 2000), home = 1, home_field = FALSE)
  play <- function(games, ratings) {
    set.seed(11)
    simulate_week(games, ratings)
  }
  plain <- play(games, ratings)
  helped <- play(transform(games, home_adjust = 7), ratings)
  # The same draws with the home team 25 rating points stronger give the same week.
  stronger <- play(games, transform(ratings, elo = c(1500, 1525)))
  expect_identical(helped$games$result, stronger$games$result)
  expect_equal(helped$ratings$elo - ratings$elo, stronger$ratings$elo - c(1500, 1525))
  # Every margin moves up by one point, or from -1 to 1 where rounding away
  # from zero crosses it.
  shift <- helped$games$result - plain$games$result
  expect_true(all(shift == 1L | (shift == 2L & plain$games$result == -1L)))
  expect_true(any(shift == 2L))
})

test_that("teams of the games find their ratings by their text, whatever the two types", {
  games <- week_games()
  ratings <- week_ratings()
  set.seed(4)
  plain <- simulate_week(games, ratings)
  kinds <- list(integers = as.integer, doubles = as.double, strings = as.character,
                factors = factor)
  cases <- list(c("doubles", "integers"), c("integers", "doubles"), c("doubles", "doubles"),
                c("strings", "integers"), c("integers", "strings"), c("factors", "doubles"))
  for (case in cases) {
    rated <- data.frame(team = kinds[[case[[2]]]](ratings$team), elo = ratings$elo)
    set.seed(4)
    week <- simulate_week(rename_games(games, kinds[[case[[1]]]]), rated)
    expect_identical(week$games$result, plain$games$result, label = paste(case, collapse = "/"))
    expect_identical(week$games[c("away_elo", "home_elo")], plain$games[c("away_elo", "home_elo")])
    expect_identical(week$ratings$elo, plain$ratings$elo)
  }
})

# Ten seasons of the week whose teams go by names of their own in every
# season ("s3 t12"), so that far more seasons and teams exist than rows.
named_seasons <- function(n = 10) {
  games <- week_games()
  ratings <- week_ratings()
  name <- function(sim, team) sprintf("s%d t%d", sim, team)
  sim <- rep(seq_len(n), each = nrow(games))
  rated <- rep(seq_len(n), each = 32)
  list(games = data.frame(sim = sim, away = name(sim, games$away), home = name(sim, games$home),
                          result = games$result),
       ratings = data.frame(sim = rated, team = name(rated, ratings$team),
                            elo = ratings$elo + rated),
       numbered = list(games = data.frame(sim = sim, away = games$away, home = games$home,
                                          result = games$result),
                       ratings = data.frame(sim = rated, team = ratings$team,
                                            elo = ratings$elo + rated)))
}

test_that("seasons whose teams have names of their own are rated season by season", {
  named <- named_seasons()
  set.seed(8)
  week <- simulate_week(named$games, named$ratings)
  set.seed(8)
  plain <- simulate_week(named$numbered$games, named$numbered$ratings)
  expect_identical(week$games$result, plain$games$result)
  expect_identical(week$ratings$elo, plain$ratings$elo)
  # A game of season 8 whose home team has a rating in season 7 only.
  row <- 7 * nrow(week_games()) + 2
  moved <- named$games
  moved$home[[row]] <- sub("^s8", "s7", moved$home[[row]])
  expect_user_errors(list(
    list(quote(simulate_week(moved, named$ratings)),
         sprintf("team '%s' in column 'home' of games has no rating in season '8' (row %d)",
                 moved$home[[row]], row)),
    list(quote(simulate_week(named$games, rbind(named$ratings, named$ratings[100, ]))),
         "team 's4 t3' has two ratings in season '4'")
  ))
})
