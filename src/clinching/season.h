#pragma once

#include <span>

#include "season/games_input.h"
#include "season/league.h"
#include "season/season_data.h"

namespace gridstat::clinching {

// One season as the clinching analysis sees it: the records of its played
// games and the games still open. A completion indexes `remaining`.
struct Season {
  SeasonData data;
  std::span<const Game> played;
  const League* league = nullptr;
  std::span<const Game> remaining;  // all regular-season games
  TeamArray<int> remaining_games{};
  TeamTable<int> remaining_vs{};  // symmetric
  TeamArray<int> total_games{};   // the denominator of every final percentage
  int seeds = 0;
  int wild_cards = 0;  // the seeds left after the four division winners

  // The spans must outlive the season.
  void build(std::span<const Game> played_games, std::span<const Game> open_games,
             const League& layout, int playoff_seeds);
  // The same season from the aggregates of played_games, summed before.
  void build(const PlayedAggregates& sums, std::span<const Game> played_games,
             std::span<const Game> open_games, const League& layout, int playoff_seeds);

 private:
  void count_remaining(int playoff_seeds);
};

// Team t's half-wins from the entry of its game (the home team's half-wins),
// and the entry that gives t `half_wins`.
inline signed char half_wins_in(const Game& game, signed char entry, int t) {
  return game.home == t ? entry : static_cast<signed char>(2 - entry);
}
inline signed char entry_giving(const Game& game, int t, int half_wins) {
  return static_cast<signed char>(game.home == t ? half_wins : 2 - half_wins);
}

// Every team's half-wins, and those it took from each other team, once the
// completion's results (half-wins of the home team, indexing `remaining`)
// are added to the played games.
struct CompletedHalfWins {
  TeamArray<int> total;
  TeamTable<int> vs;
};
CompletedHalfWins completed_half_wins(const Season& season,
                                      std::span<const signed char> completion);

}  // namespace gridstat::clinching
