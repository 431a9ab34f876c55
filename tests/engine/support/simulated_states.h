#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "season/games_input.h"

namespace gridstat::testing {

// One simulated season standing after some week: the played games with
// their margins, then the open games.
struct SimulatedState {
  std::vector<Game> played;
  std::vector<Game> open;
};

// The state read from a file of rows away,home,result (the result empty
// while the game is open). A file that holds several states names each row's
// state in a first column `state`: then only the rows of `state` are read.
inline SimulatedState simulated_state(const std::filesystem::path& file,
                                      const std::string& state = "") {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  const bool named = line.rfind("state,", 0) == 0;
  SimulatedState s;
  while (std::getline(in, line)) {
    std::stringstream fields(line);
    std::string name, away, home, result;
    if (named) std::getline(fields, name, ',');
    if (named && name != state) continue;
    std::getline(fields, away, ',');
    std::getline(fields, home, ',');
    std::getline(fields, result, ',');
    Game g{std::stoi(away), std::stoi(home), kRegularSeason, 0.0, 0.0, 0.0};
    if (result.empty()) {
      s.open.push_back(g);
    } else {
      g.result = std::stod(result);
      s.played.push_back(g);
    }
  }
  return s;
}

}  // namespace gridstat::testing
