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

run_chunks <- function(chunks, setup, streams, progress) {
  bar <- if (progress) utils::txtProgressBar(max = length(chunks), style = 3)
  on.exit(if (progress) close(bar))
  tick <- function(done) if (progress) utils::setTxtProgressBar(bar, done)
  saved <- get(".Random.seed", envir = globalenv())
  on.exit(assign(".Random.seed", saved, envir = globalenv()), add = TRUE)
  if (use_workers()) return(run_on_workers(chunks, setup, streams, tick, progress))
  parts <- vector("list", length(chunks))
  for (k in seq_along(chunks)) {
    assign(".Random.seed", streams[[k]], envir = globalenv())
    parts[[k]] <- simulate_chunk(chunks[[k]], setup)
    tick(k)
  }
  parts
}

# Without the future package loaded no plan can have been set.
use_workers <- function() {
  isNamespaceLoaded("future") && requireNamespace("future.apply", quietly = TRUE) &&
    !inherits(future::plan(), "sequential")
}

# All chunks go out at once, each with its own stream. The chunk function
# lives in the package, which every worker loads, and its only data is
# `setup`, so future need not search its body for globals, a cost paid on
# every call. With a progress bar, each worker reports every chunk it ends by
# a condition that future relays while the others still run. Forked workers
# inherit the handler, which must leave the bar to the session there; and
# not every backend relays every report, so the bar is filled once the values
# are in. An error of the package raised on a worker comes back without a
# call and is raised again from the user's function.
run_on_workers <- function(chunks, setup, streams, tick, progress) {
  session <- Sys.getpid()
  done <- 0L
  parts <- tryCatch(withCallingHandlers(
    future.apply::future_lapply(chunks, simulate_chunk_remote, setup = setup,
                                report = progress, future.seed = streams,
                                future.globals = FALSE, future.packages = "gridstat"),
    gridstat_chunk_done = function(condition) {
      if (Sys.getpid() != session) return()
      done <<- min(done + 1L, length(chunks))
      tick(done)
    }
  ), gridstat_error = function(e) fail("%s", conditionMessage(e)))
  tick(length(chunks))
  parts
}

# A chunk run on a worker sends its tables back narrowed: a socket takes
# time in proportion to the bytes, and most columns hold small whole numbers.
simulate_chunk_remote <- function(chunk, setup, report) {
  part <- simulate_chunk(chunk, setup)
  for (table in intersect(c("rows", "games"), names(part))) {
    part[[table]] <- narrow_columns(part[[table]])
  }
  if (report) {
    signalCondition(structure(class = c("gridstat_chunk_done", "immediateCondition", "condition"),
                              list(message = "chunk done", call = NULL)))
  }
  part
}
