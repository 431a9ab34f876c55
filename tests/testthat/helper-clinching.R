# Season lists for the clinching routine, built from the example seasons.
fixture_csv <- function(file) {
  utils::read.csv(system.file("extdata", file, package = "gridstat"))
}

season_list_of <- function(games, league, n_sims = 1L) {
  list(
    sim = as.integer(games$sim), type = as.integer(games$type),
    away = as.integer(games$away), home = as.integer(games$home),
    result = as.double(games$result), away_score = as.double(games$away_score),
    home_score = as.double(games$home_score), has_scores = TRUE, n_sims = n_sims,
    team_division = as.integer(league$division),
    team_conference = as.integer(league$conference)
  )
}

# The played and the remaining games of a fixture season as it stood after
# `week` weeks of its regular season.
fixture_after_week <- function(name, week) {
  league <- fixture_csv("league.csv")
  games <- fixture_csv(paste0(name, ".csv"))
  games <- games[games$type == 0, ]
  list(
    games = season_list_of(games[games$week <= week, ], league),
    remaining = season_list_of(games[games$week > week, ], league)
  )
}

clinching_status <- function(games, remaining, seeds = 6L, goals = c(TRUE, TRUE, TRUE),
                             scenarios = TRUE, search = FALSE, self_check = FALSE,
                             group_checks = 0L) {
  .Call(routine("clinching_status"), games, remaining, seeds, goals, scenarios, search,
        self_check, group_checks)
}
