# Ranks the example seasons kept in inst/extdata (full standings: divisions,
# conferences and the draft, every tie broken by the full procedures) and
# prints one table per season. Run from the repository root by tools/example.
.libPaths(c(normalizePath("build/rlib"), .libPaths()))
options(width = 160)
standings_routine <- getFromNamespace("_gridstat_standings_cpp", "gridstat")

# The season list the routines take: the games columns with their exact
# types, and the league layout indexed by team id.
season_list <- function(games, league) {
  league <- league[order(league$team), ]
  list(
    sim = as.integer(games$sim), type = as.integer(games$type),
    away = as.integer(games$away), home = as.integer(games$home),
    result = as.double(games$result),
    away_score = as.double(games$away_score), home_score = as.double(games$home_score),
    has_scores = TRUE, n_sims = max(1L, as.integer(games$sim)),
    team_division = as.integer(league$division),
    team_conference = as.integer(league$conference)
  )
}

step_names <- c(
  "head-to-head", "head-to-head sweep", "division record", "common games",
  "conference record", "strength of victory", "strength of schedule",
  "conference points rank", "league points rank", "common net points",
  "conference net points", "net points"
)

# A rank label in words: the step that separated the team and the size of
# the group that step compared, or how a place was settled without a step.
explain <- function(label) {
  vapply(label, function(l) {
    if (is.na(l)) return("")
    if (l == 130) return("coin toss")
    if (l == 140) return("by division rank")
    if (l == 150) return("by conference rank")
    sprintf("%s among %d", step_names[l %/% 10], l %% 10)
  }, character(1))
}

exit_names <- c("-", "wild card", "div round", "conf final", "final", "champion")

record <- function(t) {
  ifelse(t$ties > 0, sprintf("%d-%d-%d", t$true_wins, t$losses, t$ties),
         sprintf("%d-%d", t$true_wins, t$losses))
}

print_season <- function(name, games, league, seeds = 7L) {
  set.seed(2024)
  t <- as.data.frame(.Call(standings_routine, season_list(games, league), 1L, 3L, 3L, seeds))
  t$conf <- league$conference[match(t$team, league$team)]
  t$div <- league$division[match(t$team, league$team)]
  regular <- sum(games$type == 0)
  cat(sprintf("\n== %s: %d regular-season and %d playoff games ==\n",
              name, regular, nrow(games) - regular))
  cat("Ranked in full (tie-breaking depth 3); seeds are conference ranks 1 to", seeds, "\n")
  for (conf in sort(unique(t$conf))) {
    cat(sprintf("\nConference %d\n", conf))
    rows <- t[t$conf == conf, ]
    rows <- rows[order(rows$div, rows$div_rank), ]
    out <- data.frame(
      div = rows$div, team = rows$team, record = record(rows),
      pct = sprintf("%.3f", rows$win_pct), div_rank = rows$div_rank,
      div_tie = explain(rows$div_label),
      seed = ifelse(rows$conf_rank <= seeds, as.character(rows$conf_rank), ""),
      conf_rank = rows$conf_rank, conf_tie = explain(rows$conf_label),
      playoffs = exit_names[rows$exit + 1]
    )
    print(out, row.names = FALSE, right = FALSE)
  }
  cat("\nDraft order\n")
  d <- t[order(t$draft_rank), ]
  print(data.frame(pick = d$draft_rank, team = d$team, record = record(d),
                   sos = sprintf("%.3f", d$sos), playoffs = exit_names[d$exit + 1],
                   draft_tie = explain(d$draft_label)),
        row.names = FALSE, right = FALSE)
}

league <- read.csv("inst/extdata/league.csv")
for (name in c("season_a", "season_b")) {
  print_season(name, read.csv(file.path("inst/extdata", paste0(name, ".csv"))), league)
}
