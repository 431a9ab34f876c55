/*
 * Validates the host's game columns and groups their rows by season. Column lengths are checked
 * before any row is read, and each row before its season id is used as an index. The counts per
 * season become offsets, from which out-of-order rows are placed in season order; the grouped copy
 * is then read through that same index.
 */
#include "season/games_input.h"

#include <cmath>
#include <cstddef>
#include <string>
#include <utility>

namespace gridstat {
namespace {

// A negative id becomes a huge unsigned value, so one comparison covers both ends of the range.
bool is_team(int id) { return static_cast<unsigned>(id) < static_cast<unsigned>(kTeams); }

void check_lengths(const GamesInput& input) {
  const std::size_t n = input.sim.size();
  // Rows are counted and indexed with int.
  if (n > kMaxGames) throw EngineError("Too many games in one call");
  // With scores, an empty result column is accepted, since the margins then come from the scores.
  bool same = input.type.size() == n && input.away.size() == n && input.home.size() == n &&
              (input.result.size() == n || (input.has_scores && input.result.empty()));
  if (input.has_scores && input.away_points.empty()) {
    same = same && input.away_score.size() == n && input.home_score.size() == n;
  } else if (input.has_scores) {
    same = same && input.away_points.size() == n && input.home_points.size() == n;
  }
  if (!same) throw EngineError("All game columns need the same length");
}

void check_row(const GamesInput& input, std::size_t i) {
  const int s = input.sim[i];
  if (s < 1 || s > input.n_sims) throw EngineError("Invalid season id");
  if (!is_team(input.away[i])) throw EngineError("Invalid team id");
  if (input.home[i] == input.away[i] || !is_team(input.home[i])) {
    throw EngineError("Invalid team id");
  }
  if (static_cast<unsigned>(input.type[i]) > static_cast<unsigned>(kFinal)) {
    throw EngineError("Invalid game type");
  }
  if (std::isnan(input.margin(i))) throw EngineError("Missing game result");
}

void check_n_sims(int n_sims) {
  if (n_sims < 0) throw EngineError("Invalid number of seasons");
}

}  // namespace

void check_season_count(int n_sims, std::size_t game_rows) {
  // The sign check has to come first: a negative count cast to std::size_t would wrap to a huge
  // value and get the wrong message.
  check_n_sims(n_sims);
  if (static_cast<std::size_t>(n_sims) > game_rows + kSeasonsWithoutGames) {
    throw EngineError("n_sims may exceed the number of games by at most " +
                      std::to_string(kSeasonsWithoutGames));
  }
}

void check_season_sizes(std::span<const int> offsets) {
  for (std::size_t s = 1; s < offsets.size(); ++s) {
    if (offsets[s] - offsets[s - 1] > kMaxSeasonGames) {
      throw EngineError("Too many games in one season");
    }
  }
}

SeasonRows index_games(const GamesInput& input) {
  check_lengths(input);
  check_n_sims(input.n_sims);
  SeasonRows index;
  const auto n_sims = static_cast<std::size_t>(input.n_sims);
  index.offsets.assign(n_sims + 1, 0);
  const std::size_t n = input.sim.size();
  bool in_order = true;
  for (std::size_t i = 0; i < n; ++i) {
    check_row(input, i);
    // Season ids are 1-based, so slot 0 stays zero and the running sum below turns slot s into the
    // end of season s.
    ++index.offsets[input.sim[i]];
    in_order = in_order && (i == 0 || input.sim[i - 1] <= input.sim[i]);
  }
  std::vector<int> next(n_sims);
  for (std::size_t s = 0; s < n_sims; ++s) {
    index.offsets[s + 1] += index.offsets[s];
    next[s] = index.offsets[s];
  }
  check_season_sizes(index.offsets);
  // Rows with seasons 2, 1, 2 give offsets 0, 1, 3 and starts 0, 1, so rows becomes 1, 0, 2;
  // ascending i keeps input order within a season.
  if (!in_order) {
    index.rows.resize(n);
    for (std::size_t i = 0; i < n; ++i) index.rows[next[input.sim[i] - 1]++] = static_cast<int>(i);
  }
  return index;
}

GroupedGames group_games(const GamesInput& input) {
  SeasonRows index = index_games(input);
  GroupedGames grouped;
  // Every game in season order is one view over all the indexed rows.
  const SeasonGames all(input, index.rows, 0, input.sim.size());
  grouped.games.resize(all.size());
  for (std::size_t k = 0; k < all.size(); ++k) grouped.games[k] = all[k];
  grouped.offsets = std::move(index.offsets);
  return grouped;
}

}  // namespace gridstat
