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

# Every chunk played into the answer's table, allocated once for the whole
# run, in the session or on the workers of a plan; the table and the counts
# of all chunks added up.
run_chunks <- function(chunks, setup, streams) {
  step <- chunk_progress(length(chunks))
  saved <- get(".Random.seed", envir = globalenv())
  on.exit(assign(".Random.seed", saved, envir = globalenv()), add = TRUE)
  if (use_workers()) return(run_on_workers(chunks, setup, streams, step))
  table <- simulation_table_routine(setup$native)
  counts <- NULL
  for (k in seq_along(chunks)) {
    assign(".Random.seed", streams[[k]], envir = globalenv())
    counts <- add_counts(counts, play_chunk(chunks[[k]], setup, table)$counts)
    step()
  }
  list(table = table, counts = counts)
}

# Progress goes out as progressr's signals, one step per chunk ended, from
# the session or from the worker that ran the chunk (future relays them from
# every backend). They show only where the user has set handlers; without
# progressr a step does nothing. The progressor ends with the caller's frame.
chunk_progress <- function(n, envir = parent.frame()) {
  if (!requireNamespace("progressr", quietly = TRUE)) return(function() invisible())
  progressr::progressor(steps = n, envir = envir)
}

add_counts <- function(total, counts) if (is.null(total)) counts else Map(`+`, total, counts)

# Without the future package loaded no plan can have been set.
use_workers <- function() {
  isNamespaceLoaded("future") && !inherits(future::plan(), "sequential")
}

# A piece's chunks and their streams reach the future as globals by name.
utils::globalVariables(c("piece", "piece_streams"))

# The chunks go out in pieces of consecutive chunks, each with its chunks'
# streams: a first piece for every worker, and as each piece comes in, the
# next of the smaller pieces left goes to the worker it freed (see
# piece_schedule), so that a worker slowed by other work on its machine
# holds up the end of the run by a small piece only. A piece comes back
# packed, its chunks' counts added up, and is handed to the table, which
# unpacks it on threads of its own while the session receives the next.
# Pieces fill seasons of their own and counts are whole numbers, so the
# order they come in changes nothing. The piece function and the setup are
# the only globals, found by no search of the code, a cost that would be
# paid on every piece; a model's function comes with the globals it needs,
# found once. Each worker steps the progressor for every chunk it ends. An
# error of the package raised on a worker comes back without a call and is
# raised again from the user's function.
run_on_workers <- function(chunks, setup, streams, step) {
  pieces <- piece_schedule(length(chunks), future::nbrOfWorkers())
  remote <- setup
  remote$cache <- NULL
  globals <- c(list(simulate_piece = simulate_piece, remote = remote, step = step),
               model_globals(setup$model))
  launch <- function(at) {
    future::future(simulate_piece(piece, remote, piece_streams, step),
                   globals = c(globals, list(piece = chunks[at], piece_streams = streams[at])),
                   packages = "gridstat", seed = streams[[at[[1]]]])
  }
  counts <- NULL
  tryCatch({
    first_wave <- seq_len(min(length(pieces), future::nbrOfWorkers()))
    running <- lapply(pieces[first_wave], launch)
    waiting <- pieces[-first_wave]
    table <- simulation_table_routine(setup$native)
    done <- 0L
    while (length(running) > 0) {
      done <- first_resolved(running, done)
      piece <- future::value(running[[done]])
      if (length(waiting) > 0) {
        running[[done]] <- launch(waiting[[1]])
        waiting <- waiting[-1]
      } else {
        running <- running[-done]
      }
      unpack_seasons_routine(table, piece$packed)
      counts <- add_counts(counts, piece$counts)
    }
  }, gridstat_error = function(e) fail("%s", conditionMessage(e)))
  list(table = table, counts = counts)
}

# The chunks 1..n_chunks cut into pieces of consecutive chunks for
# n_workers workers that take them as they come free: first a piece for
# every worker, together first_wave_share of the chunks, then the rest in
# later_pieces pieces per worker, for the workers that end first. Each
# piece costs the session some 10 ms of launch and receipt while its worker
# waits, so there are few of them (measured on 8 local workers, 100,000
# seasons: two per worker did better than one, and three or more worse).
# The first pieces are a chunk apart in size, the first launched the
# largest, so that they come in one after another rather than all at once:
# the session receives one piece at a time, some 20 ms for a piece of 4 MB.
# A run of few chunks goes one chunk a piece.
piece_schedule <- function(n_chunks, n_workers) {
  first <- max(1L, floor(n_chunks * first_wave_share / n_workers))
  n_first <- min(n_workers, n_chunks %/% first)
  apart <- if (first > n_first) (n_first - 1) / 2 - seq_len(n_first) + 1 else rep(0, n_first)
  first_wave <- floor(first + apart)
  left <- n_chunks - sum(first_wave)
  n_rest <- min(left, round(later_pieces * n_workers))
  sizes <- c(first_wave, tabulate(ceiling(seq_len(left) * n_rest / left), n_rest))
  split(seq_len(n_chunks), rep(seq_along(sizes), sizes))
}

first_wave_share <- 0.9
later_pieces <- 1

# A future that has finished, waiting for one if none has. The futures are
# looked at in turn from the one after `last`, the one taken before: the
# session takes a while over each piece, and looking from the first every
# time would leave the pieces further down the list waiting while those
# before them keep finishing.
first_resolved <- function(running, last) {
  n <- length(running)
  repeat {
    for (k in (last + seq_len(n) - 1L) %% n + 1L) if (future::resolved(running[[k]])) return(k)
    Sys.sleep(0.001)
  }
}

# A model's function as the workers need it: with the objects it refers to.
model_globals <- function(model) {
  if (model$engine) return(list())
  found <- future::getGlobalsAndPackages(quote(play(games, state)),
                                         envir = list2env(list(play = model$play),
                                                          parent = environment(model$play)))
  as.list(found$globals)
}

# A piece of chunks on a worker, each chunk on its own stream, packed for
# the trip back.
simulate_piece <- function(chunks, setup, streams, step) {
  setup$cache <- new.env(parent = emptyenv())
  packed <- vector("list", length(chunks))
  counts <- NULL
  for (k in seq_along(chunks)) {
    assign(".Random.seed", streams[[k]], envir = globalenv())
    part <- play_chunk(chunks[[k]], setup, NULL)
    packed[[k]] <- part$packed
    counts <- add_counts(counts, part$counts)
    step()
  }
  list(packed = unlist(packed), counts = counts)
}
