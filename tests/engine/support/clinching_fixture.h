#pragma once

#include <memory>
#include <vector>

#include "clinching/answer.h"
#include "clinching/season.h"
#include "support/league_fixture.h"

namespace gridstat::testing {

// A clinching season that owns its games, so that its spans stay valid.
struct OwnedSeason {
  std::vector<Game> played;
  std::vector<Game> remaining;
  League league;
  clinching::Season season;

  OwnedSeason(std::vector<Game> played_games, std::vector<Game> open_games, int seeds = 7,
              League layout = standard_league())
      : played(std::move(played_games)), remaining(std::move(open_games)), league(layout) {
    season.build(played, remaining, league, seeds);
  }
  OwnedSeason(const OwnedSeason&) = delete;
  OwnedSeason& operator=(const OwnedSeason&) = delete;
};

// Seasons are large values: tests keep them on the heap.
inline std::unique_ptr<OwnedSeason> owned_season(std::vector<Game> played, std::vector<Game> open,
                                                 int seeds = 7, League layout = standard_league()) {
  return std::make_unique<OwnedSeason>(std::move(played), std::move(open), seeds, layout);
}

// The half-wins each team ends with when a completion is played out.
inline TeamArray<int> final_half_wins(const clinching::Season& season, const Completion& c) {
  TeamArray<int> half_wins = season.data.half_wins;
  for (std::size_t i = 0; i < c.size(); ++i) {
    half_wins[season.remaining[i].home] += c[i];
    half_wins[season.remaining[i].away] += 2 - c[i];
  }
  return half_wins;
}

}  // namespace gridstat::testing
