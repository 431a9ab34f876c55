#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "season/games_input.h"
#include "season/league.h"

namespace gridstat::testing {

// The example seasons shipped in inst/extdata.
struct FixtureGame {
  int week = 0;
  Game game;
};

inline std::filesystem::path extdata_path(const std::string& file) {
  return std::filesystem::path(__FILE__).parent_path() / "../../../inst/extdata" / file;
}

// The rows of a CSV file after its header, split at commas.
inline std::vector<std::vector<std::string>> csv_rows(const std::string& file) {
  std::ifstream in(extdata_path(file));
  if (!in) throw std::runtime_error("cannot read " + file);
  std::vector<std::vector<std::string>> rows;
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::vector<std::string> fields;
    std::stringstream split(line);
    for (std::string field; std::getline(split, field, ',');) fields.push_back(field);
    rows.push_back(fields);
  }
  return rows;
}

inline League fixture_league() {
  League league;
  for (const auto& row : csv_rows("league.csv")) {
    const int team = std::stoi(row[0]);
    league.team_division[team] = std::stoi(row[1]);
    league.team_conference[team] = std::stoi(row[2]);
  }
  return league;
}

// A game of a fixture row whose columns from `week` on are week, type,
// away, home, away_score, home_score, result.
inline FixtureGame fixture_game(const std::vector<std::string>& row, std::size_t week) {
  FixtureGame g;
  g.week = std::stoi(row[week]);
  g.game.type = std::stoi(row[week + 1]);
  g.game.away = std::stoi(row[week + 2]);
  g.game.home = std::stoi(row[week + 3]);
  g.game.away_score = std::stod(row[week + 4]);
  g.game.home_score = std::stod(row[week + 5]);
  g.game.result = std::stod(row[week + 6]);
  return g;
}

// Every game of season_a or season_b in the order played, with scores.
inline std::vector<FixtureGame> fixture_season(const std::string& name) {
  std::vector<FixtureGame> games;
  for (const auto& row : csv_rows(name + ".csv")) games.push_back(fixture_game(row, 1));
  return games;
}

// One season of more_seasons.csv (1 to 11) with its playoff seeds per
// conference.
struct MoreSeason {
  std::vector<FixtureGame> games;
  int seeds = 0;
};

inline MoreSeason more_season(int season) {
  MoreSeason out;
  for (const auto& row : csv_rows("more_seasons.csv")) {
    if (std::stoi(row[0]) != season) continue;
    out.seeds = std::stoi(row[1]);
    out.games.push_back(fixture_game(row, 2));
  }
  return out;
}

// One of the thirteen example seasons, its playoff seeds per conference and
// its games in the order played.
struct FixtureSeason {
  std::string name;  // season_a, season_b, or "season 1" to "season 11" of more_seasons
  int seeds = 0;
  std::vector<FixtureGame> games;
};

inline FixtureSeason example_season(const std::string& name) {
  if (name == "season_a" || name == "season_b") {
    return {name, name == "season_a" ? 6 : 7, fixture_season(name)};
  }
  if (name.rfind("season ", 0) != 0) throw std::runtime_error("no example season " + name);
  MoreSeason more = more_season(std::stoi(name.substr(7)));
  if (more.games.empty()) throw std::runtime_error("no example season " + name);
  return {name, more.seeds, std::move(more.games)};
}

inline std::vector<FixtureSeason> example_seasons() {
  std::vector<FixtureSeason> seasons = {example_season("season_a"), example_season("season_b")};
  for (int k = 1; k <= 11; ++k) seasons.push_back(example_season("season " + std::to_string(k)));
  return seasons;
}

// The season's name as a test name: spaces become underscores.
inline std::string test_name(std::string name) {
  std::replace(name.begin(), name.end(), ' ', '_');
  return name;
}

// Gives the games results drawn from `seed` (a tie one time in twenty, home
// and away wins alike otherwise) and shuffles them with the same draws.
inline void replay_at_random(std::vector<Game>& games, unsigned seed) {
  std::mt19937 engine(seed);
  for (Game& g : games) {
    const int draw = std::uniform_int_distribution<int>(0, 19)(engine);
    g.result = draw == 0 ? 0.0 : (draw % 2 == 0 ? 3.0 : -3.0);
  }
  std::shuffle(games.begin(), games.end(), engine);
}

}  // namespace gridstat::testing
