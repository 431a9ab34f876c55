# Clinching results in words: each team's outlook over the goals analysed,
# and a line for every witness scenario, built from the results it holds.

# What a status says of a goal; a goal takes its own noun after "eliminated
# from".
outlook_phrases <- c(clinched = "clinched %s", open = "in the race for %s",
                     eliminated = "eliminated from %s", undetermined = "undetermined for %s")
goal_nouns <- c(division = "the division title", playoffs = "a playoff berth",
                first_seed = "the first seed")
eliminated_nouns <- c(division = "the division title", playoffs = "the playoffs",
                      first_seed = "the first seed")

# The outlook of one team from its statuses (NA for a goal not analysed).
outlook_line <- function(values) {
  if (all(is.na(values))) return(NA_character_)
  parts <- vapply(names(outlook_phrases), function(kind) {
    hit <- names(goal_columns)[values %in% kind]
    nouns <- if (kind == "eliminated") eliminated_nouns else goal_nouns
    if (length(hit) == 0) "" else sprintf(outlook_phrases[[kind]], word_list(nouns[hit]))
  }, "")
  paste(parts[parts != ""], collapse = "; ")
}

# "a", "a and b", "a, b and c".
word_list <- function(words) {
  n <- length(words)
  if (n <= 1) return(paste(words))
  paste(paste(words[-n], collapse = ", "), "and", words[[n]])
}

# The line of one scenario: what the team reaches or misses, if its own
# results and then those of the other games, grouped by team: each time the
# team with the most games not yet told, so that a few clauses cover them.
# `result` is the home side's outcome of each game (1 win, 0 tie, -1 loss),
# teams are engine ids and `name` gives their names. Only the `needed` games
# are told; a team "wins out" only when it wins all its games, needed or not.
# The routine words every scenario of a call at once (see scenario_frame).
scenario_line <- function(team, goal, proves, coin_toss, away, home, result, name,
                          needed = TRUE) {
  scenario_lines_routine(team = as.integer(team), goal = match(goal, names(goal_columns)) - 1L,
                         proves = match(proves, c("reach", "miss")) - 1L,
                         coin_toss = coin_toss, offsets = c(0L, length(away)),
                         away = as.integer(away), home = as.integer(home),
                         result = as.integer(result), needed = rep_len(needed, length(away)),
                         names = name(0:31), deferred = FALSE)
}

# Teams by their ids as the league names them: numbers read as "team 12".
team_namer <- function(layout) {
  names <- as.character(layout$team)
  if (is.numeric(layout$team)) names <- paste("team", names)
  function(id) names[id + 1L]
}

# Every outlook, by the statuses of the division title, a playoff berth and
# the first seed, each a status or NA, the first goal varying slowest: the
# status table looks a team's up by its statuses (see clinching_words).
outlook_lines <- local({
  values <- c(status_names, NA)
  grid <- expand.grid(seed1 = values, playoffs = values, division = values,
                      stringsAsFactors = FALSE)
  vapply(seq_len(nrow(grid)), function(k) {
    outlook_line(c(grid$division[[k]], grid$playoffs[[k]], grid$seed1[[k]]))
  }, "")
})

# The words of the clinching tables, as the native routine that builds them
# reads them (see clinching_tables_routine).
clinching_words <- list(status = status_names, goals = names(goal_columns),
                        proves = c("reach", "miss"), outcomes = c("away win", "tie", "home win"),
                        outlook = outlook_lines)
