# Simulated seasons as the week, standings and draft routines give them,
# chained in R: the reference for simulate_seasons, which plays a chunk in
# one routine call of its own. Each chunk takes its stream as
# simulate_seasons derives them; every season of a chunk goes through each
# routine call together, so the number of calls depends on the weeks and
# rounds only. Ratings are those before the first week, every game moving
# them.
internal <- function(name) getFromNamespace(name, "gridstat")

chained_seasons <- function(schedule, league, ratings, n_sims, seeds = 7, depth = 3,
                            chunk_size = 250, keep_games = FALSE) {
  setup <- internal("season_setup")(schedule, league, ratings, seeds, depth,
                                    gridstat::elo_model(), "start")
  setup$keep_games <- keep_games
  n_sims <- as.integer(n_sims)
  chunk_size <- as.integer(chunk_size)
  first <- seq.int(1L, n_sims, by = chunk_size)
  streams <- internal("chunk_streams")(length(first))
  saved <- get(".Random.seed", envir = globalenv())
  on.exit(assign(".Random.seed", saved, envir = globalenv()))
  parts <- lapply(seq_along(first), function(k) {
    assign(".Random.seed", streams[[k]], envir = globalenv())
    simulate_chunk(list(first = first[[k]], count = min(chunk_size, n_sims - first[[k]] + 1L)),
                   setup)
  })
  counts <- Reduce(function(total, part) Map(`+`, total, part), lapply(parts, `[[`, "counts"))
  layout <- setup$layout
  result <- list(standings = internal("standings_frame")(
    bind_columns(lapply(parts, `[[`, "rows")), layout))
  result$summary <- internal("season_summary")(counts, layout, n_sims, seeds)
  if (keep_games) {
    games <- bind_columns(lapply(parts, `[[`, "games"))
    result$games <- data.frame(sim = games$sim, week = games$week, type = games$type,
                               away = layout$team[games$away + 1L],
                               home = layout$team[games$home + 1L], result = games$result)
  }
  internal("new_simulation")(result, n_sims, schedule)
}

bind_columns <- function(parts) {
  columns <- names(parts[[1]])
  stats::setNames(lapply(columns, function(column) {
    unlist(lapply(parts, `[[`, column), use.names = FALSE)
  }), columns)
}

simulate_chunk <- function(chunk, setup) {
  m <- chunk$count
  columns <- chunk_columns(setup, m)
  ratings <- c(columns$ratings, list(elo = rep.int(setup$elo, m)))
  # Margins are gathered as the routine returns them, integers, and turned
  # into the doubles the standings read once, not once per week.
  result <- integer(length(columns$season$sim))
  for (week in columns$weeks) {
    played <- play_games(week, ratings)
    ratings$elo <- played$elo
    result[week$at] <- played$result
  }
  season <- internal("season_list")(c(columns$season, internal("margins_only")(result)),
                                    setup$layout, m)
  table <- rank_seasons(season, m, setup$depth)
  playoffs <- play_playoffs(table, ratings, setup, m)
  table$exit <- playoffs$exit[(table$sim - 1L) * 32L + table$team + 1L]
  # Playoff games change nothing but the exits, which the draft is given.
  picks <- draft_seasons(season, table, setup$depth)
  table$draft_rank <- picks$draft_rank
  table$draft_label <- picks$draft_label
  table$sim <- table$sim + chunk$first - 1L
  part <- list(counts = chunk_counts(table, setup$seeds), rows = table)
  if (setup$keep_games) part$games <- chunk_games(season, playoffs$games, setup, chunk)
  part
}

# The columns of a chunk of m seasons that do not depend on its draws, the
# same for every chunk of that size: the games of each week in every season
# (`at` their places in the season list), and the season list's games, season
# by season in schedule order.
chunk_columns <- function(setup, m) {
  key <- as.character(m)
  if (is.null(setup$cache[[key]])) {
    games <- setup$games
    n <- length(games$away)
    first <- (seq_len(m) - 1L) * n
    week_games <- games[c("away", "home", "home_adjust", "home_field", "amplify", "result")]
    weeks <- lapply(setup$week_rows, function(rows) {
      week <- lapply(week_games, function(column) rep.int(column[rows], m))
      week$sim <- rep(seq_len(m), each = length(rows))
      week$at <- rep(first, each = length(rows)) + rows
      week
    })
    season <- list(sim = rep(seq_len(m), each = n), type = integer(m * n),
                   away = rep.int(games$away, m), home = rep.int(games$home, m))
    ratings <- list(sim = rep(seq_len(m), each = 32L), team = rep.int(0:31, m))
    setup$cache[[key]] <- list(weeks = weeks, season = season, ratings = ratings)
  }
  setup$cache[[key]]
}

# What the summary needs of a chunk, as counts per team that add up over
# chunks: seasons with each seed (a column per seed), division titles, each
# playoff exit (a column per exit 0..5) and each draft slot, and the sum of
# half-wins (wins come in halves, so their sums are exact).
chunk_counts <- function(table, seeds) {
  team <- table$team + 1L
  counts <- function(value, n) matrix(tabulate(team + 32L * value, 32L * n), 32L)
  half <- as.integer(2 * table$wins)
  top <- max(half)
  # tabulate drops the indices past its last bin: the places after the seeds.
  list(seed = counts(table$conf_rank - 1L, seeds),
       division = tabulate(team[table$div_rank == 1L], 32L),
       exit = counts(table$exit, 6L), pick = counts(table$draft_rank - 1L, 32L),
       half_wins = as.vector(counts(half, top + 1L) %*% (0:top)))
}

play_games <- function(games, ratings) {
  internal("elo_week_routine")(sim = games$sim, away = games$away, home = games$home,
                               home_adjust = games$home_adjust, home_field = games$home_field,
                               amplify = games$amplify, result = games$result,
                               team_sim = ratings$sim, team = ratings$team, elo = ratings$elo)
}

rank_seasons <- function(season, m, depth) {
  internal("standings_routine")(season = season, status = rep.int(1L, m), ranking = 2L,
                                depth = depth, seeds = 16L)
}

draft_seasons <- function(season, table, depth) {
  internal("draft_routine")(season = season, sim = table$sim, team = table$team,
                            div_rank = table$div_rank, conf_rank = table$conf_rank,
                            exit = table$exit, depth = depth)
}

# Every game of the chunk's seasons, engine team ids, seasons numbered as in
# the whole run.
chunk_games <- function(season, playoffs, setup, chunk) {
  regular <- list(sim = season$sim, week = rep.int(setup$games$week, chunk$count),
                  type = season$type, away = season$away, home = season$home,
                  result = as.integer(season$result))
  games <- bind_columns(list(regular, playoffs[names(regular)]))
  games$sim <- games$sim + chunk$first - 1L
  games
}

# The bracket of every season and conference of the chunk. A bracket row is
# one conference of one season: row 2s - 1 conference 0 and row 2s
# conference 1 of season s. Vectors over bracket rows hold a fixed number of
# entries per row, row after row: `seed_team` the teams of seeds 1..seeds
# (the rating routine's 1-based ids), `field` the seeds still playing in
# order. Every row has the same number of teams playing in a round, so the
# rounds are played for all rows with plain index arithmetic.
play_playoffs <- function(table, ratings, setup, m) {
  seeds <- setup$seeds
  rows <- 2L * m
  seeded <- which(table$conf_rank <= seeds)
  team <- table$team[seeded]
  row <- 2L * table$sim[seeded] - 1L + setup$layout$team_conference[team + 1L]
  seed_team <- integer(seeds * rows)
  seed_team[(row - 1L) * seeds + table$conf_rank[seeded]] <- team
  byes <- seq_len(8L - seeds)
  field <- rep.int(setdiff(seq_len(seeds), byes), rows)
  exit <- integer(32L * m)
  rounds <- vector("list", 4L)
  for (round in 1:3) {
    pairs <- pair_seeds(field, rows, seeds)
    games <- list(sim = (pairs$row + 1L) %/% 2L, away = seed_team[pairs$away],
                  home = seed_team[pairs$home])
    played <- play_round(games, round, TRUE, ratings)
    ratings$elo <- played$elo
    exit[(rep.int(games$sim, 2L) - 1L) * 32L + c(games$away, games$home) + 1L] <- round
    rounds[[round]] <- played$games
    # The winners, and in the first round the byes, stay in the field,
    # reseeded: which() walks every row's seeds in order.
    alive <- logical(seeds * rows)
    alive[pairs$away + (pairs$home - pairs$away) * played$home_won] <- TRUE
    if (round == 1L) alive[rep((seq_len(rows) - 1L) * seeds, each = length(byes)) + byes] <- TRUE
    field <- (which(alive) - 1L) %% seeds + 1L
  }
  final <- final_game(seed_team[(seq_len(rows) - 1L) * seeds + field], field)
  played <- play_round(final, 4L, FALSE, ratings)
  exit[(rep.int(final$sim, 2L) - 1L) * 32L + c(final$away, final$home) + 1L] <- 4L
  winner <- final$away + (final$home - final$away) * played$home_won
  exit[(final$sim - 1L) * 32L + winner + 1L] <- 5L
  rounds[[4]] <- played$games
  list(games = if (setup$keep_games) playoff_games(rounds, setup), exit = exit)
}

# Pairs of one round: in every bracket row the best seed still playing
# against the worst, the second best against the second worst, and so on.
# `home` and `away` are places in the vectors of seeds per bracket row.
pair_seeds <- function(field, rows, seeds) {
  n <- length(field) %/% rows
  half <- n %/% 2L
  row <- rep(seq_len(rows), each = half)
  at <- (row - 1L) * n + seq_len(half)
  start <- (row - 1L) * seeds
  list(row = row, home = start + field[at], away = start + field[at + n + 1L - 2L * seq_len(half)])
}

# The conference winners of every season, given for every bracket row its
# winner and the winner's seed: the better seed is listed at home,
# conference 0 when the seeds are equal.
final_game <- function(winner, seed) {
  first <- seq.int(1L, length(winner), by = 2L)
  first_home <- seed[first] <= seed[first + 1L]
  home <- ifelse(first_home, winner[first], winner[first + 1L])
  list(sim = seq_along(first), home = home, away = winner[first] + winner[first + 1L] - home)
}

# The playoff games of the chunk, engine team ids; a round's week follows the
# last week of the regular season.
playoff_games <- function(rounds, setup) {
  games <- bind_columns(rounds)
  games$week <- max(setup$games$week) + games$type
  games
}

# A playoff round played from the current ratings; a margin of 0 goes to
# the away team, as the engine counts a final.
play_round <- function(games, round, home_field, ratings) {
  n <- length(games$sim)
  games$type <- rep(as.integer(round), n)
  played <- play_games(c(games, list(home_adjust = double(n), home_field = rep(home_field, n),
                                     amplify = rep(TRUE, n), result = rep(NA_integer_, n))),
                       ratings)
  games$result <- played$result
  list(games = games, elo = played$elo, home_won = played$result > 0L)
}
