#pragma once

#include <array>

#include "season/engine_error.h"

namespace gridstat {

inline constexpr int kTeams = 32;
inline constexpr int kDivisions = 8;
inline constexpr int kConferences = 2;
inline constexpr int kTeamsPerDivision = 4;
inline constexpr int kTeamsPerConference = 16;

// An absent rank, label or seed in result columns; written to R as NA.
inline constexpr int kMissing = -1;

// The layout of the league: which division and conference every team id is in.
struct League {
  std::array<int, kTeams> team_division{};
  std::array<int, kTeams> team_conference{};
};

// Throws EngineError unless every id is in range and the divisions and
// conferences have their fixed sizes. A division may straddle conferences.
void check_league(const League& league);

// True when the four teams of every division share one conference, which
// the conference ranking and the clinching analysis need: they seed each
// conference's division winners first. Expects a layout check_league accepts.
bool divisions_within_conferences(const League& league);

}  // namespace gridstat
