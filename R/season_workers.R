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
# streams: a piece for every worker, and any piece left goes to the worker
# that ends first (see piece_schedule). A piece comes back packed, its
# chunks' counts added up, and is handed to the table, which unpacks it on
# threads of its own while the session receives the next. Pieces fill
# seasons of their own and counts are whole numbers, so the order they come
# in changes nothing. The piece function and the setup are the only
# globals, found by no search of the code, a cost that would be paid on
# every piece; a model's function comes with the globals it needs, found
# once. Each worker steps the progressor for every chunk it ends. An error
# of the package raised on a worker comes back without a call and is
# raised again from the user's function.
run_on_workers <- function(chunks, setup, streams, step) {
  native <- setup$native
  pieces <- piece_schedule(length(chunks), future::nbrOfWorkers(),
                           native$keep_standings || native$keep_games)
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
    table <- simulation_table_routine(native)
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
# n_workers workers: a piece for every worker, and what is left over in a
# small one for the worker that ends first. Each piece costs the session
# some 10 ms of launch and receipt while its worker waits, so there are no
# more (measured on 8 local workers, 100,000 seasons: two or more pieces
# per worker did worse). With `apart`, when the pieces bring standings or
# games back, the first launched is the largest and each is a chunk
# smaller than the one before, so that they come in one after another: the
# session receives one piece at a time, some 20 ms for 4 MB, and pieces
# that all end together would wait for it in turn. A run of few chunks
# goes one chunk a piece.
piece_schedule <- function(n_chunks, n_workers, apart) {
  n_first <- min(n_workers, n_chunks)
  first <- n_chunks %/% n_first
  sizes <- rep(first, n_first)
  apart <- apart && first > n_first
  if (apart) sizes <- floor(sizes + (n_first - 1) / 2 - seq_len(n_first) + 1)
  left <- n_chunks - sum(sizes)
  if (apart && left > 0) {
    sizes <- c(sizes, left)
  } else {
    sizes <- sizes + (seq_len(n_first) <= left)
  }
  split(seq_len(n_chunks), rep(seq_along(sizes), sizes))
}

# A future that has finished, waiting for one if none has. The futures are
# looked at in turn from the one after `last`, the one taken before: the
# session takes a while over each piece, and looking from the first every
# time would leave the pieces further down the list waiting while those
# before them keep finishing. A look at a socket or forked worker's future
# waits 10 ms for its piece unless told otherwise, which with eight busy
# workers left a finished piece waiting 24 ms in the median and 80 ms one
# time in ten. Here each look does not wait, and when none has finished the
# session waits on the next in turn for 2 ms, which ends as soon as its
# piece comes in: 6 ms in the median, 12 to 28 ms one time in ten, for two
# thirds of the session's time while it waits (looks of 2 ms each, in
# turn, took half that time and left pieces waiting twice as long).
# Futures that cannot be waited on answer at once; a millisecond's sleep
# then keeps the session from spinning.
first_resolved <- function(running, last) {
  n <- length(running)
  turn <- (last + seq_len(n) - 1L) %% n + 1L
  repeat {
    for (k in turn) if (future::resolved(running[[k]], timeout = 0)) return(k)
    waited <- proc.time()[["elapsed"]]
    if (future::resolved(running[[turn[[1]]]], timeout = 0.002)) return(turn[[1]])
    if (proc.time()[["elapsed"]] - waited < 0.001) Sys.sleep(0.001)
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
