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
#'   [standings()]: `away`, `home`, `result` or both scores, and optionally
#'   the season in a column `sim` or `season`. Regular-season games only
#'   count toward the goals.
#' @param remaining A data frame of the regular-season games still to play:
#'   `away`, `home` and optionally the season, in a column named as in
#'   `played` (results, if any, are ignored). The seasons of the call are
#'   those of both tables, in sorted order as for [standings()]; a table
#'   without the season column belongs to the only season of the other.
#' @param seeds Playoff seeds per conference, 5 to 16: one value for all
#'   seasons or one per season, in season order.
#' @param goals The goals to analyse: any of `"division"`, `"playoffs"` and
#'   `"first_seed"` (strings or a factor).
#' @param scenarios Whether to return witness scenarios.
#' @param search Whether to settle answers the proofs leave open by an
#'   exhaustive search of the remaining games (slow with many games left).
#' @param self_check Whether to replay every proved answer on a concrete
#'   completion of the season, as a check of the analysis.
#' @param group_checks When above 0, every proved answer is tested on this
#'   many random completions per case (drawn from R's generator).
#' @return A list with
#'   \describe{
#'     \item{`status`}{one row per team and season: the season (`sim`, or
#'       `season` when the games name it so, with the games' values), `team`,
#'       `division`, `conference`, `wins`, `losses`, `ties`, `games_left`, and
#'       per goal a status (`div_status`, `playoffs_status`, `seed1_status`):
#'       `"clinched"`, `"eliminated"`, `"open"` (both outcomes still possible)
#'       or `"undetermined"` (the analysis could not decide, or only coin
#'       tosses decide in a finished season); `NA` for a goal not asked for,
#'       and for a team without any game, played or remaining, in the season
#'       (the analysis leaves it out; its record is zeros);}
#'     \item{`scenarios`}{one row per scenario and remaining game of its
#'       season: `scenario` (a number), the season, `team`, `goal`, `proves`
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
  check_given("played", "remaining", "league")
  goal_names <- c("division", "playoffs", "first_seed")
  wanted <- goal_flags(goals, goal_names)
  options <- list(scenarios = flag(scenarios, "scenarios"), search = flag(search, "search"),
                  self_check = flag(self_check, "self_check"),
                  group_checks = whole_number(group_checks, "group_checks", 0))
  layout <- league_layout(league)
  seasons <- season_index(list(played = played, remaining = remaining))
  games <- game_columns(played, layout, "played", seasons$ids$played)
  open <- game_columns(remaining, layout, "remaining", seasons$ids$remaining,
                       need_result = FALSE)
  check_regular(open$type, "remaining")
  n <- n_seasons(seasons)
  answer <- clinching_routine(played = season_list(games, layout, n),
                              remaining = season_list(open, layout, n),
                              seeds = season_seeds(seeds, n), goals = wanted,
                              scenarios = options$scenarios, search = options$search,
                              self_check = options$self_check,
                              group_checks = options$group_checks)
  list(status = status_frame(answer, layout, seasons),
       scenarios = scenario_frame(answer, open, remaining, layout, seasons),
       group_checks = c(finished = answer$group_checks,
                        incomplete = answer$group_checks_incomplete)) |>
    new_clinching(played)
}

goal_flags <- function(goals, goal_names) {
  if (is.factor(goals)) goals <- as.character(goals)
  unknown <- setdiff(goals, goal_names)
  if (!is.character(goals) || length(unknown) > 0) {
    fail("unknown goal '%s'; goals are 'division', 'playoffs' and 'first_seed'",
         display(unknown[1]))
  }
  goal_names %in% goals
}

season_seeds <- function(seeds, n_seasons) {
  seeds <- per_season(seeds, n_seasons, function(x) {
    is.numeric(x) && !anyNA(x) && all(x == round(x) & x >= 5 & x <= 16)
  }, "seeds", "whole numbers from 5 to 16")
  as.integer(seeds)
}

status_names <- c("clinched", "open", "eliminated", "undetermined")
status_columns <- c("div_status", "playoffs_status", "seed1_status")

status_frame <- function(answer, layout, seasons) {
  rows <- with_idle_teams(answer[c("sim", "team", "wins", "losses", "ties", "games_left",
                                   status_columns)],
                          n_seasons(seasons), status_columns,
                          function(rows) order(rows$sim, rows$team))
  labels <- team_labels(layout, rows$team)
  frame <- c(season_values(seasons, rows$sim),
             list(team = labels$team, division = labels$division,
                  conference = labels$conference, wins = rows$wins, losses = rows$losses,
                  ties = rows$ties, games_left = rows$games_left))
  for (goal in status_columns) frame[[goal]] <- status_names[rows[[goal]]]
  frame_of(frame)
}

# The scenarios' results run season by season through the remaining games
# of the scenario's season, in the order those games have in `remaining`.
scenario_frame <- function(answer, open, remaining, layout, seasons) {
  season_games <- split(seq_along(open$sim),
                        factor(open$sim, levels = seq_len(n_seasons(seasons))))
  count <- lengths(season_games)[answer$scenario_sim]
  scenario <- rep(seq_along(answer$scenario_sim), count)
  game <- unlist(season_games[answer$scenario_sim], use.names = FALSE)
  outcome <- c("away win", "tie", "home win")[answer$scenario_result + 2L]
  frame_of(c(list(scenario = scenario),
            season_values(seasons, answer$scenario_sim[scenario]),
            list(team = layout$team[answer$scenario_team[scenario] + 1L],
                 goal = c("division", "playoffs", "first_seed")[answer$scenario_goal[scenario] + 1L],
                 proves = c("reach", "miss")[answer$scenario_proves[scenario]],
                 coin_toss = answer$scenario_coin_toss[scenario] == 1L,
                 away = remaining$away[game], home = remaining$home[game],
                 outcome = outcome)))
}
