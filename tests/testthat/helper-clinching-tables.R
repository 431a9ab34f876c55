# The tables of clinching() as the R layer built them before they were built
# natively, kept to hold the native tables to them: the same analysis,
# tabled column by column in R.
tabled_in_r <- function(played, remaining, league, seeds = 7,
                        goals = c("division", "playoffs", "first_seed"), scenarios = TRUE,
                        needed = FALSE) {
  inner <- asNamespace("gridstat")
  layout <- inner$league_layout(league)
  seasons <- inner$season_index(list(played = played, remaining = remaining))
  games <- inner$game_columns(played, layout, "played", seasons$ids$played)
  open <- inner$game_columns(remaining, layout, "remaining", seasons$ids$remaining,
                             need_result = FALSE)
  n <- inner$n_seasons(seasons)
  seeds <- inner$season_seeds(seeds, n)
  answer <- inner$clinching_routine(
    played = inner$season_list(games, layout, n), remaining = inner$season_list(open, layout, n),
    seeds = seeds, goals = c("division", "playoffs", "first_seed") %in% goals,
    scenarios = scenarios, search = FALSE, self_check = FALSE, group_checks = 0L)
  needs <- if (needed) inner$witness_needs(answer, games, open, seasons, layout, seeds)
  result <- list(status = status_frame_in_r(answer, layout, seasons),
                 scenarios = scenario_frame_in_r(answer, open, remaining, layout, seasons, needs),
                 group_checks = c(finished = answer$group_checks,
                                  incomplete = answer$group_checks_incomplete))
  inner$new_clinching(result, played)
}

status_frame_in_r <- function(answer, layout, seasons) {
  inner <- asNamespace("gridstat")
  columns <- c("div_status", "playoffs_status", "seed1_status")
  rows <- inner$with_idle_teams(answer[c("sim", "team", "wins", "losses", "ties", "games_left",
                                         columns)],
                                inner$n_seasons(seasons), columns,
                                function(rows) order(rows$sim, rows$team))
  labels <- inner$team_labels(layout, rows$team)
  frame <- c(inner$season_values(seasons, rows$sim),
             list(team = labels$team, division = labels$division,
                  conference = labels$conference, wins = rows$wins, losses = rows$losses,
                  ties = rows$ties, games_left = rows$games_left))
  for (goal in columns) frame[[goal]] <- inner$status_names[rows[[goal]]]
  frame$outlook <- outlook_in_r(frame)
  inner$frame_of(frame)
}

# The outlook of every row of a status table, by its statuses.
outlook_in_r <- function(status) {
  inner <- asNamespace("gridstat")
  code <- function(column) {
    at <- match(status[[column]], inner$status_names)
    at[is.na(at)] <- length(inner$status_names) + 1L
    at - 1L
  }
  base <- length(inner$status_names) + 1L
  inner$outlook_lines[(code("div_status") * base + code("playoffs_status")) * base +
                        code("seed1_status") + 1L]
}

# The outlook the status table gives teams 0, 1, ... of one season with the
# statuses of `status` (the rest of the league idle).
tabled_outlook <- function(status) {
  inner <- asNamespace("gridstat")
  k <- length(status$div_status)
  answer <- list(sim = rep(1L, k), team = seq_len(k) - 1L, wins = integer(k), losses = integer(k),
                 ties = integer(k), games_left = integer(k))
  for (column in c("div_status", "playoffs_status", "seed1_status")) {
    answer[[column]] <- match(status[[column]], inner$status_names)
  }
  none <- integer()
  answer[c("scenario_sim", "scenario_team", "scenario_goal", "scenario_proves",
           "scenario_coin_toss", "scenario_result")] <- list(none)
  answer[c("group_checks", "group_checks_incomplete")] <- list(0L)
  parts <- list(keys = 1L, key_name = "sim", open = list(sim = none, away = none, home = none),
                away = none, home = none, needed = NULL,
                layout = inner$league_layout(example_league()), words = inner$clinching_words)
  inner$clinching_tables_routine(answer, parts)$status$outlook[seq_len(k)]
}

scenario_frame_in_r <- function(answer, open, remaining, layout, seasons, needs) {
  inner <- asNamespace("gridstat")
  season_games <- inner$season_rows(open, seasons)
  sims <- answer$scenario_sim
  offsets <- c(0L, cumsum(lengths(season_games)[sims]))
  game <- unlist(season_games[sims], use.names = FALSE)
  rows_in <- diff(offsets)
  coin_toss <- answer$scenario_coin_toss == 1L
  needed <- if (is.null(needs)) rep.int(TRUE, length(game)) else unlist(needs, use.names = FALSE)
  lines <- inner$scenario_lines_routine(
    team = answer$scenario_team, goal = answer$scenario_goal,
    proves = answer$scenario_proves - 1L, coin_toss = coin_toss, offsets = offsets,
    away = open$away[game], home = open$home[game], result = answer$scenario_result,
    needed = needed, names = layout$team_names, deferred = FALSE)
  scenario <- rep(seq_along(sims), rows_in)
  season <- inner$season_values(seasons, sims[scenario])
  inner$frame_of(c(
    list(scenario = scenario), season,
    list(team = layout$team[answer$scenario_team[scenario] + 1L],
         goal = c("division", "playoffs", "first_seed")[answer$scenario_goal[scenario] + 1L],
         proves = c("reach", "miss")[answer$scenario_proves[scenario]],
         coin_toss = coin_toss[scenario], away = remaining$away[game],
         home = remaining$home[game],
         outcome = c("away win", "tie", "home win")[answer$scenario_result + 2L]),
    if (!is.null(needs)) list(needed = needed),
    list(description = lines[scenario])))
}

# Clinching fixtures: the example seasons with some weeks open, in one table
# or two seasons of one, named in every way a user may name them.
regular_games <- function(name) {
  games <- example_season(name)
  games[games$type == 0, ]
}

open_after <- function(games, week, columns = c("away", "home")) {
  list(played = games[games$week <= week, ], remaining = games[games$week > week, columns])
}

# Season b with two weeks open as season 1, season a with one as season 2.
two_open_seasons <- function() {
  a <- transform(regular_games("season_a.csv"), sim = 2L)
  b <- transform(regular_games("season_b.csv"), sim = 1L)
  last_a <- max(a$week)
  list(played = rbind(b[b$week <= 16, ], a[a$week < last_a, ]),
       remaining = rbind(b[b$week > 16, c("sim", "away", "home")],
                         a[a$week == last_a, c("sim", "away", "home")]))
}

# The two seasons under keys[1] and keys[2] in `column`.
keyed_seasons <- function(keys, column) {
  tables <- two_open_seasons()
  lapply(tables, function(table) {
    key <- keys[table$sim]
    table$sim <- NULL
    table[[column]] <- key
    table
  })
}

renamed_seasons <- function(kind) {
  renamed <- renamed_league(kind)
  tables <- lapply(two_open_seasons(), rename_games, renamed$rename)
  c(tables, list(league = renamed$league))
}
