#pragma once

#include "host/r_api.h"

namespace gridstat::host {

// What the tables of an analysis show in the user's terms, beside the
// analysis itself.
struct ClinchingParts {
  SEXP keys;      // the user's season of every season number, any kind of vector
  SEXP key_name;  // the name of the season column, a string
  SEXP open;      // the remaining games as the analysis read them (sim, away, home)
  SEXP away;      // the remaining games' teams as the user gave them
  SEXP home;
  SEXP needed;  // per scenario row whether its scenario needs the game; R's NULL if not asked
  SEXP layout;  // the league: team, division_of, conference_of and team_names, per team
  SEXP words;   // status, goals, proves, outcomes and outlook: the tables' words
};

// The finished answer of an analysis (`answer` as clinching_status_cpp
// gives it): the data frames `status` and `scenarios` and the counts of
// `group_checks`, in a plain list. The status table has a row for every
// team of every season, idle teams included; the scenario table a row per
// scenario and remaining game of its season, its words written when first
// read.
SEXP clinching_tables(SEXP answer, const ClinchingParts& parts);

// The same parts from their list, by name (the R layer's way of giving them).
ClinchingParts read_clinching_parts(SEXP parts);

}  // namespace gridstat::host
