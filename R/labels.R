# How a rank was decided, in words. A label of a tie-breaking step is
# 10 x step + the size of the group the step examined; three codes stand for
# the coin toss and for places settled by division or conference rank.
# The words are a factor with one level set for every table and column, so
# that tables of many seasons hold integer codes, and tables of different
# calls bind; labels are positive codes or NA.
step_names <- c(
  "head-to-head", "head-to-head sweep", "division record", "common games",
  "conference record", "strength of victory", "strength of schedule",
  "conference points rank", "league points rank", "common net points",
  "conference net points", "net points"
)

label_text <- function(label) coded_factor_routine(label, label_code_table, label_level_set)

# The levels in the order of their codes; and the factor code of every
# label code 0 to 150, NA for the codes that name no way of breaking a tie.
label_levels <- function() {
  words <- label_words(0:150)
  unique(words[!is.na(words)])
}

label_codes <- function() {
  match(label_words(0:150), label_levels())
}

label_words <- function(label) {
  step <- label %/% 10L
  size <- label %% 10L
  text <- rep(NA_character_, length(label))
  by_step <- !is.na(label) & step >= 1L & step <= length(step_names) & size >= 2L
  text[by_step] <- sprintf("%s, %d teams", step_names[step[by_step]], size[by_step])
  text[label %in% 130L] <- "coin toss"
  text[label %in% 140L] <- "by division rank"
  text[label %in% 150L] <- "by conference rank"
  text
}

# A playoff exit in words: the last round a team played and lost, 0 for no
# playoff game, 5 for the winner of the final.
exit_names <- c("none", "lost round 1", "lost round 2", "lost round 3", "lost final",
                "champion")

exit_text <- function(exit) exit_names[exit + 1L]

# The levels and the factor code of every label, worded once as the package
# is built.
label_level_set <- label_levels()
label_code_table <- label_codes()
