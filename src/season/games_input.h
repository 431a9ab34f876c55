#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "season/league.h"

namespace gridstat {

// Game types: 0 regular season, 1 to 3 playoff rounds, 4 the final.
inline constexpr int kRegularSeason = 0;
inline constexpr int kFinal = 4;

struct Game {
  int away = 0;
  int home = 0;
  int type = 0;
  double result = 0.0;  // home points minus away points
  double away_score = 0.0;
  double home_score = 0.0;
};

// The games of every season of one call, as views of the host's columns.
struct GamesInput {
  std::span<const int> sim;
  std::span<const int> type;
  std::span<const int> away;
  std::span<const int> home;
  std::span<const double> result;
  std::span<const double> away_score;
  std::span<const double> home_score;
  bool has_scores = false;  // when false the score columns are not read
  int n_sims = 0;
  // Whole-number scores read in place of away_score and home_score; and
  // with scores, `result` may be left empty, each margin then being the
  // difference of the scores. Either way a host reads a large call's
  // columns where they are, without converting them first.
  std::span<const int> away_points{};
  std::span<const int> home_points{};

  double margin(std::size_t row) const {
    if (!result.empty()) return result[row];
    return away_points.empty() ? home_score[row] - away_score[row]
                               : static_cast<double>(home_points[row]) - away_points[row];
  }

  Game game(std::size_t row) const {
    Game game{away[row], home[row], type[row], margin(row), 0.0, 0.0};
    if (has_scores && away_points.empty()) {
      game.away_score = away_score[row];
      game.home_score = home_score[row];
    } else if (has_scores) {
      game.away_score = away_points[row];
      game.home_score = home_points[row];
    }
    return game;
  }
};

// Games ordered by season, each season in input order; the games of season s
// (1-based) are games[offsets[s - 1]] up to games[offsets[s]].
struct GroupedGames {
  std::vector<Game> games;
  std::vector<int> offsets;

  std::span<const Game> season(int s) const {
    return std::span<const Game>(games).subspan(offsets[s - 1], offsets[s] - offsets[s - 1]);
  }
};

// The games of one season as a view of the input's columns, in input order,
// read in place: copying each season's games out first would cost more than
// ranking them when the input holds many thousands of seasons.
class SeasonGames {
 public:
  SeasonGames(const GamesInput& input, std::span<const int> rows, std::size_t first,
              std::size_t count)
      : input_(&input), rows_(rows), first_(first), count_(count) {}

  std::size_t size() const { return count_; }

  // The k-th game of the season, as group_games would store it.
  Game operator[](std::size_t k) const {
    const std::size_t row =
        rows_.empty() ? first_ + k : static_cast<std::size_t>(rows_[first_ + k]);
    return input_->game(row);
  }

 private:
  const GamesInput* input_;
  std::span<const int> rows_;
  std::size_t first_;
  std::size_t count_;
};

// Where the games of each season lie in the input, for callers that walk the
// seasons one at a time.
struct SeasonRows {
  std::vector<int> offsets;  // as in GroupedGames
  std::vector<int> rows;     // input rows ordered by season; empty when the input already is

  // The games of season s (1-based) of the input that was indexed; the view
  // holds on to both the input and this index.
  SeasonGames season(const GamesInput& input, int s) const {
    const auto first = static_cast<std::size_t>(offsets[s - 1]);
    return SeasonGames(input, rows, first, static_cast<std::size_t>(offsets[s]) - first);
  }
};

// The most games one call may hold, and one season: every count of a season
// (half-wins are twice the games) must fit an int.
inline constexpr std::size_t kMaxGames = 2147483647;
inline constexpr int kMaxSeasonGames = 1073741823;

// Seasons without games are allowed but answer nothing, while every season
// costs time and index memory. An entry may be given at most this many
// seasons more than it has game rows, so that its cost follows the seasons
// present and not a season number far beyond them.
inline constexpr int kSeasonsWithoutGames = 1000;

// Throws EngineError unless n_sims is a number of seasons that game_rows
// rows (of every games input of the call) can justify.
void check_season_count(int n_sims, std::size_t game_rows);

// Throws EngineError when a season of `offsets` (as in SeasonRows) holds
// more than kMaxSeasonGames games.
void check_season_sizes(std::span<const int> offsets);

// Validates every game row and indexes the rows by season with a stable
// counting sort. Throws EngineError at the first invalid row, and for a
// negative n_sims or more games than a call or a season may hold.
SeasonRows index_games(const GamesInput& input);

// The same validation, with the games copied out grouped by season.
GroupedGames group_games(const GamesInput& input);

}  // namespace gridstat
