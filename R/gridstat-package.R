#' gridstat: standings, tie-breaking, clinching and simulation for a 32-team league
#'
#' The functions take data frames of games and a league table and return data
#' frames: [standings()] ranks seasons, [draft_order()] orders the draft from
#' given ranks and exits, [simulate_week()] plays one week from team ratings,
#' and [simulate_seasons()] simulates whole seasons with playoffs and draft.
#' The example seasons in the package's `extdata` folder (`league.csv`,
#' `season_a.csv`, `season_b.csv`) are used throughout the examples.
#'
#' @keywords internal
#' @useDynLib gridstat, .registration = TRUE
"_PACKAGE"
