# Running the chunks of a simulation: the random stream of every chunk, and
# the chunks run in the session or on the workers of a future plan.

# One parallel-safe stream per chunk, all derived from one draw of the
# caller's generator; the caller's generator is otherwise left as it was.
chunk_streams <- function(n) {
  base <- sample.int(.Machine$integer.max, 1L)
  saved <- get(".Random.seed", envir = globalenv())
  on.exit(assign(".Random.seed", saved, envir = globalenv()))
  set.seed(base, kind = "L'Ecuyer-CMRG", normal.kind = "Inversion",
           sample.kind = "Rejection")
  streams <- vector("list", n)
  stream <- get(".Random.seed", envir = globalenv())
  for (k in seq_len(n)) {
    streams[[k]] <- stream
    stream <- parallel::nextRNGStream(stream)
  }
  streams
}

run_chunks <- function(chunks, setup, streams) {
  step <- chunk_progress(length(chunks))
  saved <- get(".Random.seed", envir = globalenv())
  on.exit(assign(".Random.seed", saved, envir = globalenv()), add = TRUE)
  if (use_workers()) return(run_on_workers(chunks, setup, streams, step))
  parts <- vector("list", length(chunks))
  for (k in seq_along(chunks)) {
    assign(".Random.seed", streams[[k]], envir = globalenv())
    parts[[k]] <- simulate_chunk(chunks[[k]], setup)
    step()
  }
  parts
}

# Progress goes out as progressr's signals, one step per chunk ended, from
# the session or from the worker that ran the chunk (future relays them from
# every backend). They show only where the user has set handlers; without
# progressr a step does nothing. The progressor ends with the caller's frame.
chunk_progress <- function(n, envir = parent.frame()) {
  if (!requireNamespace("progressr", quietly = TRUE)) return(function() invisible())
  progressr::progressor(steps = n, envir = envir)
}

# Without the future package loaded no plan can have been set.
use_workers <- function() {
  isNamespaceLoaded("future") && requireNamespace("future.apply", quietly = TRUE) &&
    !inherits(future::plan(), "sequential")
}

# All chunks go out at once, each with its own stream. The chunk function
# lives in the package, which every worker loads, and its only data is
# `setup` and the progress `step`, so future need not search its body for
# globals, a cost paid on every call. An error of the package raised on a
# worker comes back without a call and is raised again from the user's
# function.
run_on_workers <- function(chunks, setup, streams, step) {
  tryCatch(
    future.apply::future_lapply(chunks, simulate_chunk_remote, setup = setup, step = step,
                                future.seed = streams, future.globals = FALSE,
                                future.packages = "gridstat"),
    gridstat_error = function(e) fail("%s", conditionMessage(e)))
}

# A chunk run on a worker sends its tables back narrowed: a socket takes
# time in proportion to the bytes, and most columns hold small whole numbers.
simulate_chunk_remote <- function(chunk, setup, step) {
  part <- simulate_chunk(chunk, setup)
  for (table in intersect(c("rows", "games"), names(part))) {
    part[[table]] <- narrow_columns(part[[table]])
  }
  step()
  part
}
