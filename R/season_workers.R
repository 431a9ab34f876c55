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
run_chunks <- function(chunks, setup, streams, progress) {
  bar <- if (progress) utils::txtProgressBar(max = length(chunks), style = 3)
  on.exit(if (progress) close(bar))
  tick <- function(done) if (progress) utils::setTxtProgressBar(bar, done)
  saved <- get(".Random.seed", envir = globalenv())
  on.exit(assign(".Random.seed", saved, envir = globalenv()), add = TRUE)
  if (use_workers()) return(run_on_workers(chunks, setup, streams, tick, progress))
  table <- simulation_table_routine(setup$native)
  counts <- NULL
  for (k in seq_along(chunks)) {
    assign(".Random.seed", streams[[k]], envir = globalenv())
    counts <- add_counts(counts, play_chunk(chunks[[k]], setup, table)$counts)
    tick(k)
  }
  list(table = table, counts = counts)
}

add_counts <- function(total, counts) if (is.null(total)) counts else Map(`+`, total, counts)

# Without the future package loaded no plan can have been set.
use_workers <- function() {
  isNamespaceLoaded("future") && !inherits(future::plan(), "sequential")
}

# The chunks go out in pieces of consecutive chunks, a few pieces per
# worker, each with its chunks' streams; a piece comes back packed, its
# chunks' counts added up. The table is made while the first pieces are
# played. The pieces are collected in order, each read into the table as
# soon as it is in and the next piece sent to the worker it came from, so
# the session reads while the workers play, and holds no more than a piece
# per worker besides the answer. The piece function and the
# setup are the only globals, found by no search of the code, a cost that
# would be paid on every piece; a model's function comes with the globals it
# needs, found once. With a progress bar, each worker reports every chunk it
# ends by a condition that future relays while the others still run. Forked
# workers inherit the handler, which must leave the bar to the session
# there; and not every backend relays every report, so the bar is filled
# once the values are in. An error of the package raised on a worker comes
# back without a call and is raised again from the user's function.
run_on_workers <- function(chunks, setup, streams, tick, progress) {
  workers <- future::nbrOfWorkers()
  n_pieces <- min(length(chunks), pieces_per_worker * workers)
  pieces <- split(seq_along(chunks), ceiling(seq_along(chunks) * n_pieces / length(chunks)))
  remote <- setup
  remote$cache <- NULL
  globals <- c(list(simulate_piece = simulate_piece, remote = remote, report = progress),
               model_globals(setup$model))
  launch <- function(p) {
    at <- pieces[[p]]
    future::future(simulate_piece(piece, remote, piece_streams, report),
                   globals = c(globals, list(piece = chunks[at], piece_streams = streams[at])),
                   packages = "gridstat", seed = streams[[at[[1]]]])
  }
  session <- Sys.getpid()
  done <- 0L
  counts <- NULL
  tryCatch(withCallingHandlers({
    running <- lapply(seq_len(min(workers, n_pieces)), launch)
    table <- simulation_table_routine(setup$native)
    for (p in seq_len(n_pieces)) {
      piece <- future::value(running[[1]])
      running <- running[-1]
      following <- p + length(running) + 1L
      if (following <= n_pieces) running <- c(running, list(launch(following)))
      unpack_seasons_routine(table, piece$packed)
      counts <- add_counts(counts, piece$counts)
    }
  }, gridstat_chunk_done = function(condition) {
    if (Sys.getpid() != session) return()
    done <<- min(done + 1L, length(chunks))
    tick(done)
  }), gridstat_error = function(e) fail("%s", conditionMessage(e)))
  tick(length(chunks))
  list(table = table, counts = counts)
}

# Pieces per worker: the more, the less of the last pieces' reading the
# session does after the workers have finished, but every piece costs a
# round trip.
pieces_per_worker <- 4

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
simulate_piece <- function(chunks, setup, streams, report) {
  setup$cache <- new.env(parent = emptyenv())
  packed <- vector("list", length(chunks))
  counts <- NULL
  for (k in seq_along(chunks)) {
    assign(".Random.seed", streams[[k]], envir = globalenv())
    part <- play_chunk(chunks[[k]], setup, NULL)
    packed[[k]] <- part$packed
    counts <- add_counts(counts, part$counts)
    if (report) {
      signalCondition(structure(class = c("gridstat_chunk_done", "immediateCondition", "condition"),
                                list(message = "chunk done", call = NULL)))
    }
  }
  list(packed = unlist(packed), counts = counts)
}
