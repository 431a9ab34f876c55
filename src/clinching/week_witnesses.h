#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "clinching/answer.h"
#include "season/league.h"

namespace gridstat::clinching {

// Completions of the week and the later games that show a team reaching or
// missing a goal: any of them whose week outcome lies within a branch of
// the week proves the branch neither eliminated (a reach) nor clinched (a
// miss) without asking the analysis again.
class WeekWitnesses {
 public:
  // The week holds at most kMaxGames games.
  static constexpr std::size_t kMaxGames = 32;

  // `completion` decides the week's games, then the later ones.
  void add(int team, Goal goal, bool reach, const Completion& completion, std::size_t week);
  // A known completion within the branch `decided` of the week, if any.
  std::optional<Completion> find(int team, Goal goal, bool reach, const Completion& decided) const;

 private:
  // The week's results two bits a game, and the later games' results.
  struct Known {
    std::uint64_t week = 0;
    Completion later;
  };
  std::vector<Known>& pool(int team, Goal goal, bool reach) {
    return pools_[(team * kGoals + static_cast<int>(goal)) * 2 + (reach ? 0 : 1)];
  }
  const std::vector<Known>& pool(int team, Goal goal, bool reach) const {
    return pools_[(team * kGoals + static_cast<int>(goal)) * 2 + (reach ? 0 : 1)];
  }

  std::array<std::vector<Known>, kTeams * kGoals * 2> pools_;
};

}  // namespace gridstat::clinching
