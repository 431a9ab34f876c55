# The tables of a simulation's answer, built from the chunks' parts.

games_frame <- function(games, layout) {
  data.frame(sim = games$sim, week = games$week, type = games$type,
             away = layout$team[games$away + 1L], home = layout$team[games$home + 1L],
             result = games$result, stringsAsFactors = FALSE)
}

# Per-team shares from the counts of all chunks added up.
season_summary <- function(counts, layout, n_sims, seeds) {
  seed_share <- counts$seed / n_sims
  exit <- counts$exit / n_sims
  labels <- team_labels(layout, 0:31)
  summary <- list(team = labels$team, division = labels$division,
                  conference = labels$conference,
                  mean_wins = counts$half_wins / (2 * n_sims),
                  p_division = counts$division / n_sims,
                  p_playoffs = rowSums(seed_share))
  summary[paste0("p_seed_", seq_len(seeds))] <- split(seed_share, col(seed_share))
  summary$p_round_2 <- rowSums(exit[, 3:6])
  summary$p_round_3 <- rowSums(exit[, 4:6])
  summary$p_final <- rowSums(exit[, 5:6])
  summary$p_champion <- exit[, 6L]
  picks <- counts$pick / n_sims
  summary[paste0("p_pick_", 1:32)] <- split(picks, col(picks))
  list2DF(summary)
}
