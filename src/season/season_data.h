#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "season/games_input.h"
#include "season/league.h"

namespace gridstat {

template <class T>
using TeamArray = std::array<T, kTeams>;
template <class T>
using TeamTable = std::array<std::array<T, kTeams>, kTeams>;

// Every aggregate of one season that the rankings and the clinching analysis
// read. Records count half-wins (2 a win, 1 a tie, 0 a loss) so that every
// percentage stays an exact fraction. A fixed-size value: drivers keep one
// and rebuild it for each season without allocating.
struct SeasonData {
  TeamArray<int> games{};
  TeamArray<int> half_wins{};
  TeamArray<int> wins{};
  TeamArray<int> losses{};
  TeamArray<int> ties{};
  TeamArray<int> division_games{};
  TeamArray<int> division_half_wins{};
  TeamArray<int> conference_games{};  // division games included
  TeamArray<int> conference_half_wins{};
  TeamArray<double> conference_net_points{};
  TeamArray<double> points_for{};
  TeamArray<double> points_against{};
  // Strengths of victory and schedule sum the opponents' records once per
  // game, so they grow with the square of the games a team plays: 64 bits
  // hold them for every season that group_games accepts.
  TeamArray<std::int64_t> victory_half_wins{};  // half-wins of beaten opponents
  TeamArray<std::int64_t> victory_games{};
  TeamArray<std::int64_t> schedule_half_wins{};  // half-wins of all opponents
  TeamArray<std::int64_t> schedule_games{};
  TeamArray<int> conference_points_rank{};  // combined points rank; 0 without games
  TeamArray<int> league_points_rank{};
  TeamArray<int> exit{};  // highest playoff round played, 5 for the champion
  TeamTable<int> games_vs{};
  TeamTable<int> half_wins_vs{};
  TeamTable<double> net_points_vs{};
  bool regular_season_done = true;

  // Replaces the whole content with the aggregates of one season's games.
  // Without real scores every side scores 3 points, so that points against
  // still carry the margins.
  void build(std::span<const Game> season_games, const League& league, bool use_scores, bool done);
  // The same, read in place from the input's columns.
  void build(const SeasonGames& season_games, const League& league, bool use_scores, bool done);

  // True when every team has played at least one regular-season game.
  bool all_played() const;
};

// The aggregates of a fixed list of played games, summed once, from which
// every completion of the open games is built at the cost of those games
// alone. complete() gives, bit for bit, what SeasonData::build gives over the
// played games followed by the open ones: the sums of doubles go on in the
// same order, and what depends on every record (strengths, points ranks) is
// taken afresh.
class PlayedAggregates {
 public:
  PlayedAggregates(std::span<const Game> played, const League& league, bool use_scores);

  // Overwrites out with the aggregates of the played games and then the open
  // ones, the latter with their results filled in.
  void complete(std::span<const Game> open, bool done, SeasonData& out) const;
  // The same but for the points ranks, left 0: rankings that stop before
  // the points steps never read them, and they cost a pass over every pair
  // of teams.
  void complete_records(std::span<const Game> open, bool done, SeasonData& out) const;

  // These aggregates with more played games after the others.
  PlayedAggregates extended(std::span<const Game> more) const;

 private:
  // A played regular-season game as the strengths weigh it.
  struct Meeting {
    std::uint8_t home;
    std::uint8_t away;
    std::uint8_t winner;
    std::uint8_t decided;  // 0 for a tie: nobody's strength of victory grows
  };

  SeasonData sums_;  // every aggregate but the strengths and the points ranks
  std::vector<Meeting> meetings_;
  const League* league_;
  bool use_scores_;
};

}  // namespace gridstat
