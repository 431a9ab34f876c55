# The league table maps the user's teams, divisions and conferences to the
# engine's ids: teams in the order of the table's rows (0..31), divisions and
# conferences in the order of their first appearance (0..7 and 0..1). Every
# result maps the ids back through the same vectors, so the user's types
# (numbers, strings, factors) come back unchanged. Calls in a row mostly
# name one league, so the layout of the last league read is kept and given
# again for a league identical to it (numbers compared bit by bit, and
# attributes in their order).
league_layout <- function(league) {
  known <- !is.null(last_league$layout) &&
    identical(league, last_league$league, num.eq = FALSE, attrib.as.set = FALSE)
  if (known) return(last_league$layout)
  layout <- read_league(league)
  last_league$league <- league
  last_league$layout <- layout
  layout
}

last_league <- new.env(parent = emptyenv())

read_league <- function(league) {
  check_frame(league, "league", c("team", "division", "conference"))
  if (nrow(league) != 32) {
    fail("column 'team' of league holds %d teams; the league needs 32", nrow(league))
  }
  for (column in c("team", "division", "conference")) {
    check_complete(league[[column]], column, "league")
  }
  team <- league$team
  twice <- anyDuplicated(as.character(team))
  if (twice > 0) fail("team '%s' appears twice in column 'team' of league", display(team[[twice]]))

  divisions <- unique(league$division)
  conferences <- unique(league$conference)
  team_division <- match(league$division, divisions) - 1L
  team_conference <- match(league$conference, conferences) - 1L
  if (length(conferences) != 2) {
    fail("column 'conference' of league names %d conferences; the league needs 2",
         length(conferences))
  }
  check_group_sizes(team_division, divisions, "division", 4)
  check_group_sizes(team_conference, conferences, "conference", 16)
  check_divisions_within(team_division, team_conference, divisions, conferences)
  layout <- list(team = team, divisions = divisions, conferences = conferences,
                 team_division = team_division, team_conference = team_conference,
                 division_of = divisions[team_division + 1L],
                 conference_of = conferences[team_conference + 1L])
  # The teams as the lines of witness scenarios name them.
  layout$team_names <- team_namer(layout)(0:31)
  layout
}

check_group_sizes <- function(ids, labels, kind, size) {
  counts <- tabulate(ids + 1L, length(labels))
  bad <- which(counts != size)
  if (length(bad) > 0) {
    fail("%s '%s' has %d teams; every %s needs %d", kind, display(labels[[bad[[1]]]]),
         counts[[bad[[1]]]], kind, size)
  }
}

# The tie-breaking procedures rank a division inside its conference.
check_divisions_within <- function(team_division, team_conference, divisions, conferences) {
  first <- match(0:7, team_division)
  split <- which(team_conference != team_conference[first[team_division + 1L]])
  if (length(split) > 0) {
    division <- team_division[[split[[1]]]] + 1L
    fail("division '%s' has teams in conference '%s' and in conference '%s'; every division lies within one conference",
         display(divisions[[division]]), display(conferences[[team_conference[[first[[division]]]] + 1L]]),
         display(conferences[[team_conference[[split[[1]]]] + 1L]]))
  }
}

# Engine ids (0..31) of the teams in one column of a user table.
team_ids <- function(values, layout, column, what) {
  check_complete(values, column, what)
  ids <- match_teams(values, layout$team)
  if (anyNA(ids)) {
    unknown <- which(is.na(ids))
    fail("team '%s' in column '%s' of %s is not in the league",
         display(values[[unknown[[1]]]]), column, what)
  }
  ids - 1L
}

# Positions of values among the league's teams. Numbers are matched with
# numbers and strings with strings as they are; a factor by its levels, and
# anything else by its text, so that 7, "7" and factor("7") name one team.
match_teams <- function(values, teams) {
  if (is.numeric(values) && is.numeric(teams) || is.character(values) && is.character(teams)) {
    return(match(values, teams))
  }
  if (is.factor(values)) return(match(levels(values), as.character(teams))[values])
  match(as.character(values), as.character(teams))
}

# The user's labels of engine team ids, one per row.
team_labels <- function(layout, ids) team_labels_at(layout, ids + 1L)

# The same from the teams' positions in the league, 1 to 32.
team_labels_at <- function(layout, at) {
  list(team = layout$team[at],
       division = layout$division_of[at], conference = layout$conference_of[at])
}
