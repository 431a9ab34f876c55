#pragma once

#include <limits>
#include <span>
#include <vector>

#include "rating/elo_model.h"
#include "rating/team_lookup.h"
#include "season/random_source.h"

namespace gridstat {

// The games of one week, column-wise, one entry per game in every column.
// Flags are host logicals: any nonzero value, NA included, counts as set.
struct EloGames {
  std::span<const int> season;          // kNaInteger when missing
  std::span<const int> away;            // 0-based team id, negative when missing
  std::span<const int> home;            // 0-based team id, negative when missing
  std::span<const double> home_adjust;  // in the home team's favour, 25/7 rating points per unit
  std::span<const int> home_field;      // the home team gets the home-field bonus
  std::span<const int> amplify;         // the whole rating difference is scaled up
  std::span<const int> result;          // home minus away points; kNaInteger: not played yet
};

// The ratings at the start of the week, one row per (season, team); all
// columns have the same length.
struct EloTeams {
  std::span<const int> season;  // kNaInteger marks an unusable row
  std::span<const int> team;    // 0-based; negative marks an unusable row
  std::span<const double> elo;
};

struct EloWeek {
  std::vector<int> result;       // per game: given or drawn margin, kNaInteger if neither
  std::vector<double> elo;       // per rating row: the rating after the week
  std::vector<double> away_elo;  // per game: the away rating used, NaN when not found
  std::vector<double> home_elo;  // per game: the home rating used, NaN when not found
};

// The same four columns as caller-owned storage of the right lengths, so that
// a host can have the week written straight into its own vectors. A rating
// that is missing, or NaN, is written to away_elo and home_elo as
// `missing_rating`: a NaN of the host's choosing, such as its own NA.
struct EloWeekColumns {
  std::span<int> result;
  std::span<double> elo;
  std::span<double> away_elo;
  std::span<double> home_elo;
  double missing_rating = std::numeric_limits<double>::quiet_NaN();
};

// Plays one week: every game without a result whose ratings are known gets a
// drawn margin (one normal draw each, in game order), and every game with a
// margin and both ratings moves both teams' ratings. All games of the week are
// rated from the input ratings, so their order matters only for the draws and
// for which update a team keeps when it plays more than once: the one written
// last, home games after away games. A game that could not be rated writes
// an update of no change, which still replaces an earlier one.
// Throws EngineError, naming the row or game, for an infinite rating, a home
// adjustment that is not finite, and ratings so far apart that the game's
// difference overflows or its drawn margin leaves the int range.
EloWeek simulate_elo_week(const EloGames& games, const EloTeams& teams, RandomSource& random);

// The same week written into `out`, whose columns have one entry per game or
// per rating row; every entry is written.
void simulate_elo_week(const EloGames& games, const EloTeams& teams, RandomSource& random,
                       const EloWeekColumns& out);

// The same week under other weights of the model; the defaults give the week
// above.
void simulate_elo_week(const EloGames& games, const EloTeams& teams, const EloModel& model,
                       RandomSource& random, const EloWeekColumns& out);

}  // namespace gridstat
