# Two builds of the package side by side: bench/r_layer.R runs against each
# library in turn, alternating so that both meet the same load, and every
# call's median seconds and ratio to its routine over the runs are printed
# next to each other, with the range of the runs' ratios.
#
#   Rscript bench/r_layer_versions.R before_lib after_lib [n_sims] [rounds] [runs]
#
# Run from the repository root; each library holds one installed build (for
# instance build/rlib of a copy of an earlier commit, and this one's).
args <- commandArgs(trailingOnly = TRUE)
if (length(args) < 2) stop("give the libraries of the two builds")
libs <- c(before = normalizePath(args[[1]]), after = normalizePath(args[[2]]))
n_sims <- if (length(args) >= 3) args[[3]] else "10000"
rounds <- if (length(args) >= 4) args[[4]] else "7"
runs <- if (length(args) >= 5) as.integer(args[[5]]) else 3L

# The lines of one run: call, seconds and ratio (NA for a routine).
one_run <- function(lib) {
  out <- system2("Rscript", c("bench/r_layer.R", n_sims, rounds), stdout = TRUE,
                 env = paste0("GRIDSTAT_LIB=", lib))
  # The table's columns: the call in 28 characters, then seconds and ratio.
  fields <- strsplit(trimws(substring(out, 29)), " +")
  seconds <- suppressWarnings(as.numeric(vapply(fields, `[`, "", 1)))
  ratio <- suppressWarnings(as.numeric(vapply(fields, `[`, "", 2)))
  table <- data.frame(call = trimws(substr(out, 1, 28)), seconds = seconds, ratio = ratio)
  table[!is.na(seconds) & table$call != "call", ]
}

results <- list(before = list(), after = list())
for (run in seq_len(runs)) {
  for (build in names(libs)) results[[build]][[run]] <- one_run(libs[[build]])
}
calls <- results$before[[1]]$call
column <- function(build, what) sapply(results[[build]], function(r) r[[what]][match(calls, r$call)])
summary_of <- function(build) {
  seconds <- apply(column(build, "seconds"), 1, median)
  ratios <- column(build, "ratio")
  list(seconds = seconds, ratio = apply(ratios, 1, median),
       low = apply(ratios, 1, min), high = apply(ratios, 1, max))
}
before <- summary_of("before")
after <- summary_of("after")
cat(sprintf("%s seasons; %d runs of each build, alternating, each the median of %s rounds\n",
            n_sims, runs, rounds))
cat(sprintf("%-28s %10s %10s %20s %20s\n", "call", "before s", "after s", "before ratio",
            "after ratio"))
ratio_text <- function(s, k) {
  if (is.na(s$ratio[[k]])) return("")
  sprintf("%.2f (%.2f-%.2f)", s$ratio[[k]], s$low[[k]], s$high[[k]])
}
for (k in seq_along(calls)) {
  cat(sprintf("%-28s %10.3f %10.3f %20s %20s\n", calls[[k]], before$seconds[[k]],
              after$seconds[[k]], ratio_text(before, k), ratio_text(after, k)))
}
