#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "rating/elo_model.h"
#include "season/league.h"
#include "season/random_source.h"
#include "season/season_data.h"
#include "simulation/bracket.h"
#include "standings/team_line.h"

namespace gridstat {

// One season's regular-season games, the same in every simulated season,
// week after week.
struct Schedule {
  std::span<const int> away;  // 0-based team ids
  std::span<const int> home;
  std::span<const double> home_adjust;  // as the rating week reads them
  std::span<const int> home_field;
  std::span<const int> amplify;
  std::span<const int> result;  // home margin; kNaInteger for a game still to play
  // The games whose results move the ratings, as indices into the columns
  // above, week after week: week w's are rated[rated_weeks[w]] up to
  // rated[rated_weeks[w + 1]].
  std::span<const int> rated;
  std::span<const int> rated_weeks;
};

struct ChunkOptions {
  int seasons = 0;  // seasons in the chunk
  int seeds = 7;    // playoff teams per conference, 5 to 8
  int depth = 3;    // tie-breaking depth
  EloModel model;
};

// What the summary of many seasons is made of, as counts per team that add
// up over chunks.
struct SeasonCounts {
  TeamArray<std::array<int, 8>> seed{};       // seasons with each seed
  TeamArray<int> division{};                  // division titles
  TeamArray<std::array<int, 6>> exit{};       // seasons ending in each exit round, 0 to 5
  TeamArray<std::array<int, kTeams>> pick{};  // seasons with each draft slot
  TeamArray<std::int64_t> half_wins{};
};

// A playoff game once played; `round` 1 to 4 (4 the final).
struct PlayedGame {
  int season;
  int round;
  int away;
  int home;
  int result;

  bool operator==(const PlayedGame&) const = default;
};

// A chunk of simulated seasons of one schedule, numbered 0 to seasons - 1:
// the regular season, its standings, the playoffs from the seeds, and the
// draft order, each step for every season of the chunk together. The random
// draws come in that order: every week's margins (season after season within
// a week), the coin tosses of the division and conference rankings season by
// season, every playoff round's margins, the draft's coin tosses season by
// season. The margins come from the rating model, or are given step by step
// by whoever plays the games (set_results, finish_round).
class SeasonChunk {
 public:
  SeasonChunk(const Schedule& schedule, const League& league, const ChunkOptions& options);

  // Plays every open game from `ratings` (one per team, the same in every
  // season), the ratings carried from week to week and on to the playoffs.
  void play_regular_season(std::span<const double> ratings, RandomSource& random);
  // The margins of every game of every season, season after season in
  // schedule order, as another model played them.
  void set_results(std::span<const int> results);
  std::span<const int> results() const { return results_; }

  // Standings and seeds of every season.
  void rank(RandomSource& random);

  // The playoffs, round by round: the games of the next round (empty once
  // the final is played), and their margins.
  int round() const { return bracket_.round(); }
  std::span<const PlayoffGame> round_games() { return bracket_.games(); }
  void finish_round(std::span<const int> margins);
  // Every round from the ratings the regular season left.
  void play_playoffs(RandomSource& random);

  // The draft order of every season; then each season's lines, in table
  // order (by division and division rank), go to `write` as they are done,
  // and into `counts`.
  using LineWriter = std::function<void(int season, std::span<const TeamLine> lines)>;
  void draft(RandomSource& random, SeasonCounts& counts, const LineWriter& write);

  std::span<const PlayedGame> playoff_games() const { return played_; }

 private:
  void build_season(int season, SeasonData& data);
  // A kept season's aggregates, or those of another built into `scratch`.
  const SeasonData& season_data(int season, SeasonData& scratch);

  const Schedule schedule_;
  const League league_;
  const ChunkOptions options_;
  std::vector<int> results_;      // seasons x games
  std::vector<Game> games_;       // one season's games, as the standings read them
  std::vector<SeasonData> kept_;  // the first seasons' aggregates, from ranking to draft
  std::vector<SeasonRanks> ranks_;
  std::vector<int> exits_;  // 32 per season
  Bracket bracket_;
  std::vector<PlayedGame> played_;
  std::vector<double> ratings_;  // 32 per season, as the regular season left them
};

}  // namespace gridstat
