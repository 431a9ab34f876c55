# The tables of a simulation's answer, from the table its chunks filled:
# its columns become the data frames as they are (the table makes the
# tie-break words factors), only the teams turned into the league's labels
# where the table has not written them.
season_answer <- function(run, setup, n_sims) {
  columns <- simulation_result_routine(run$table)
  layout <- setup$layout
  answer <- list()
  if (!is.null(columns$standings)) {
    rows <- columns$standings
    frame <- list(sim = rows$sim)
    labels <- columns$labels
    mapped <- vapply(labels, is.null, logical(1))
    if (any(mapped)) labels[mapped] <- team_labels_at(layout, rows$team)[mapped]
    frame[c("team", "division", "conference")] <- labels
    rows$team <- NULL
    rows$sim <- NULL
    answer$standings <- frame_of(c(frame, rows))
  }
  answer$summary <- season_summary(run$counts, layout, n_sims, setup$seeds)
  if (!is.null(columns$games)) {
    games <- columns$games
    games$away <- layout$team[games$away]
    games$home <- layout$team[games$home]
    answer$games <- frame_of(games)
  }
  answer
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
  frame_of(summary)
}
