#pragma once

#include "season/season_data.h"
#include "standings/tie_value.h"

namespace gridstat {

// A record (overall, in the division or in the conference) as the rankings
// compare it: its share of half-wins and, while the regular season is still
// running, wins minus losses as the second key, so that of two teams at the
// same percentage the one with more games decided goes first.
inline TieValue record_share(const SeasonData& season, int half_wins, int games) {
  TieValue value = share(half_wins, games);
  if (!season.regular_season_done) value.secondary = half_wins - games;
  return value;
}

// A team's overall record. Record order (better record first) and record
// equality form the tie groups of the division and conference rankings.
inline TieValue record_value(const SeasonData& season, int team) {
  return record_share(season, season.half_wins[team], season.games[team]);
}

inline bool record_before(const SeasonData& season, int a, int b) {
  return better(record_value(season, a), record_value(season, b));
}

inline bool records_equal(const SeasonData& season, int a, int b) {
  return record_value(season, a) == record_value(season, b);
}

// Every team's overall record, computed once for a ranking's comparisons.
inline std::array<TieValue, kTeams> record_values(const SeasonData& season) {
  std::array<TieValue, kTeams> values;
  for (int t = 0; t < kTeams; ++t) values[t] = record_value(season, t);
  return values;
}

}  // namespace gridstat
