/*
 * Fills a season's records and its counts of open games, and adds a completion's results to those
 * records. Both builds load data before count_remaining, which adds data.games to the open games
 * for each team's total.
 */
#include "clinching/season.h"

namespace gridstat::clinching {

void Season::build(std::span<const Game> played_games, std::span<const Game> open_games,
                   const League& layout, int playoff_seeds) {
  played = played_games;
  remaining = open_games;
  league = &layout;
  data.build(played, layout, false, true);
  count_remaining(playoff_seeds);
}

void Season::build(const PlayedAggregates& sums, std::span<const Game> played_games,
                   std::span<const Game> open_games, const League& layout, int playoff_seeds) {
  played = played_games;
  remaining = open_games;
  league = &layout;
  // The analysis stops before the points steps, so it needs no points ranks.
  sums.complete_records({}, true, data);
  count_remaining(playoff_seeds);
}

void Season::count_remaining(int playoff_seeds) {
  // The loop below only increments, so building a season again would otherwise pile new counts on
  // the old.
  remaining_games.fill(0);
  for (auto& row : remaining_vs) row.fill(0);
  for (const Game& game : remaining) {
    ++remaining_games[game.away];
    ++remaining_games[game.home];
    ++remaining_vs[game.away][game.home];
    ++remaining_vs[game.home][game.away];
  }
  for (int t = 0; t < kTeams; ++t) total_games[t] = data.games[t] + remaining_games[t];
  seeds = playoff_seeds;
  // Seven seeds, for example, leave 3 wild cards.
  wild_cards = playoff_seeds - 4;
}

CompletedHalfWins completed_half_wins(const Season& season,
                                      std::span<const signed char> completion) {
  CompletedHalfWins out{season.data.half_wins, season.data.half_wins_vs};
  for (std::size_t i = 0; i < completion.size(); ++i) {
    const Game& g = season.remaining[i];
    // Each game shares out 2 half-wins: entry 2 gives the home team both, entry 1 gives one to
    // each side. Every entry must be decided, as a free one would be added like a number.
    out.total[g.home] += completion[i];
    out.total[g.away] += 2 - completion[i];
    out.vs[g.home][g.away] += completion[i];
    out.vs[g.away][g.home] += 2 - completion[i];
  }
  return out;
}

}  // namespace gridstat::clinching
