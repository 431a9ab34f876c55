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
#'   `type` and a season key, `sim` or `season`. Only regular-season games
#'   count toward the goals.
#' @param remaining A data frame of the regular-season games still to play:
#'   `away`, `home` and optionally the season key, named as in `played`
#'   (results, if any, are ignored). The seasons of the call are those of
#'   both tables, in sorted order as for [standings()]; a table without the
#'   season key belongs to the only season of the other.
#' @param seeds Playoff seeds per conference, 5 to 16: one value for all
#'   seasons or one per season, in season order.
#' @param goals The goals to analyse: any of `"division"` (the division
#'   title), `"playoffs"` (a playoff berth, one of the first `seeds` places
#'   of the conference) and `"first_seed"` (strings or a factor).
#' @param scenarios Whether to return witness scenarios.
#' @param search Whether to settle answers the proofs leave open by an
#'   exhaustive search of the remaining games (slow with many games left).
#' @param self_check Whether to replay every proved answer on a concrete
#'   completion of the season, as a check of the analysis.
#' @param group_checks When above 0, every proved answer is tested on this
#'   many random completions per case (drawn from R's generator).
#' @param needed Whether to work out which games each witness scenario
#'   needs (one clinching analysis per remaining game and scenario, so it
#'   takes longer): adds the column `needed` to `scenarios` and tells only
#'   the needed games in `description`.
#' @return A list of class `gridstat_clinching` (see
#'   [print.gridstat_clinching()]) with
#'
#'   * `status`: one row per team and season: the season key (`sim`, or
#'     `season` when the games name it so, with the games' values), `team`,
#'     `division`, `conference`, the record so far in games (`wins`, games
#'     won with ties not counted, as `true_wins` of [standings()]; `losses`,
#'     `ties`), `games_left` (the team's remaining games), and per
#'     goal a status: `div_status` (the division title), `playoffs_status` (a
#'     playoff berth) and `seed1_status` (the first seed). A status is
#'     `"clinched"` (reached however the remaining games end), `"eliminated"`
#'     (missed however they end), `"open"` (both still possible) or
#'     `"undetermined"` (the analysis could not decide, or only coin tosses
#'     decide in a finished season); `NA` for a goal not asked for, and for a
#'     team without any game, played or remaining, in the season (the
#'     analysis leaves it out; its record is zeros). `outlook` gives the
#'     statuses in words, such as "clinched a playoff berth; in the race for
#'     the division title and the first seed".
#'   * `scenarios`: one row per witness scenario and remaining game of its
#'     season, the games in the order of `remaining`: `scenario` (a number),
#'     the season key, `team`, `goal`, `proves` (`"reach"` or `"miss"`: what
#'     the scenario shows the team can do), `coin_toss` (whether it also
#'     needs a coin toss to go that way), the game `away`, `home` and the
#'     `outcome` the scenario gives it (`"home win"`, `"away win"` or
#'     `"tie"`), and `description`, the whole scenario in one line: the
#'     team's own results first, then those of the other games, grouped by
#'     team, such as "team 12 wins the division if it wins out, team 7 loses
#'     twice and team 3 beats team 5". A scenario holds a result for every
#'     remaining game, whether or not the goal depends on it. Scenarios of
#'     seasons without remaining games have no rows. With `needed = TRUE`,
#'     `needed` (before `description`) is `FALSE` for a game whose result
#'     can go any way while the scenario still shows what it proves: the
#'     games are freed one at a time, the team's own games last, each kept
#'     free when the analysis, with only the games still needed decided,
#'     finds the goal clinched (for `"reach"`) or eliminated (for `"miss"`).
#'     Every game of a scenario that needs a coin toss stays needed.
#'   * `group_checks`: the number of group checks that finished and of those
#'     that ran out of budget.
#' @family clinching functions
#' @seealso [standings()] for the ranks as the games stand.
#' @examples
#' regular <- season_b[season_b$type == 0, ]
#' played <- regular[regular$week <= 16, ]
#' remaining <- regular[regular$week > 16, c("away", "home")]
#' race <- clinching(played, remaining, league)
#' race
#' head(race$status[, c("team", "games_left", "div_status", "playoffs_status", "outlook")])
#' # One line per witness scenario.
#' lines <- unique(race$scenarios[c("scenario", "team", "goal", "description")])
#' lines$description[lines$team == 11]
#' # Only the games each witness needs, in the last week.
#' final <- clinching(regular[regular$week <= 17, ], regular[regular$week > 17, c("away", "home")],
#'                    league, goals = "division", needed = TRUE)
#' head(unique(final$scenarios$description))
#' @export
clinching <- function(played, remaining, league, seeds = 7,
                      goals = c("division", "playoffs", "first_seed"), scenarios = TRUE,
                      search = FALSE, self_check = FALSE, group_checks = 0, needed = FALSE) {
  if (missing(played) || missing(remaining) || missing(league)) {
    check_given("played", "remaining", "league")
  }
  wanted <- goal_flags(goals, names(goal_columns))
  # Single TRUE or FALSE flags and no group checks, the common case, are
  # checked at once; anything else one by one, for the message naming it.
  flags <- c(scenarios, search, self_check, needed)
  options <- if (length(scenarios) == 1L && length(search) == 1L && length(self_check) == 1L &&
                 length(needed) == 1L && is.logical(flags) && !anyNA(flags) &&
                 identical(group_checks, 0)) {
    list(scenarios = scenarios, search = search, self_check = self_check, group_checks = 0L,
         needed = needed)
  } else {
    list(scenarios = flag(scenarios, "scenarios"), search = flag(search, "search"),
         self_check = flag(self_check, "self_check"),
         group_checks = whole_number(group_checks, "group_checks", 0),
         needed = flag(needed, "needed"))
  }
  layout <- league_layout(league)
  # Tables of the common kind are read, analysed and tabled in one native
  # call; R reads any other, and names the mistake in one that is wrong.
  race <- if (!options$needed) {
    clinching_quick_routine(played, remaining, layout, seeds, wanted, options$scenarios,
                            options$search, options$self_check, options$group_checks,
                            clinching_words)
  }
  if (is.null(race)) race <- checked_clinching(played, remaining, layout, seeds, wanted, options)
  new_clinching(race, played)
}

checked_clinching <- function(played, remaining, layout, seeds, wanted, options) {
  seasons <- season_index(list(played = played, remaining = remaining))
  games <- game_columns(played, layout, "played", seasons$ids$played)
  open <- game_columns(remaining, layout, "remaining", seasons$ids$remaining,
                       need_result = FALSE)
  check_regular(open$type, "remaining")
  n <- n_seasons(seasons)
  seeds <- season_seeds(seeds, n)
  answer <- clinching_routine(played = season_list(games, layout, n),
                              remaining = season_list(open, layout, n),
                              seeds = seeds, goals = wanted,
                              scenarios = options$scenarios, search = options$search,
                              self_check = options$self_check,
                              group_checks = options$group_checks)
  needs <- if (options$needed) witness_needs(answer, games, open, seasons, layout, seeds)
  clinching_tables_routine(answer, list(keys = seasons$keys, key_name = seasons$name, open = open,
                                        away = remaining$away, home = remaining$home,
                                        needed = unlist(needs, use.names = FALSE),
                                        layout = layout, words = clinching_words))
}

goal_flags <- function(goals, goal_names) {
  if (identical(goals, goal_names)) return(rep(TRUE, length(goal_names)))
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
# The status column of each goal.
goal_columns <- c(division = "div_status", playoffs = "playoffs_status",
                  first_seed = "seed1_status")

# The rows of `open` of every season, and every scenario's results over
# those of its season.
scenario_games <- function(answer, open, seasons) {
  season_games <- season_rows(open, seasons)
  scenario <- rep(seq_along(answer$scenario_sim), lengths(season_games)[answer$scenario_sim])
  list(season_games = season_games,
       results = split(answer$scenario_result,
                       factor(scenario, levels = seq_along(answer$scenario_sim))))
}

season_rows <- function(open, seasons) {
  # One season holds every game, the common case of an analysis.
  if (n_seasons(seasons) == 1L) return(list(seq_along(open$sim)))
  split(seq_along(open$sim), factor(open$sim, levels = seq_len(n_seasons(seasons))))
}
