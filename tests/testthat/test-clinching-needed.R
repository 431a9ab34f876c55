# Season b with its last week open, the played games known by margins (as
# the decided games of a witness are).
final_week <- function() {
  regular <- example_season()
  regular <- regular[regular$type == 0, ]
  played <- regular[regular$week <= 17, ]
  list(played = data.frame(away = played$away, home = played$home,
                           result = played$home_score - played$away_score),
       remaining = regular[regular$week > 17, c("away", "home")])
}

# The team's status for the goal with the scenario's `fixed` games decided
# as it has them and the other games open.
status_with <- function(games, scenario, fixed) {
  margin <- c("away win" = -1, "tie" = 0, "home win" = 1)
  decided <- data.frame(away = scenario$away[fixed], home = scenario$home[fixed],
                        result = unname(margin[scenario$outcome[fixed]]))
  race <- gridstat::clinching(rbind(games$played, decided),
                              scenario[!fixed, c("away", "home")], example_league(),
                              goals = scenario$goal[[1]], scenarios = FALSE)
  column <- c(division = "div_status", playoffs = "playoffs_status",
              first_seed = "seed1_status")[[scenario$goal[[1]]]]
  race$status[[column]][race$status$team == scenario$team[[1]]]
}

test_that("a witness needs exactly the games it marks needed", {
  games <- final_week()
  race <- gridstat::clinching(games$played, games$remaining, example_league(), needed = TRUE)
  scenarios <- race$scenarios
  expect_type(scenarios$needed, "logical")
  expect_identical(names(scenarios)[ncol(scenarios) - 1:0], c("needed", "description"))
  expect_true(all(scenarios$needed[scenarios$coin_toss]))
  expect_false(all(scenarios$needed))
  for (id in unique(scenarios$scenario[!scenarios$coin_toss])) {
    scenario <- scenarios[scenarios$scenario == id, ]
    proved <- c(reach = "clinched", miss = "eliminated")[[scenario$proves[[1]]]]
    expect_identical(status_with(games, scenario, scenario$needed), proved)
    for (game in which(scenario$needed)) {
      fewer <- scenario$needed
      fewer[[game]] <- FALSE
      expect_false(identical(status_with(games, scenario, fewer), proved))
    }
  }
})

test_that("a witness's line tells only the games it needs", {
  games <- final_week()
  league <- example_league()
  plain <- gridstat::clinching(games$played, games$remaining, league)
  expect_identical(gridstat::clinching(games$played, games$remaining, league, needed = FALSE),
                   plain)
  expect_false("needed" %in% names(plain$scenarios))
  race <- gridstat::clinching(games$played, games$remaining, league, needed = TRUE)
  same <- setdiff(names(plain$scenarios), "description")
  expect_identical(race$scenarios[same], plain$scenarios[same])
  numbers <- gridstat:::team_namer(list(team = 0:31))
  margin <- c("away win" = -1L, "tie" = 0L, "home win" = 1L)
  for (id in unique(race$scenarios$scenario)) {
    scenario <- race$scenarios[race$scenarios$scenario == id, ]
    needed <- scenario[scenario$needed, ]
    line <- gridstat:::scenario_line(scenario$team[[1]], scenario$goal[[1]],
                                     scenario$proves[[1]], scenario$coin_toss[[1]],
                                     needed$away, needed$home, unname(margin[needed$outcome]),
                                     numbers)
    expect_identical(scenario$description[[1]], line)
  }
  expect_true(any(grepl(" however the games end$", race$scenarios$description)))
  expect_error(gridstat::clinching(games$played, games$remaining, league, needed = NA),
               "'needed' must be TRUE or FALSE")
})
