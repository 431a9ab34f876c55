/*
 * Settles X's open games one way, bounds every team's final half-wins, and turns X's percentage
 * into a threshold for each.
 */
#include "tieproof/assumption.h"

#include <cstdint>

namespace gridstat {

Assumption Assumption::of(const SeasonData& data, std::span<const Game> remaining, int team,
                          bool wins_out) {
  Assumption a;
  a.team = team;
  a.wins_out = wins_out;
  a.low = data.half_wins;
  a.high = data.half_wins;
  a.total_games = data.games;
  for (const Game& game : remaining) {
    ++a.total_games[game.away];
    ++a.total_games[game.home];
    if (game.away != team && game.home != team) {
      // Either side can still win, so both maxima rise and the minima stay.
      a.high[game.away] += 2;
      a.high[game.home] += 2;
      continue;
    }
    // X's own games are decided by the assumption.
    const int winner = wins_out ? team : game.away + game.home - team;
    a.low[winner] += 2;
    a.high[winner] += 2;
  }
  a.target = a.low[team];
  return a;
}

Assumption::Threshold Assumption::threshold(int t) const {
  // The doubled games cancel: target 20 of 17 games against 16 games gives 320 / 17, so 18, not
  // exact; 18 is below X, 19 above.
  const std::int64_t product = std::int64_t{target} * total_games[t];
  const int games = total_games[team];
  return {static_cast<int>(product / games), product % games == 0};
}

}  // namespace gridstat
