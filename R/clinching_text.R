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

# One line per row of the status table, the goals grouped by status; NA for
# a team left out of the analysis.
status_outlook <- function(status) {
  goals <- goal_columns[goal_columns %in% names(status)]
  vapply(seq_along(status$team), function(row) {
    values <- vapply(goals, function(column) status[[column]][[row]], "")
    if (all(is.na(values))) return(NA_character_)
    parts <- vapply(names(outlook_phrases), function(kind) {
      hit <- names(goals)[values %in% kind]
      nouns <- if (kind == "eliminated") eliminated_nouns else goal_nouns
      if (length(hit) == 0) "" else sprintf(outlook_phrases[[kind]], word_list(nouns[hit]))
    }, "")
    paste(parts[parts != ""], collapse = "; ")
  }, "")
}

# "a", "a and b", "a, b and c".
word_list <- function(words) {
  n <- length(words)
  if (n <= 1) return(paste(words))
  paste(paste(words[-n], collapse = ", "), "and", words[[n]])
}

times_text <- function(n) if (n == 2) "twice" else sprintf("%d times", n)

goal_verbs <- list(reach = c(division = "wins the division", playoffs = "makes the playoffs",
                             first_seed = "takes the first seed"),
                   miss = c(division = "does not win the division",
                            playoffs = "misses the playoffs", first_seed = "misses the first seed"))

# The line of one scenario: what the team reaches or misses, if its own
# results and then those of the other games, grouped by team: each time the
# team with the most games not yet told, so that a few clauses cover them.
# `result` is the home side's outcome of each game (1 win, 0 tie, -1 loss),
# teams are engine ids and `name` gives their names. Only the `needed` games
# are told; a team "wins out" only when it wins all its games, needed or not.
scenario_line <- function(team, goal, proves, coin_toss, away, home, result, name,
                          needed = TRUE) {
  needed <- rep_len(needed, length(away))
  own <- needed & (away == team | home == team)
  clauses <- if (any(own)) results_clause(team, "it", away, home, result, own, name)
  told <- own | !needed
  while (!all(told)) {
    counts <- tabulate(c(away[!told], home[!told]) + 1L, 32L)
    pick <- which.max(counts) - 1L
    mine <- !told & (away == pick | home == pick)
    clauses <- c(clauses, results_clause(pick, name(pick), away, home, result, mine, name))
    told <- told | mine
  }
  luck <- if (!coin_toss) "" else if (proves == "reach") {
    ", with a coin toss going its way"
  } else ", with a coin toss going against it"
  condition <- if (length(clauses) == 0) " however the games end" else {
    paste(" if", word_list(clauses))
  }
  sprintf("%s %s%s%s", name(team), goal_verbs[[proves]][[goal]], condition, luck)
}

# The results of `team` in the games `games`, from its side: one game by its
# opponent; games all alike as "wins out" when they are all its games, else
# counted ("loses twice"); mixed results as a record.
results_clause <- function(team, subject, away, home, result, games, name) {
  at_home <- home[games] == team
  won <- result[games] * ifelse(at_home, 1L, -1L)
  if (length(won) == 1) {
    opponent <- name(if (at_home) away[games] else home[games])
    return(sprintf("%s %s %s", subject, c("loses to", "ties", "beats")[won + 2L], opponent))
  }
  if (length(unique(won)) > 1) {
    return(sprintf("%s goes %s", subject, record_text(sum(won > 0), sum(won < 0), sum(won == 0))))
  }
  verb <- c("loses", "ties", "wins")[won[[1]] + 2L]
  all_games <- sum(away == team | home == team) == length(won)
  paste(subject, verb, if (all_games) "out" else times_text(length(won)))
}

# Teams by their ids as the league names them: numbers read as "team 12".
team_namer <- function(layout) {
  names <- as.character(layout$team)
  if (is.numeric(layout$team)) names <- paste("team", names)
  function(id) names[id + 1L]
}
