# Times the standings and draft ranks routines on 10,000 simulated seasons of
# a 272-game schedule (the regular season of inst/extdata/season_b.csv) with
# random scores. Run from the repository root after `sh tools/install`:
#   Rscript bench/standings.R [n_sims]
# "peak memory" is the growth of resident memory during one call, beyond the
# input already in memory.
.libPaths(c(normalizePath("build/rlib"), .libPaths()))
args <- commandArgs(trailingOnly = TRUE)
n_sims <- if (length(args) > 0) as.integer(args[1]) else 10000L
repeats <- 7L

standings_routine <- getFromNamespace("_gridstat_standings_cpp", "gridstat")
draft_routine <- getFromNamespace("_gridstat_draft_ranks_cpp", "gridstat")

league <- read.csv("inst/extdata/league.csv")
league <- league[order(league$team), ]
schedule <- read.csv("inst/extdata/season_b.csv")
schedule <- schedule[schedule$type == 0, ]
stopifnot(nrow(schedule) == 272)

set.seed(20240901)
n_games <- nrow(schedule) * n_sims
away_score <- as.double(rpois(n_games, 21))
home_score <- as.double(rpois(n_games, 23))
season_list <- list(
  sim = rep(seq_len(n_sims), each = nrow(schedule)),
  type = integer(n_games),
  away = rep(as.integer(schedule$away), n_sims),
  home = rep(as.integer(schedule$home), n_sims),
  result = home_score - away_score,
  away_score = away_score, home_score = home_score,
  has_scores = TRUE, n_sims = n_sims,
  team_division = as.integer(league$division),
  team_conference = as.integer(league$conference)
)
status <- rep(1L, n_sims)

# Peak memory of one call: measured in a fresh R process that builds the same
# input, resets the kernel's high-water mark of resident memory (Linux
# clear_refs) and makes the call once, so that memory R kept from earlier
# calls cannot hide it. NA where the kernel does not allow it.
status_bytes <- function(field) {
  line <- grep(paste0("^", field, ":"), readLines("/proc/self/status"), value = TRUE)
  as.numeric(sub("^[^0-9]*([0-9]+).*$", "\\1", line)) * 1024
}

run_call <- function(call) {
  if (call == "draft") {
    ranked <- .Call(standings_routine, season_list, status, 3L, 3L, 7L)
    return(function() .Call(draft_routine, season_list, ranked$sim, ranked$team,
                            ranked$div_rank, ranked$conf_rank, ranked$exit, 3L))
  }
  ranking <- as.integer(call)
  function() .Call(standings_routine, season_list, status, ranking, 3L, 7L)
}

memory_mode <- length(args) > 1 && args[2] == "--memory"
if (memory_mode) {
  call <- run_call(args[3])
  gc(full = TRUE)
  writeLines("5", "/proc/self/clear_refs")
  base <- status_bytes("VmRSS")
  result <- call()
  cat(status_bytes("VmHWM") - base, "\n")
  quit(save = "no")
}

peak_of <- function(call) {
  if (!file.exists("/proc/self/clear_refs")) return(NA_real_)
  out <- suppressWarnings(system2("Rscript", c("bench/standings.R", n_sims, "--memory", call),
                                  stdout = TRUE, stderr = FALSE))
  value <- suppressWarnings(as.numeric(out[length(out)]))
  if (length(value) == 1) value else NA_real_
}

# The calls are timed in interleaved rounds after one warm-up round, so that
# load on the machine spreads over all of them alike; medians are reported.
calls <- c("0", "1", "2", "3", "draft")
time_calls <- function() {
  fs <- lapply(calls, run_call)
  times <- matrix(NA_real_, repeats, length(calls))
  results <- vector("list", length(calls))
  for (round in 0:repeats) {
    for (k in seq_along(calls)) {
      results[k] <- list(NULL)
      gc()
      elapsed <- system.time(results[[k]] <- fs[[k]]())[["elapsed"]]
      if (round > 0) times[round, k] <- elapsed
    }
  }
  lapply(seq_along(calls), function(k) {
    list(seconds = median(times[, k]), peak = peak_of(calls[k]), result = results[[k]])
  })
}

mb <- function(bytes) sprintf("%.1f MB", bytes / 2^20)
input_bytes <- as.numeric(object.size(season_list)) + as.numeric(object.size(status))

cat(sprintf("%d seasons, %d games; input %s\n", n_sims, n_games, mb(input_bytes)))
cat(sprintf("%-22s %9s %14s %12s %12s %8s\n", "call", "seconds", "seasons/sec", "output",
            "peak memory", "ratio"))
report <- function(name, m, base_seconds = NA) {
  out_bytes <- as.numeric(object.size(m$result))
  cat(sprintf("%-22s %9.3f %14.0f %12s %12s %8s\n", name, m$seconds, n_sims / m$seconds,
              mb(out_bytes), if (is.na(m$peak)) "n/a" else mb(m$peak),
              if (is.na(base_seconds)) "" else sprintf("%.2f", m$seconds / base_seconds)))
  invisible(out_bytes)
}

measured <- time_calls()
base_seconds <- measured[[1]]$seconds
for (ranking in 0:3) {
  out_bytes <- report(sprintf("standings, ranking %d", ranking), measured[[ranking + 1]],
                      base_seconds)
}
ranking3 <- measured[[4]]
ranking3_out <- out_bytes
report("draft ranks", measured[[5]])
stopifnot(identical(measured[[5]]$result$draft_rank, ranking3$result$draft_rank))

cat(sprintf("\nranking 3 / ranking 0: %.2f\n", ranking3$seconds / base_seconds))
if (!is.na(ranking3$peak)) {
  cat(sprintf("ranking 3: input %s + peak during the call %s = %.2f x (input + output %s)\n",
              mb(input_bytes), mb(ranking3$peak),
              (input_bytes + ranking3$peak) / (input_bytes + ranking3_out),
              mb(input_bytes + ranking3_out)))
}
