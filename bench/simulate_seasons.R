# simulate_seasons() against the routine calls it makes, and on workers.
#
#   Rscript bench/simulate_seasons.R [n_sims] [rounds] [workers] [parallel_sims]
#
# 1. Sequential, n_sims seasons (10,000 by default) of the 272-game example
#    schedule played from week 1: simulate_seasons() beside the bare routine
#    calls it needs (one table, one call per chunk, the table's columns), in
#    the same round, with and without the standings kept; and the check that
#    the seasons are those of the week, standings and draft routines chained
#    (the tests' reference, tests/testthat/helper-chained-seasons.R).
# 2. A model of R that does almost nothing beside the built-in rating model.
# 3. parallel_sims seasons (100,000) on `workers` local socket workers (8,
#    socket option "no-delay") beside the same call sequential, with and
#    without the standings kept, the results checked identical; beside them
#    the same chunks through parallel's plain calls, with each worker's own
#    time, which shows what the machine allows as it is loaded; and the
#    session's peak memory (R's heap, from gc()) against the size of the
#    answer.
# 4. The chunk routine alone on a worker's share of those seasons, in one
#    process and in `workers` forked processes at once, with chunks of 250
#    and of 50, beside R's normal draws: what the machine allows the
#    engine's own work, and any work.
#
# Every time is the median of `rounds` rounds (5). The workers are started
# and have each played a piece before any call is timed, as in a session
# whose plan is set once; after each sequential call the plan is set back
# and played on once, untimed. The machine's load is printed with every
# round: other processes slow the workers. Run from the repository root after sh tools/install; uses
# build/rlib when it exists.
args <- commandArgs(trailingOnly = TRUE)
n_sims <- if (length(args) >= 1) as.integer(args[[1]]) else 10000L
rounds <- if (length(args) >= 2) as.integer(args[[2]]) else 5L
workers <- if (length(args) >= 3) as.integer(args[[3]]) else 8L
parallel_sims <- if (length(args) >= 4) as.integer(args[[4]]) else 100000L
if (dir.exists("build/rlib")) .libPaths(c(normalizePath("build/rlib"), .libPaths()))
library(gridstat)
internal <- function(name) getFromNamespace(name, "gridstat")

example <- function(name) read.csv(system.file("extdata", name, package = "gridstat"))
league <- example("league.csv")
games <- example("season_b.csv")
schedule <- games[games$type == 0, c("week", "away", "home")]
ratings <- data.frame(team = league$team, elo = 1500 + 8 * ((league$team * 11) %% 32 - 16))
chunk_size <- formals(simulate_seasons)$chunk_size
load <- function() paste(format(utils::tail(scan("/proc/loadavg", quiet = TRUE, n = 3), 3)),
                         collapse = " ")
cat(sprintf("schedule: %d games in %d weeks; chunks of %d; %d cores, load %s\n",
            nrow(schedule), length(unique(schedule$week)), chunk_size,
            parallel::detectCores(), load()))

median_of <- function(times) stats::median(times)
seconds <- function(expr) system.time(expr)[["elapsed"]]

# The setup simulate_seasons makes, and the first season, length and stream
# of every chunk.
chunk_plan <- function(n, keep_standings, size = chunk_size) {
  setup <- internal("season_setup")(schedule, league, ratings, 7L, 3L, elo_model(), "now")
  first <- seq.int(1L, n, by = size)
  list(native = internal("native_setup")(setup, n, keep_standings, FALSE), first = first,
       count = pmin(size, n - first + 1L), streams = internal("chunk_streams")(length(first)))
}

# A chunk routine call per chunk on the chunk's stream, into `table`, or
# packed as a worker plays them when `table` is NULL.
play_chunks <- function(plan, table) {
  for (k in seq_along(plan$first)) {
    assign(".Random.seed", plan$streams[[k]], envir = globalenv())
    .Call(internal("_gridstat_simulate_chunk_cpp"), plan$native, table, plan$first[[k]],
          plan$count[[k]])
  }
}

# The routine calls alone: one table, the chunks, and the columns.
routines_only <- function(n, keep_standings) {
  plan <- chunk_plan(n, keep_standings)
  function() {
    table <- .Call(internal("_gridstat_simulation_table_cpp"), plan$native)
    play_chunks(plan, table)
    .Call(internal("_gridstat_simulation_result_cpp"), table)
  }
}

cat(sprintf("\n1. sequential, %d seasons, median of %d rounds\n", n_sims, rounds))
for (keep in c(TRUE, FALSE)) {
  times <- matrix(NA_real_, rounds, 2)
  for (round in seq_len(rounds)) {
    set.seed(round)
    bare <- routines_only(n_sims, keep)
    times[round, 1] <- seconds(bare())
    set.seed(round)
    times[round, 2] <- seconds(simulate_seasons(schedule, league, ratings, n_sims,
                                                keep_standings = keep))
  }
  m <- apply(times, 2, median_of)
  cat(sprintf("  %-15s routines alone %.3f s, simulate_seasons() %.3f s: ratio %.2f\n",
              if (keep) "standings kept" else "summary only", m[[1]], m[[2]], m[[2]] / m[[1]]))
}
source("tests/testthat/helper-chained-seasons.R")
set.seed(99)
chained <- chained_seasons(schedule, league, ratings, n_sims, keep_games = TRUE)
set.seed(99)
same <- identical(simulate_seasons(schedule, league, ratings, n_sims, keep_games = TRUE,
                                   ratings_at = "start"), chained)
cat(sprintf("  same seasons as the routines chained (seed 99, chunks of %d): %s\n", chunk_size,
            same))

cat(sprintf("\n2. a model of R doing almost nothing, %d seasons, standings kept\n", n_sims))
home_by_one <- function(games, state) {
  margin <- games$result
  margin[is.na(margin)] <- 1L
  margin
}
times <- matrix(NA_real_, rounds, 2)
for (round in seq_len(rounds)) {
  set.seed(round)
  times[round, 1] <- seconds(simulate_seasons(schedule, league, ratings, n_sims))
  set.seed(round)
  times[round, 2] <- seconds(simulate_seasons(schedule, league, n_sims = n_sims,
                                              model = home_by_one))
}
m <- apply(times, 2, median_of)
cat(sprintf("  rating model %.3f s, model of R %.3f s: ratio %.2f\n", m[[1]], m[[2]],
            m[[2]] / m[[1]]))

# The session's peak of R's heap during a call beyond what it held before,
# from gc()'s "max used" (Ncells of 56 bytes, Vcells of 8).
peak_bytes <- function(expr) {
  before <- gc(reset = TRUE)
  force(expr)
  after <- gc()
  sum((after[, "max used"] - before[, "used"]) * c(56, 8))
}

# The same chunks on the same workers through parallel's plain calls, no
# future: an equal share of the chunks per worker, each timing its own
# work, the pieces read into one table after all are in and the answer made
# as simulate_seasons makes it. The slowest worker's own time is what no
# scheduling of these shares could beat on the machine as it is loaded.
plain_calls <- function(cluster, n, keep) {
  setup <- internal("season_setup")(schedule, league, ratings, 7L, 3L, elo_model(), "now")
  setup$native <- internal("native_setup")(setup, n, keep, FALSE)
  first <- seq.int(1L, n, by = chunk_size)
  chunks <- lapply(first, function(f) list(first = f, count = min(chunk_size, n - f + 1L)))
  streams <- internal("chunk_streams")(length(chunks))
  remote <- setup
  remote$cache <- NULL
  shares <- split(seq_along(chunks), cut(seq_along(chunks), length(cluster), labels = FALSE))
  play <- function(at, remote, chunks, streams) {
    started <- proc.time()[["elapsed"]]
    piece <- utils::getFromNamespace("simulate_piece", "gridstat")(chunks[at], remote,
                                                                  streams[at], function() NULL)
    piece$seconds <- proc.time()[["elapsed"]] - started
    piece
  }
  environment(play) <- globalenv()
  function() {
    table <- internal("simulation_table_routine")(setup$native)
    pieces <- parallel::clusterApply(cluster, shares, play, remote, chunks, streams)
    for (piece in pieces) internal("unpack_seasons_routine")(table, piece$packed)
    counts <- Reduce(internal("add_counts"), lapply(pieces, `[[`, "counts"))
    answer <- internal("season_answer")(list(table = table, counts = counts), setup, n)
    list(answer = internal("new_simulation")(answer, n, schedule),
         seconds = vapply(pieces, `[[`, 0, "seconds"))
  }
}

if (requireNamespace("future", quietly = TRUE) && workers > 1) {
  cat(sprintf("\n3. %d seasons on %d local socket workers, median of %d rounds; load %s\n",
              parallel_sims, workers, rounds, load()))
  cat(paste("  Each round, one after another: the call sequential, on the workers of a",
            "future plan,\n  and the same chunks in equal shares through parallel's plain",
            "calls (no future).\n  Linear is the sequential time of the round / workers;",
            "each figure is the median of\n  the rounds' own ratios.\n"))
  # Workers that send small messages at once, as the documentation advises.
  options(socketOptions = "no-delay")
  cluster <- parallelly::makeClusterPSOCK(workers, rscript_libs = .libPaths())
  # A call of two chunks per worker, untimed: every worker loads the package
  # and takes its first piece (a worker's first piece costs the session
  # some 100 ms more to launch).
  on_cluster <- function() {
    future::plan(future::cluster, workers = cluster, gc = FALSE)
    invisible(simulate_seasons(schedule, league, ratings, 2 * workers * chunk_size))
  }
  on_cluster()
  for (keep in c(TRUE, FALSE)) {
    times <- matrix(NA_real_, rounds, 5,
                    dimnames = list(NULL, c("sequential", "future", "plain", "own", "slowest")))
    same <- TRUE
    peak <- NA_real_
    loads <- character()
    for (round in seq_len(rounds)) {
      future::plan(future::sequential)
      set.seed(round)
      times[round, 1] <- seconds(sequential <- simulate_seasons(
        schedule, league, ratings, parallel_sims, keep_standings = keep))
      on_cluster()
      set.seed(round)
      peak <- peak_bytes(times[round, 2] <- seconds(on_workers <- simulate_seasons(
        schedule, league, ratings, parallel_sims, keep_standings = keep)))
      same <- same && identical(on_workers, sequential)
      size <- as.numeric(utils::object.size(on_workers))
      rm(on_workers)
      set.seed(round)
      plain <- plain_calls(cluster, parallel_sims, keep)
      times[round, 3] <- seconds(by_hand <- plain())
      times[round, 4:5] <- c(stats::median(by_hand$seconds), max(by_hand$seconds))
      same <- same && identical(by_hand$answer, sequential)
      rm(sequential, by_hand)
      loads <- c(loads, sprintf("%.0f%% (plain %.0f%%) at load %.1f",
                                100 * times[round, 1] / times[round, 2] / workers,
                                100 * times[round, 1] / times[round, 3] / workers,
                                scan("/proc/loadavg", quiet = TRUE, n = 1)))
    }
    linear <- apply(times[, 1] / times[, -1, drop = FALSE] / workers, 2, median_of)
    m <- apply(times, 2, median_of)
    cat(sprintf("  %s\n    rounds: %s\n", if (keep) "standings kept" else "summary only",
                paste(loads, collapse = "; ")))
    cat(sprintf(paste("    sequential %.2f s; future plan %.2f s: speed-up %.2f, %.0f%% of",
                      "linear, %s;\n    peak memory %.0f MB for a %.0f MB answer (%.2fx)\n"),
                m[[1]], m[[2]], m[[1]] / m[[2]], 100 * linear[["future"]],
                if (same) "same results" else "RESULTS DIFFER", peak / 2^20, size / 2^20,
                peak / size))
    cat(sprintf(paste("    plain calls %.2f s, %.0f%% of linear; a worker's own work %.2f s,",
                      "%.0f%% of linear, the slowest's %.2f s, %.0f%%;\n    future plan",
                      "against plain calls %.2f, against the slowest worker's work %.2f\n"),
                m[[3]], 100 * linear[["plain"]], m[[4]], 100 * linear[["own"]], m[[5]],
                100 * linear[["slowest"]], stats::median(times[, 2] / times[, 3]),
                stats::median(times[, 2] / times[, 5])))
  }

  # How long a finished piece waits to be taken: every worker ends a sleep,
  # a few ms apart, and the session takes each as run_on_workers does,
  # beside looks that each wait future's default 10 ms; the session's own
  # time while it waits.
  waits_10ms <- function(running, last) {
    n <- length(running)
    repeat {
      for (k in (last + seq_len(n) - 1L) %% n + 1L) if (future::resolved(running[[k]])) return(k)
      Sys.sleep(0.001)
    }
  }
  taken_after <- function(take) {
    lags <- numeric()
    busy <- 0
    for (round in seq_len(rounds)) {
      running <- lapply(seq_len(workers), function(w) {
        future::future({
          Sys.sleep(0.2 + w * 0.013)
          as.numeric(Sys.time())
        }, globals = list(w = w))
      })
      done <- 0L
      used <- proc.time()
      while (length(running) > 0) {
        done <- take(running, done)
        lags <- c(lags, as.numeric(Sys.time()) - future::value(running[[done]]))
        running <- running[-done]
        if (done > length(running)) done <- 0L
      }
      busy <- busy + sum((proc.time() - used)[c("user.self", "sys.self")])
    }
    c(1000 * stats::quantile(lags, c(0.5, 0.9)), 100 * busy / (rounds * (0.2 + workers * 0.013)))
  }
  future::plan(future::cluster, workers = cluster, gc = FALSE)
  ours <- taken_after(internal("first_resolved"))
  default <- taken_after(waits_10ms)
  cat(sprintf(paste("  a finished piece waits %.1f ms (median), %.1f ms one time in ten, for %.0f%%",
                    "of the session's time;\n  with looks of 10 ms each %.1f ms, %.1f ms, %.0f%%:",
                    "median ratio %.2f\n"), ours[[1]], ours[[2]], ours[[3]], default[[1]],
              default[[2]], default[[3]], ours[[1]] / default[[1]]))
  future::plan(future::sequential)
  parallel::stopCluster(cluster)
  cat(sprintf("  load after: %s\n", load()))
}

# The chunk routine alone, as a worker plays it (packed, no table), on a
# worker's share of parallel_sims: in one process, then in each of `workers`
# forked processes at once, round after round. No R runs around the routine
# and nothing is sent, so this is the share of linear the machine allows the
# engine's own work. Chunks of 50 keep a fifth of the aggregates a chunk of
# 250 holds from the ranking to the draft (some 20 kB a season): were the
# memory a chunk touches what holds the workers back, they would scale
# better. Beside them R's normal draws, 10,000 at a time, touch nothing
# beyond a core's own cache: what the machine allows any work.
if (.Platform$OS.type == "unix" && workers > 1) {
  share <- parallel_sims %/% workers
  cat(sprintf(paste("\n4. the chunk routine alone, %d seasons in one process and in each of %d",
                    "forked processes at once,\n   median of %d rounds; load %s\n"),
              share, workers, rounds, load()))
  # Each piece of work alone, then in every process at once, round after
  # round, the pieces in turn within a round so that they meet the same load.
  set.seed(1)
  work <- list("R's normal draws" = function() for (i in 1:500) stats::rnorm(1e4))
  for (keep in c(TRUE, FALSE)) {
    for (size in c(chunk_size, 50L)) {
      plan <- chunk_plan(share, keep, size)
      what <- sprintf("%s, chunks of %d", if (keep) "standings kept" else "summary only", size)
      work[[what]] <- local({
        plan <- plan
        function() play_chunks(plan, NULL)
      })
    }
  }
  times <- array(NA_real_, c(rounds, length(work), 3))
  loads <- numeric()
  for (round in seq_len(rounds)) {
    for (k in seq_along(work)) {
      times[round, k, 1] <- seconds(work[[k]]())
      each <- unlist(parallel::mclapply(seq_len(workers), function(w) seconds(work[[k]]()),
                                        mc.cores = workers))
      times[round, k, 2:3] <- c(stats::median(each), max(each))
    }
    loads <- c(loads, scan("/proc/loadavg", quiet = TRUE, n = 1))
  }
  for (k in seq_along(work)) {
    own <- matrix(times[, k, ], rounds)
    linear <- apply(own[, 1] / own[, 2:3, drop = FALSE], 2, median_of)
    m <- apply(own, 2, median_of)
    cat(sprintf(paste("  %-30s alone %.2f s; at once %.2f s a process, %.0f%% of linear, the",
                      "slowest %.2f s, %.0f%%\n"),
                names(work)[[k]], m[[1]], m[[2]], 100 * linear[[1]], m[[3]], 100 * linear[[2]]))
  }
  cat(sprintf("  load after each round: %s\n", paste(format(loads, nsmall = 1), collapse = ", ")))
}
