# The division races of season_b before its final week, for three teams.
final_week_needs <- function(...) {
  league <- fixture_csv("league.csv")
  games <- fixture_csv("season_b.csv")
  regular <- games[games$type == 0, ]
  list(league = league, played = regular[regular$week <= 17, ],
       week = regular[regular$week == 18, c("away", "home")],
       needs = clinching_scenarios(regular[regular$week <= 17, ],
                                   regular[regular$week == 18, c("away", "home")], league,
                                   seeds = 7, goals = "division", teams = c(0, 3, 16), ...))
}

test_that("scenarios come as typed rows with their work and league-style lines", {
  s <- final_week_needs()
  needs <- s$needs
  expect_s3_class(needs, "gridstat_scenarios")
  expect_named(needs, c("team", "goal", "kind", "term", "game", "condition"))
  expect_type(needs$term, "integer")
  expect_true(all(needs$team %in% c(0, 3, 16)))
  expect_true(all(needs$goal == "division"))
  expect_true(all(needs$kind %in% c("clinch", "eliminated", "coin_toss")))
  expect_match(needs$condition, "^[0-9]+ (win|loss|win or tie|loss or tie)$|game")
  work <- attr(needs, "work")
  expect_equal(nrow(work), 3)
  expect_true(all(work$complete))
  # The answer's terms are proved the fewest: no more than the first cover's.
  expect_true(all(work$fewest))
  terms <- vapply(split(paste(needs$kind, needs$term), factor(needs$team, work$team)),
                  function(keys) length(unique(keys)), 0L)
  expect_true(all(terms <= work$first_terms & (terms > 0) == (work$first_terms > 0)))
  expect_true(all(work$cover_seconds <= work$seconds))
  lines <- format(needs)
  expect_length(lines, nrow(unique(needs[c("team", "goal", "kind")])))
  expect_match(lines[[1]], "^0 clinches the division with: 0 win \\+ 16 loss$")
  expect_output(print(needs), "is eliminated from the division with:")
  expect_equal(sum(summary(needs)$clinch), nrow(unique(needs[needs$kind == "clinch",
                                                             c("team", "term")])))
})

# Playing one outcome of every term's games (home wins elsewhere in the
# week) leaves the team clinched, or eliminated, in the clinching analysis
# over every completion of the later games.
expect_terms_settle <- function(s, goal, column) {
  needs <- s$needs
  game_names <- paste0(s$week$away, "-", s$week$home)
  for (key in unique(paste(needs$team, needs$kind, needs$term))) {
    rows <- needs[paste(needs$team, needs$kind, needs$term) == key, ]
    week <- s$week
    week$result <- 1
    at <- match(rows$game, game_names)
    for (i in seq_along(at)) {
      text <- rows$condition[[i]]
      home <- as.character(week$home[at[i]]) == sub(" .*", "", text)
      week$result[at[i]] <- if (grepl("ends in a tie", text)) 0 else
        if (grepl("not a tie", text)) 1 else
        if (grepl("win", text)) (if (home) 1 else -1) else
        if (grepl("tie", text)) 0 else (if (home) -1 else 1)
    }
    status <- clinching(rbind(s$played[c("away", "home", "result")], week), s$later,
                        s$league, seeds = s$seeds, goals = goal, scenarios = FALSE)$status
    expected <- c(clinch = "clinched", eliminated = "eliminated")[[rows$kind[[1]]]]
    expect_equal(status[[column]][status$team == rows$team[[1]]], expected, info = key)
  }
}

test_that("every term's outcome settles the goal as the term says", {
  s <- final_week_needs()
  s$later <- s$week[0, ]
  s$seeds <- 7
  expect_terms_settle(s, "division", "div_status")
})

# Two weeks before the end of season_a: the last week stays open.
test_that("two weeks before the end the terms hold whatever the last week brings", {
  league <- fixture_csv("league.csv")
  games <- fixture_csv("season_a.csv")
  regular <- games[games$type == 0, ]
  last <- max(regular$week)
  s <- list(league = league, played = regular[regular$week < last - 1, ],
            week = regular[regular$week == last - 1, c("away", "home")],
            later = regular[regular$week == last, c("away", "home")], seeds = 6)
  s$needs <- clinching_scenarios(s$played, s$week, league, later = s$later, seeds = 6,
                                 goals = "playoffs", teams = c(5, 23))
  work <- attr(s$needs, "work")
  expect_true(all(work$complete))
  expect_setequal(unique(s$needs$kind), c("clinch", "eliminated"))
  expect_match(format(s$needs), "^(5|23) (clinches|is eliminated from) a playoff berth with: ")
  expect_terms_settle(s, "playoffs", "playoffs_status")
})

# In season_b's final week team 29 has settled every goal.
test_that("teams that have settled every goal give no rows, only their work", {
  s <- final_week_needs()
  needs <- clinching_scenarios(s$played, s$week, s$league, seeds = 7, teams = 29)
  expect_s3_class(needs, "gridstat_scenarios")
  expect_named(needs, c("team", "goal", "kind", "term", "game", "condition"))
  expect_equal(nrow(needs), 0)
  expect_true(all(attr(needs, "work")$status %in% c("clinched", "eliminated")))
  expect_length(format(needs), 0)
})

test_that("an answer that reaches the query limit is given up and said to be unfinished", {
  s <- final_week_needs(query_limit = 1)
  work <- attr(s$needs, "work")
  open <- work$status == "open"
  expect_true(any(open))
  expect_true(all(!work$complete[open] & work$queries[open] <= 2))
  expect_false(any(s$needs$team %in% work$team[open]))
  expect_match(capture.output(print(s$needs)), "not worked out within the query limit",
               all = FALSE)
})

test_that("mistakes are named", {
  s <- final_week_needs()
  two <- rbind(transform(s$played, sim = 1), transform(s$played, sim = 2))
  expect_error(clinching_scenarios(two, transform(s$week, sim = 1), s$league),
               "works on one season")
  expect_error(clinching_scenarios(s$played, s$week, s$league, teams = 40),
               "team '40' in column 'teams' of teams is not in the league")
  expect_error(clinching_scenarios(s$played, s$week, s$league, goals = "cup"),
               "unknown goal 'cup'")
  expect_error(clinching_scenarios(s$played, league = s$league),
               "argument 'week' is missing")
  expect_error(clinching_scenarios(s$played, s$week, s$league, query_limit = 0),
               "'query_limit' must be a whole number from 1")
})
