# The scenario table's words are written when first read. Whatever reads
# them first, and after a collection, they must be the words written at once.

# Four witness scenarios over two seasons: the first season's three games
# twice, then the second season's two games twice.
deferred_fixture <- function() {
  first <- data.frame(away = c(0L, 2L, 4L), home = c(1L, 3L, 5L))
  second <- data.frame(away = c(1L, 3L), home = c(2L, 0L))
  games <- rbind(first, first, second, second)
  list(team = c(0L, 3L, 4L, 1L), goal = c(0L, 1L, 2L, 1L), proves = c(0L, 1L, 0L, 1L),
       coin_toss = c(FALSE, TRUE, FALSE, FALSE), offsets = c(0L, 3L, 6L, 8L, 10L),
       away = games$away, home = games$home, result = c(1L, -1L, 0L, 1L, 1L, -1L, 0L, 0L, -1L, 1L),
       names = paste("club", 0:31))
}

deferred_labels <- list(goal = c("division", "playoffs", "first_seed"),
                        proves = c("reach", "miss"),
                        outcome = c("away win", "tie", "home win"))

# The scenario rows with their lines written at once or when first read.
scenario_rows_of <- function(fixture, deferred) {
  lines <- with(fixture, gridstat:::scenario_lines_routine(
    team, goal, proves, coin_toss, offsets, away, home, result, rep(TRUE, length(away)), names,
    deferred))
  with(fixture, gridstat:::scenario_rows_routine(
    offsets, goal, proves, coin_toss, lines, result, deferred_labels$goal,
    deferred_labels$proves, deferred_labels$outcome))
}

# The columns as plain vectors: the labels of every row's codes and the
# lines of the routine written at once.
eager_rows_of <- function(fixture) {
  scenario <- rep(seq_along(fixture$team), diff(fixture$offsets))
  lines <- with(fixture, gridstat:::scenario_lines_routine(
    team, goal, proves, coin_toss, offsets, away, home, result, rep(TRUE, length(away)), names,
    FALSE))
  list(goal = deferred_labels$goal[fixture$goal + 1L][scenario],
       proves = deferred_labels$proves[fixture$proves + 1L][scenario],
       outcome = deferred_labels$outcome[fixture$result + 2L], description = lines[scenario])
}

deferred_reads <- list(
  whole = identity, element = function(x) x[[2]], subset = function(x) x[c(5, 1, 5)],
  sort = sort, unique = unique, nchar = nchar, format = format,
  print = function(x) utils::capture.output(print(x)), match = function(x) match(x, rev(x)),
  serialised = function(x) unserialize(serialize(x, NULL)),
  saved = function(x) {
    file <- tempfile(fileext = ".rds")
    on.exit(unlink(file))
    saveRDS(x, file)
    readRDS(file)
  },
  changed = function(x) {
    x[2] <- "changed"
    x
  },
  in_frame = function(x) data.frame(x = x)[3:1, "x"]
)

test_that("deferred scenario words read as the words written at once", {
  fixture <- deferred_fixture()
  eager <- eager_rows_of(fixture)
  for (read in names(deferred_reads)) {
    for (column in names(eager)) {
      rows <- scenario_rows_of(fixture, deferred = TRUE)
      gc()
      expect_identical(deferred_reads[[read]](rows[[column]]), deferred_reads[[read]](eager[[column]]),
                       info = paste(read, column))
    }
  }
})

test_that("deferred scenario words survive collections at every allocation", {
  fixture <- deferred_fixture()
  eager <- eager_rows_of(fixture)
  gctorture(TRUE)
  rows <- scenario_rows_of(fixture, deferred = TRUE)
  description <- rows$description[c(10, 1)]
  gctorture(FALSE)
  expect_identical(description, eager$description[c(10, 1)])
})

test_that("an analysis serialises the same before and after its words are read", {
  regular <- season_b[season_b$type == 0, ]
  last <- max(regular$week)
  race <- clinching(regular[regular$week < last, ],
                    regular[regular$week == last, c("away", "home")], league)
  gc()
  unread <- serialize(race, NULL)
  plain <- race
  plain$scenarios[] <- lapply(race$scenarios, function(column) column[seq_along(column)])
  expect_identical(unread, serialize(plain, NULL))
  expect_identical(unserialize(unread), plain)
})
