# Draws the picture of the README, man/figures/README-odds.png: the odds of
# the second example season simulated from week 13 on, every team at the
# same rating, teams named by their abbreviations. Run from the repository
# root after tools/install: Rscript tools/readme_figure.R
if (dir.exists("build/rlib")) .libPaths(c(normalizePath("build/rlib"), .libPaths()))
library(gridstat)

by_abbr <- function(team) league$abbr[match(team, league$team)]
named <- transform(league, team = abbr)
schedule <- season_b[season_b$type == 0, c("week", "away", "home", "result")]
schedule <- transform(schedule, away = by_abbr(away), home = by_abbr(home))
schedule$result[schedule$week > 12] <- NA
ratings <- data.frame(team = named$team, elo = 1500)

set.seed(2024)
odds <- simulate_seasons(schedule, named, ratings, n_sims = 2000, keep_standings = FALSE)
picture <- ggplot2::autoplot(odds, type = "odds") +
  ggplot2::labs(title = "Odds from week 13 of the second example season")
ggplot2::ggsave(file.path("man", "figures", "README-odds.png"), picture, width = 7.5,
                height = 7.5, dpi = 96, bg = "white")
