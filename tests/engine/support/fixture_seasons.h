#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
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

// Every game of season_a or season_b in the order played, with scores.
inline std::vector<FixtureGame> fixture_season(const std::string& name) {
  std::vector<FixtureGame> games;
  for (const auto& row : csv_rows(name + ".csv")) {
    FixtureGame g;
    g.week = std::stoi(row[1]);
    g.game.type = std::stoi(row[2]);
    g.game.away = std::stoi(row[3]);
    g.game.home = std::stoi(row[4]);
    g.game.away_score = std::stod(row[5]);
    g.game.home_score = std::stod(row[6]);
    g.game.result = std::stod(row[7]);
    games.push_back(g);
  }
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
    FixtureGame g;
    g.week = std::stoi(row[2]);
    g.game.type = std::stoi(row[3]);
    g.game.away = std::stoi(row[4]);
    g.game.home = std::stoi(row[5]);
    g.game.away_score = std::stod(row[6]);
    g.game.home_score = std::stod(row[7]);
    g.game.result = std::stod(row[8]);
    out.games.push_back(g);
  }
  return out;
}

}  // namespace gridstat::testing
