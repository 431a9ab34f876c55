#' gridstat: standings, tie-breaking, clinching and simulation for a 32-team league
#'
#' Standings, tie-breaking, seeding, draft order, clinching and simulation
#' for a league of 32 teams in two conferences of four divisions of four.
#'
#' The functions take data frames of games and a league table and return data
#' frames (tibbles when the games are tibbles):
#'
#' * [standings()] ranks seasons: records, division ranks, playoff seeds,
#'   playoff exits and the draft order, every tie broken by the league's
#'   tie-breaking procedures; [draft_order()] orders the draft from ranks and
#'   exits given from elsewhere.
#' * [simulate_week()] plays one week of games from Elo-type team ratings (the
#'   rating model and its constants are described there);
#'   [simulate_seasons()] plays the rest of a season many times over, with its
#'   playoffs and draft, and gives each team's odds ([odds_long()] turns them
#'   into one row per team and outcome).
#' * [clinching()] works out which teams have clinched or been eliminated from
#'   a division title, a playoff berth and the first seed.
#'
#' The results print in a few lines and plot with ggplot2
#' ([autoplot.gridstat_simulation()], [autoplot.gridstat_clinching()]).
#' `vignette("gridstat")` walks through all of it on the example data:
#' [league], [season_a], [season_b] and [more_seasons].
#'
#' @section Vocabulary:
#' The same words mean the same things on every page and in every column:
#'
#' * A *season key* is the column that names the season of each row: `sim` or
#'   `season` (not both), holding any numbers, years, strings, factors or
#'   dates. Results name their seasons in the same column, with the same
#'   values, in sorted order. A table without the column holds one season.
#' * *Games* are rows with `away`, `home` and, once played, a result; a
#'   *schedule* is one season's regular-season games by `week`, some of them
#'   still to play. Games *played* have a result; games *remaining* (still to
#'   play) have none: `NA`, or a table of their own as in [clinching()].
#' * *Seeds* are the first places of a conference, which go to the playoffs;
#'   `seeds` always counts them per conference.
#' * *Depth* is how far the tie-breaking procedures go: 0 settles every tie
#'   by a coin toss, 1 uses the record steps, 2 adds strength of victory and
#'   of schedule, 3 every step.
#' * A playoff *exit* is the last round a team played: 0 without a playoff
#'   game, 1 to 3 for the rounds, 4 for the final, 5 for its winner, the
#'   champion. Printed standings give it in words ("lost round 2",
#'   "champion").
#' * Game *types*: 0 for a regular-season game, 1 to 3 for the playoff rounds,
#'   4 for the final.
#' * *Wins*: in standings and odds a tie counts as half a win (`wins`,
#'   `mean_wins`), `true_wins` counts the games won; the status table of
#'   [clinching()] gives the record as games won, lost and tied.
#'
#' @seealso `vignette("gridstat")`
#' @useDynLib gridstat, .registration = TRUE
"_PACKAGE"
