#' Clinching and elimination
#'
#' Works out, for every team, whether it has clinched or been eliminated from
#' a division title, a playoff berth and the first seed, over every way the
#' remaining games can end (wins, losses and ties), with the league's
#' tie-breaking procedures. Witness scenarios show a way for a team to reach
#' or to miss a goal.
#'
#' @inheritParams standings
#' @param played A data frame of the games played so far, as for
#'   [standings()]: `away`, `home`, `result` or both scores, optional `sim`.
#'   Regular-season games only count toward the goals.
#' @param remaining A data frame of the regular-season games still to play:
#'   `away`, `home` and optional `sim` (results, if any, are ignored).
#' @param seeds Playoff seeds per conference, 5 to 16: one value for all
#'   seasons or one per season.
#' @param goals The goals to analyse: any of `"division"`, `"playoffs"` and
#'   `"first_seed"`.
#' @param scenarios Whether to return witness scenarios.
#' @param search Whether to settle answers the proofs leave open by an
#'   exhaustive search of the remaining games (slow with many games left).
#' @param self_check Whether to replay every proved answer on a concrete
#'   completion of the season, as a check of the analysis.
#' @param group_checks When above 0, every proved answer is tested on this
#'   many random completions per case (drawn from R's generator).
#' @return A list with
#'   \describe{
#'     \item{`status`}{one row per team and season: `sim`, `team`,
#'       `division`, `conference`, `wins`, `losses`, `ties`, `games_left`, and
#'       per goal a status (`div_status`, `playoffs_status`, `seed1_status`):
#'       `"clinched"`, `"eliminated"`, `"open"` (both outcomes still possible)
#'       or `"undetermined"` (the analysis could not decide, or only coin
#'       tosses decide in a finished season); `NA` for a goal not asked for;}
#'     \item{`scenarios`}{one row per scenario and remaining game of its
#'       season: `scenario` (a number), `sim`, `team`, `goal`, `proves`
#'       (`"reach"` or `"miss"`: what the scenario shows the team can do),
#'       `coin_toss` (whether it also needs a coin toss to go the team's
#'       way), and the game `away`, `home` with the `outcome` it needs
#'       (`"home win"`, `"away win"` or `"tie"`); scenarios of seasons without
#'       remaining games have no rows;}
#'     \item{`group_checks`}{the number of group checks that finished and of
#'       those that ran out of budget.}
#'   }
#' @examples
#' league <- read.csv(system.file("extdata", "league.csv", package = "gridstat"))
#' games <- read.csv(system.file("extdata", "season_b.csv", package = "gridstat"))
#' regular <- games[games$type == 0, ]
#' played <- regular[regular$week <= 16, ]
#' remaining <- regular[regular$week > 16, c("away", "home")]
#' odds <- clinching(played, remaining, league)
#' head(odds$status[, c("team", "games_left", "div_status", "playoffs_status")])
#' head(odds$scenarios)
#' @export
clinching <- function(played, remaining, league, seeds = 7,
                      goals = c("division", "playoffs", "first_seed"), scenarios = TRUE,
                      search = FALSE, self_check = FALSE, group_checks = 0) {
  goal_names <- c("division", "playoffs", "first_seed")
  unknown <- setdiff(goals, goal_names)
  if (!is.character(goals) || length(unknown) > 0) {
    fail("unknown goal '%s'; goals are 'division', 'playoffs' and 'first_seed'",
         display(unknown[1]))
  }
  options <- list(flag(scenarios, "scenarios"), flag(search, "search"),
                  flag(self_check, "self_check"),
                  whole_number(group_checks, "group_checks", 0))
  layout <- league_layout(league)
  games <- game_columns(played, layout, "played")
  open <- game_columns(remaining, layout, "remaining", need_result = FALSE)
  regular <- which(open$type != 0L)
  if (length(regular) > 0) fail("remaining holds regular-season games only; row %d has type %d",
                                regular[[1]], open$type[[regular[[1]]]])
  open$result <- double(length(open$sim))
  n_sims <- max(c(games$sim, open$sim, 1L))
  seeds <- season_seeds(seeds, n_sims)
  answer <- .Call(`_gridstat_clinching_status_cpp`, season_list(games, layout, n_sims),
                  season_list(open, layout, n_sims), seeds, goal_names %in% goals,
                  options[[1]], options[[2]], options[[3]], options[[4]])
  list(status = status_frame(answer, layout),
       scenarios = scenario_frame(answer, open, remaining, layout, n_sims),
       group_checks = c(finished = answer$group_checks,
                        incomplete = answer$group_checks_incomplete)) |>
    new_clinching(played)
}

season_seeds <- function(seeds, n_sims) {
  if (!is.numeric(seeds) || !length(seeds) %in% c(1L, n_sims) || anyNA(seeds) ||
      any(seeds != round(seeds) | seeds < 5 | seeds > 16)) {
    fail("'seeds' must be whole numbers from 5 to 16, once or once per season (%d)", n_sims)
  }
  as.integer(rep_len(seeds, n_sims))
}

status_names <- c("clinched", "open", "eliminated", "undetermined")

status_frame <- function(answer, layout) {
  labels <- team_labels(layout, answer$team)
  frame <- data.frame(sim = answer$sim, team = labels$team, division = labels$division,
                      conference = labels$conference, wins = answer$wins,
                      losses = answer$losses, ties = answer$ties,
                      games_left = answer$games_left, stringsAsFactors = FALSE)
  for (goal in c("div_status", "playoffs_status", "seed1_status")) {
    frame[[goal]] <- status_names[answer[[goal]]]
  }
  frame
}

# The scenarios' results run season by season through the remaining games
# of the scenario's season, in the order those games have in `remaining`.
scenario_frame <- function(answer, open, remaining, layout, n_sims) {
  season_games <- split(seq_along(open$sim), factor(open$sim, levels = seq_len(n_sims)))
  count <- lengths(season_games)[answer$scenario_sim]
  scenario <- rep(seq_along(answer$scenario_sim), count)
  game <- unlist(season_games[answer$scenario_sim], use.names = FALSE)
  outcome <- c("away win", "tie", "home win")[answer$scenario_result + 2L]
  data.frame(scenario = scenario, sim = answer$scenario_sim[scenario],
             team = layout$team[answer$scenario_team[scenario] + 1L],
             goal = c("division", "playoffs", "first_seed")[answer$scenario_goal[scenario] + 1L],
             proves = c("reach", "miss")[answer$scenario_proves[scenario]],
             coin_toss = answer$scenario_coin_toss[scenario] == 1L,
             away = remaining$away[game], home = remaining$home[game], outcome = outcome,
             stringsAsFactors = FALSE)
}
