# Two builds of the package side by side on the clinching call over many
# simulated seasons (each example schedule after weeks 12 and 15, seed 2024):
# each round runs one build, then the other, in fresh R processes so that
# both meet the same load; prints every round's ms/season with the machine's
# load beside it, the medians and their ratio, and whether the two builds gave
# the same answers (every status column and every scenario row).
#
#   Rscript bench/clinching_versions.R before_lib after_lib [n_sims] [rounds]
#
# Run from the repository root; each library holds one installed build.
args <- commandArgs(trailingOnly = TRUE)
if (nzchar(Sys.getenv("GRIDSTAT_VERSIONS_OUT"))) {
  # One build's run: the library comes from GRIDSTAT_BENCH_LIB.
  source(file.path("bench", "clinching_common.R"))
  n_sims <- as.integer(args[[1]])
  outputs <- list()
  set.seed(2024)
  for (name in c("season_a", "season_b")) {
    for (week in c(12L, 15L)) {
      sims <- simulate_schedule(seasons[[name]]$games, week, n_sims)
      seconds <- system.time(out <- clinching_call(sims$played, sims$open, seasons[[name]]$seeds,
                                                   n_sims))[["elapsed"]]
      key <- sprintf("%s after week %d", name, week)
      outputs[[key]] <- out
      cat(sprintf("%s\t%.4f\n", key, 1000 * seconds / n_sims))
    }
  }
  saveRDS(outputs, Sys.getenv("GRIDSTAT_VERSIONS_OUT"))
  quit(save = "no")
}

if (length(args) < 2) stop("give the libraries of the two builds")
libs <- c(before = normalizePath(args[[1]]), after = normalizePath(args[[2]]))
n_sims <- if (length(args) >= 3) args[[3]] else "1000"
rounds <- if (length(args) >= 4) as.integer(args[[4]]) else 2L
script <- file.path("bench", "clinching_versions.R")

load_now <- function() {
  if (file.exists("/proc/loadavg")) strsplit(readLines("/proc/loadavg"), " ")[[1]][[1]] else "?"
}

one_run <- function(lib, file) {
  out <- system2("Rscript", c(script, n_sims), stdout = TRUE,
                 env = c(paste0("GRIDSTAT_BENCH_LIB=", lib), paste0("GRIDSTAT_VERSIONS_OUT=", file)))
  fields <- strsplit(out, "\t")
  stats::setNames(as.numeric(vapply(fields, `[`, "", 2)), vapply(fields, `[`, "", 1))
}

files <- c(before = tempfile(fileext = ".rds"), after = tempfile(fileext = ".rds"))
times <- list(before = list(), after = list())
for (round in seq_len(rounds)) {
  for (build in names(libs)) {
    load <- load_now()
    times[[build]][[round]] <- one_run(libs[[build]], files[[build]])
    cat(sprintf("round %d %-6s (load %s): %s\n", round, build, load,
                paste(sprintf("%.2f", times[[build]][[round]]), collapse = " ")))
  }
}
median_of <- function(build) apply(do.call(cbind, times[[build]]), 1, stats::median)
before <- median_of("before")
after <- median_of("after")
cat(sprintf("\n%-26s %10s %10s %7s\n", "ms/season (median)", "before", "after", "ratio"))
for (key in names(before)) {
  cat(sprintf("%-26s %10.2f %10.2f %7.2f\n", key, before[[key]], after[[key]],
              after[[key]] / before[[key]]))
}
same <- identical(readRDS(files[["before"]]), readRDS(files[["after"]]))
cat(if (same) "\nThe two builds give the same answers.\n" else "\nThe answers DIFFER.\n")
