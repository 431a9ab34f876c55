# Ranks the example seasons kept in inst/extdata in full (divisions,
# conferences and the draft, every tie broken by the full procedures) and
# prints one table per season. Run from the repository root by tools/example.
.libPaths(c(normalizePath("build/rlib"), .libPaths()))
library(gridstat)
options(width = 160)

exit_names <- c("-", "wild card", "div round", "conf final", "final", "champion")

record <- function(t) {
  ifelse(t$ties > 0, sprintf("%d-%d-%d", t$true_wins, t$losses, t$ties),
         sprintf("%d-%d", t$true_wins, t$losses))
}

words <- function(tiebreak) ifelse(is.na(tiebreak), "", tiebreak)

print_season <- function(name, games, league, seeds) {
  set.seed(2024)
  t <- standings(games, league, ranking = "draft", depth = 3, seeds = seeds)
  regular <- sum(games$type == 0)
  cat(sprintf("\n== %s: %d regular-season and %d playoff games, %d seeds ==\n",
              name, regular, nrow(games) - regular, seeds))
  for (conf in sort(unique(t$conference))) {
    cat(sprintf("\nConference %s\n", conf))
    rows <- t[t$conference == conf, ]
    print(data.frame(
      div = rows$division, team = rows$team, record = record(rows),
      pct = sprintf("%.3f", rows$win_pct), div_rank = rows$div_rank,
      div_tie = words(rows$div_tiebreak),
      seed = ifelse(rows$conf_rank <= seeds, as.character(rows$conf_rank), ""),
      conf_rank = rows$conf_rank, conf_tie = words(rows$conf_tiebreak),
      playoffs = exit_names[rows$exit + 1]
    ), row.names = FALSE, right = FALSE)
  }
  cat("\nDraft order\n")
  d <- t[order(t$draft_rank), ]
  print(data.frame(pick = d$draft_rank, team = d$team, record = record(d),
                   sos = sprintf("%.3f", d$sos), playoffs = exit_names[d$exit + 1],
                   draft_tie = words(d$draft_tiebreak)),
        row.names = FALSE, right = FALSE)
}

extdata <- function(file) read.csv(system.file("extdata", file, package = "gridstat"))
league <- extdata("league.csv")
print_season("season_a", extdata("season_a.csv"), league, seeds = 6)
print_season("season_b", extdata("season_b.csv"), league, seeds = 7)
