#pragma once

#include <array>
#include <functional>
#include <map>
#include <span>

#include "clinching/answer.h"
#include "season/games_input.h"
#include "season/league.h"

namespace gridstat {

// One season about to play its coming week: the games played, the games of
// the week (their results are ignored) and the games after it.
struct WeekRequest {
  std::span<const Game> played;
  std::span<const Game> week;
  std::span<const Game> later;
  int seeds = 7;
  std::array<bool, kGoals> goals{};
  unsigned teams = 0;         // the teams asked about
  int query_limit = 20000;    // new partial outcomes one team and goal may analyse
};

// Status code per team and goal; kMissing for a goal not asked for and for
// a team without any game.
using WeekStatus = std::array<std::array<int, kGoals>, kTeams>;

// The clinching status of every team and goal with some games of the week
// decided (a Completion over the week's games) and the others and the later
// games open. Each partial outcome is analysed once and shared by every team
// and goal that asks for it.
class WeekStatuses {
 public:
  // The request, league and interrupt must outlive the object.
  WeekStatuses(const WeekRequest& request, const League& league,
               const std::function<void()>& interrupt)
      : request_(request), league_(league), interrupt_(interrupt) {}

  const WeekStatus& at(const Completion& decided);
  // The partial outcomes analysed so far.
  int queries() const { return static_cast<int>(cache_.size()); }

 private:
  WeekStatus computed(const Completion& decided) const;

  const WeekRequest& request_;
  const League& league_;
  const std::function<void()>& interrupt_;
  std::map<Completion, WeekStatus> cache_;
};

}  // namespace gridstat
