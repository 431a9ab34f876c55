# One chunk of simulated seasons, numbered first..first + count - 1: the
# regular season, the standings, the playoffs and the draft order, written
# into `table`, or packed when `table` is NULL. The rating model plays a
# whole chunk in one routine call; another model plays it week by week and
# round by round (see simulate_chunk_by).
play_chunk <- function(chunk, setup, table) {
  if (setup$model$engine) {
    return(simulate_chunk_routine(setup$native, table, chunk$first, chunk$count))
  }
  simulate_chunk_by(chunk, setup, table)
}
