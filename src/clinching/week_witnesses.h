#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "clinching/answer.h"
#include "season/league.h"

namespace gridstat::clinching {

// Outcomes of the week, two bits a game, that show a team reaching or
// missing a goal for some completion of the later games: any such outcome
// within a branch of the week proves the branch neither clinched (a miss)
// nor eliminated (a reach) without asking the analysis again.
class WeekWitnesses {
 public:
  // The week holds at most kMaxGames games.
  static constexpr std::size_t kMaxGames = 32;

  void add(int team, Goal goal, bool reach, const Completion& outcome);
  // A known outcome within the branch `decided`, if any.
  std::optional<Completion> find(int team, Goal goal, bool reach, const Completion& decided) const;

 private:
  std::vector<std::uint64_t>& pool(int team, Goal goal, bool reach) {
    return pools_[(team * kGoals + static_cast<int>(goal)) * 2 + (reach ? 0 : 1)];
  }
  const std::vector<std::uint64_t>& pool(int team, Goal goal, bool reach) const {
    return pools_[(team * kGoals + static_cast<int>(goal)) * 2 + (reach ? 0 : 1)];
  }

  std::array<std::vector<std::uint64_t>, kTeams * kGoals * 2> pools_;
};

}  // namespace gridstat::clinching
