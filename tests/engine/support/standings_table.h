#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <vector>

#include "standings/standings_driver.h"

namespace gridstat::testing {

// Every row that write_standings hands its output, in the order given.
inline std::vector<StandingsRow> standings_rows(
    const GamesInput& games, const League& league, const StandingsOptions& options,
    RandomSource& random, const std::function<void()>& check_interrupt = [] {}) {
  std::vector<StandingsRow> rows;
  const StandingsOutput output{[&](std::size_t n) { rows.reserve(n); },
                               [&](std::span<const StandingsRow> season) {
                                 rows.insert(rows.end(), season.begin(), season.end());
                               }};
  write_standings(games, league, options, random, check_interrupt, output);
  return rows;
}

// One field of every row, as a column.
template <class T>
std::vector<T> column(std::span<const StandingsRow> rows, T StandingsRow::*field) {
  std::vector<T> values;
  values.reserve(rows.size());
  for (const StandingsRow& row : rows) values.push_back(row.*field);
  return values;
}

}  // namespace gridstat::testing
