#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "clinching/answer.h"
#include "support/clinching_fixture.h"
#include "support/fixture_seasons.h"

namespace gridstat::testing {

// An example season standing after `week`: the regular-season games of the
// later weeks are open.
inline std::unique_ptr<OwnedSeason> fixture_state(const std::string& name, int seeds, int week) {
  std::vector<Game> played;
  std::vector<Game> open;
  for (const auto& g : example_season(name).games) {
    if (g.game.type == kRegularSeason) (g.week <= week ? played : open).push_back(g.game);
  }
  return owned_season(std::move(played), std::move(open), seeds, fixture_league());
}

// One question of a fixture state: can the team still reach (or miss) the
// goal?
struct FixtureQuestion {
  std::string name;
  int seeds;
  int week;  // games of later weeks are open
  int team;
  Goal goal;
  bool reach;
};

inline std::ostream& operator<<(std::ostream& os, const FixtureQuestion& q) {
  return os << q.name << " after week " << q.week << ", team " << q.team << ", goal "
            << static_cast<int>(q.goal) << (q.reach ? ", reach" : ", miss");
}

inline std::unique_ptr<OwnedSeason> fixture_state(const FixtureQuestion& q) {
  return fixture_state(q.name, q.seeds, q.week);
}

}  // namespace gridstat::testing
