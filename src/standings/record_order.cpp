/*
 * Turns half-wins and games into the value by which records are sorted and tested for equality.
 */
#include "standings/record_order.h"

namespace gridstat {

TieValue record_share(const SeasonData& season, int half_wins, int games) {
  TieValue value = share(half_wins, games);
  // Equals wins minus losses: 3-1 gives 6 - 4 = 2 and 6-2 gives 12 - 8 = 4, at the same share.
  if (!season.regular_season_done) value.secondary = half_wins - games;
  return value;
}

TieValue record_value(const SeasonData& season, int team) {
  return record_share(season, season.half_wins[team], season.games[team]);
}

bool record_before(const SeasonData& season, int a, int b) {
  return better(record_value(season, a), record_value(season, b));
}

bool records_equal(const SeasonData& season, int a, int b) {
  return record_value(season, a) == record_value(season, b);
}

}  // namespace gridstat
