#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "clinching/answer.h"
#include "clinching/clinching_status.h"
#include "clinching/scenario_runner.h"
#include "clinching/week_witnesses.h"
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
  unsigned teams = 0;        // the teams asked about
  int query_limit = 150000;  // analyses one team and goal may run
};

// Status code per team and goal; kMissing for a goal not asked for and for
// a team without any game.
using WeekStatus = std::array<std::array<int, kGoals>, kTeams>;

// The clinching status of every team and goal with some games of the week
// decided (a Completion over the week's games) and the others and the later
// games open. Each partial outcome is analysed once per team, for all its
// goals, and every witness the analysis finds is shared by every tree.
class WeekStatuses {
 public:
  // The request, league and interrupt must outlive the object.
  WeekStatuses(const WeekRequest& request, const League& league,
               const std::function<void()>& interrupt);

  // The statuses in a branch, analysed for `teams` and `goals` (all goals
  // asked for when none are given) where not yet known; the other entries
  // may be kMissing.
  const WeekStatus& at(const Completion& decided, unsigned teams = ~0u,
                       std::array<bool, kGoals> goals = {});
  // The analyses run so far: of each partial outcome once, and those with
  // the later games played or the open answers searched.
  int queries() const { return analyses_; }
  const clinching::WeekWitnesses& witnesses() const { return witnesses_; }
  bool final_week() const { return request_.later.empty(); }
  std::size_t week_games() const { return request_.week.size(); }
  // Whether the completion of the week and the later games ranks the team
  // reaching (missing) the goal in some coin-toss branch.
  bool shows(int team, Goal goal, bool reach, const Completion& completion);

  // The team's status for the goal in the branch when the analysis searches
  // the answers its proofs leave open; its witnesses are kept.
  int searched(const Completion& decided, int team, Goal goal);

  // Whether the team's status for the goal is `status` over every outcome
  // of the branch's free games with the later games played as in `later`
  // (a completion of the week and the later games): a miss (reach) there
  // for every outcome proves that none of them clinches (eliminates). When
  // not, a completion within the branch, later games as given, that shows
  // the other side, moved toward `later` in the week's games as far as it
  // still shows it (the games late in `order` first); the branch itself when
  // the analysis found none.
  std::optional<Completion> settled_under(const Completion& decided, const Completion& later,
                                          int team, Goal goal, int status,
                                          std::span<const int> order);

  // Moves the later games of `later` (a completion of the week and the
  // later games), one game at a time while that settles more of them and
  // unsettles none, toward later games under which each week outcome of
  // `outcomes` ranks the team's goal as `status` (kClinched: reached,
  // kEliminated: missed) in every coin-toss branch; true once they all do.
  bool fit_later(int team, Goal goal, int status, std::span<const Completion> outcomes,
                 Completion& later);

  // When the latest analysis was of `decided` and found the team reaching
  // (missing) the goal, moves that witness toward the week outcome `toward`
  // game by game, the games late in `order` first, as long as it still
  // shows the same, and keeps it: two witnesses that differ only in the
  // games that matter show where to split.
  void align(int team, Goal goal, bool reach, const Completion& decided, const Completion& toward,
             std::span<const int> order);

 private:
  struct Found {
    int team;
    Goal goal;
    bool reach;
    Completion completion;
  };
  std::vector<Found> found(const StatusRows& rows, const Completion& decided,
                           const Completion* later) const;
  Completion aligned(int team, Goal goal, bool reach, const Completion& decided, Completion moved,
                     const Completion& toward, std::span<const int> order);
  // A branch's statuses and the teams they are known for, per goal.
  struct Analysed {
    WeekStatus status;
    std::array<unsigned, kGoals> teams{};
  };
  StatusRows analysed(const Completion& decided, const Completion* later,
                      const std::array<bool, kGoals>& goals, unsigned teams, bool search);
  void computed(const Completion& decided, unsigned teams, const std::array<bool, kGoals>& goals,
                Analysed& entry);
  std::optional<Completion>& latest(int team, Goal goal, bool reach) {
    return latest_[(team * kGoals + static_cast<int>(goal)) * 2 + (reach ? 0 : 1)];
  }

  const WeekRequest& request_;
  const League& league_;
  const std::function<void()>& interrupt_;
  std::map<Completion, Analysed> cache_;
  int analyses_ = 0;
  clinching::WeekWitnesses witnesses_;
  // The witnesses of the latest analysis over the week and the later games.
  Completion latest_decided_;
  std::array<std::optional<Completion>, kTeams * kGoals * 2> latest_;
  ScenarioRunner runner_;  // the week's games, then the later ones
  // The played games as every analysis reads them, and their sums: each
  // analysis adds only the games it decides.
  std::vector<Game> played_;
  PlayedAggregates played_sums_;
};

}  // namespace gridstat
