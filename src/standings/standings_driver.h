#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <span>

#include "season/games_input.h"
#include "season/league.h"
#include "season/random_source.h"

namespace gridstat {

struct StandingsOptions {
  int ranking = 0;                     // 0 none, 1 divisions, 2 also conferences, 3 also the draft
  int seeds = 0;                       // conference places reported; ranking 3 ranks all 16
  int depth = 0;                       // tie-breaking depth, 0 settles every tie at random
  std::span<const int> season_status;  // per season, nonzero once its regular season is done
};

// The columns of the standings table in order, each as the type and name of
// its field in StandingsRow; a host names its column after the field. This
// is the one list of the table's columns: the row and kStandingsColumns are
// made from it. Records count in ints, kMissing where a rank or label is
// unknown; wins (a tie counts half a win), points, percentages and
// strengths are doubles.
#define GRIDSTAT_STANDINGS_COLUMNS(X) \
  X(int, sim)                         \
  X(int, team)                        \
  X(int, games)                       \
  X(double, wins)                     \
  X(int, true_wins)                   \
  X(int, losses)                      \
  X(int, ties)                        \
  X(double, pf)                       \
  X(double, pa)                       \
  X(double, win_pct)                  \
  X(double, div_pct)                  \
  X(double, conf_pct)                 \
  X(double, sov)                      \
  X(double, sos)                      \
  X(int, div_rank)                    \
  X(int, div_label)                   \
  X(int, conf_rank)                   \
  X(int, conf_label)                  \
  X(int, exit)                        \
  X(int, draft_rank)                  \
  X(int, draft_label)

// One team's row of one season, its fields in the order of the columns.
struct StandingsRow {
#define GRIDSTAT_STANDINGS_FIELD(type, name) type name;
  GRIDSTAT_STANDINGS_COLUMNS(GRIDSTAT_STANDINGS_FIELD)
#undef GRIDSTAT_STANDINGS_FIELD
};

// A column of the table: its name and its field in the row, an int field or
// a double one (the other pointer null).
struct StandingsColumn {
  const char* name;
  int StandingsRow::*integer;
  double StandingsRow::*real;
};

constexpr StandingsColumn standings_column(const char* name, int StandingsRow::*field) {
  return {name, field, nullptr};
}
constexpr StandingsColumn standings_column(const char* name, double StandingsRow::*field) {
  return {name, nullptr, field};
}

// Every column in table order, for a host to walk as it writes the rows.
inline constexpr std::array kStandingsColumns{
#define GRIDSTAT_STANDINGS_COLUMN(type, name) standings_column(#name, &StandingsRow::name),
    GRIDSTAT_STANDINGS_COLUMNS(GRIDSTAT_STANDINGS_COLUMN)
#undef GRIDSTAT_STANDINGS_COLUMN
};

// Where the rows go as they are computed, so that a caller can write them
// straight into its own columns instead of receiving a second copy:
// `reserve` runs once, after the input has been validated, with room for
// every row the call can produce (32 per season); `append` runs once per
// season with that season's rows in table order (none for a season without
// games).
struct StandingsOutput {
  std::function<void(std::size_t)> reserve;
  std::function<void(std::span<const StandingsRow>)> append;
};

// Records, ranks and labels of every team of every season, ranked as far as
// options.ranking asks; a season in which some team has no game is not
// ranked. Rows come season by season, ordered by division and division rank
// (team id when unranked). check_interrupt runs every 1000 seasons. A ranking
// level or depth outside 0..3, seeds outside 0..16, statuses other than 0
// and 1, and conference ranks asked of a league whose divisions straddle the
// conferences throw EngineError.
void write_standings(const GamesInput& games, const League& league, const StandingsOptions& options,
                     RandomSource& random, const std::function<void()>& check_interrupt,
                     const StandingsOutput& output);

}  // namespace gridstat
