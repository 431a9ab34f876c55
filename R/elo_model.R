#' Settings of the rating model
#'
#' The weights of the Elo-type model with which [simulate_week()],
#' [simulate_seasons()] and [elo_ratings()] play and rate games. For a game
#' the home team's rating advantage is
#' \deqn{d = (r_{home} - r_{away} + 25/7 \cdot home\_adjust + home\_field) \cdot a,}{d = (home - away + 25/7 * home_adjust + home_field) * a,}
#' with `home_field` added on games with home field and `a` = `amplify` on
#' amplified games (playoff games), 1 otherwise. The home team's expected
#' score is \eqn{p = 1 / (10^{-d/400} + 1)}{p = 1 / (10^(-d/400) + 1)}; a
#' simulated margin is drawn from a normal distribution with mean
#' `d / elo_per_point` and standard deviation `margin_sd`, rounded away from
#' zero (only an exact 0 is a tie). After a game with margin \eqn{m} the home
#' team gains and the away team loses
#' \deqn{k (w - p) \frac{2.2 \ln(\max(|m|, 1) + 1)}{0.001 \cdot d_w + 2.2},}{k (w - p) 2.2 ln(max(|m|, 1) + 1) / (0.001 d_w + 2.2),}
#' where \eqn{w} is the home team's score (1, 1/2 or 0) and \eqn{d_w} the
#' winner's rating advantage (the divisor is 1 for a tie).
#'
#' The defaults are the values the package has always used; with them every
#' result is the same as without a model argument.
#'
#' @param home_field Rating points the home team gets on a game with home
#'   field.
#' @param k Update factor: how far one game moves the ratings.
#' @param margin_sd Standard deviation of a simulated margin, in points.
#' @param elo_per_point Rating points per point of expected margin.
#' @param amplify Factor on the whole rating advantage of an amplified game,
#'   as every playoff game is.
#' @return An object of class `gridstat_elo_model`: the five settings.
#' @examples
#' elo_model()
#' # A model in which results move the ratings half as far.
#' elo_model(k = 10)
#' @export
elo_model <- function(home_field = 45, k = 20, margin_sd = 13, elo_per_point = 25,
                      amplify = 1.2) {
  weights <- list(home_field = home_field, k = k, margin_sd = margin_sd,
                  elo_per_point = elo_per_point, amplify = amplify)
  low <- c(home_field = -1000, k = 0, margin_sd = 0, elo_per_point = 1e-3, amplify = 1e-3)
  for (name in names(weights)) {
    x <- weights[[name]]
    if (!is.numeric(x) || length(x) != 1 || !is.finite(x) || x < low[[name]] || x > 1000) {
      fail("'%s' must be a number from %s to 1000", name, format(low[[name]]))
    }
  }
  structure(lapply(weights, as.double), class = "gridstat_elo_model")
}

#' @export
print.gridstat_elo_model <- function(x, ...) {
  cat("Elo model: ", paste(names(x), format(unlist(x)), sep = " = ", collapse = ", "), "\n",
      sep = "")
  invisible(x)
}

# The settings as the rating routines read them, in their order.
model_weights <- function(model, what = "model") {
  if (!inherits(model, "gridstat_elo_model")) fail("'%s' must be made by elo_model()", what)
  as.double(unlist(model, use.names = FALSE))
}
