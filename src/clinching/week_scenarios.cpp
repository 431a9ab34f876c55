#include "clinching/week_scenarios.h"

#include <algorithm>
#include <chrono>
#include <optional>

#include "clinching/clinching_status.h"
#include "clinching/week_bounds.h"

namespace gridstat {
namespace {

using clinching::Cube;
using clinching::kFree;

// The week's games in the order a team's tree splits on them: its own games,
// then those of its division, its conference, the rest.
std::vector<int> split_order(std::span<const Game> week, const League& league, int team) {
  auto closeness = [&](const Game& game) {
    int best = 3;
    for (int side : {game.away, game.home}) {
      if (side == team) return 0;
      if (league.team_division[side] == league.team_division[team]) best = std::min(best, 1);
      if (league.team_conference[side] == league.team_conference[team]) best = std::min(best, 2);
    }
    return best;
  };
  std::vector<int> order;
  for (int level = 0; level <= 3; ++level) {
    for (std::size_t i = 0; i < week.size(); ++i) {
      if (closeness(week[i]) == level) order.push_back(static_cast<int>(i));
    }
  }
  return order;
}

Cube cube_of(const Completion& decided) {
  Cube cube(decided.size(), clinching::kAnyResult);
  for (std::size_t i = 0; i < decided.size(); ++i) {
    if (decided[i] != kFree) cube[i] = static_cast<unsigned char>(1u << decided[i]);
  }
  return cube;
}

struct Leaf {
  Cube cube;
  int status;
};

// One team and goal: splits the week game by game until the branch is
// settled, proved neither clinched nor eliminated in any of its outcomes, or
// every game of the week is decided. A branch holding a known witness either
// way needs no analysis; it splits on the first game, in the team's order,
// where its two witnesses differ.
class TreeWalk {
 public:
  TreeWalk(WeekStatuses& statuses, clinching::WeekBounds& bounds, int team, Goal goal,
           std::vector<int> order, int query_limit)
      : statuses_(statuses),
        bounds_(bounds),
        team_(team),
        goal_(goal),
        order_(std::move(order)),
        last_query_(statuses.queries() + query_limit) {}

  // may_clinch (may_eliminate): not yet proved that no outcome of the branch
  // clinches (eliminates).
  void walk(Completion& decided, bool may_clinch, bool may_eliminate) {
    const bool later = !statuses_.final_week();
    const bool open = std::find(decided.begin(), decided.end(), kFree) != decided.end();
    if (later && open) {
      may_clinch = may_clinch && !bounds_.holds(team_, goal_, false, decided);
      may_eliminate = may_eliminate && !bounds_.holds(team_, goal_, true, decided);
      if (!may_clinch && !may_eliminate) {
        leaves.push_back({cube_of(decided), kStillOpen});
        return;
      }
    }
    auto reach = find(true, decided);
    auto miss = find(false, decided);
    int status = later ? kStillOpen : kUndetermined;
    // In the final week a game's three outcomes are ranked more cheaply
    // than the branch with the game left open is analysed.
    const bool last_free = !later && std::count(decided.begin(), decided.end(), kFree) == 1;
    if ((!reach || !miss) && !last_free) {
      if (statuses_.queries() >= last_query_) {
        complete = false;
        return;
      }
      status = statuses_.at(decided, 1u << team_)[team_][static_cast<int>(goal_)];
      if (status == kUndetermined && (later || open)) {
        status = statuses_.searched(decided, team_, goal_);
      }
      if (status == kClinched || status == kEliminated) {
        leaves.push_back({cube_of(decided), status});
        return;
      }
      const bool new_miss = !miss;
      reach = find(true, decided);
      miss = find(false, decided);
      if (new_miss && reach) {
        statuses_.align(team_, goal_, false, decided, *reach, order_);
      } else if (miss) {
        statuses_.align(team_, goal_, true, decided, *miss, order_);
      }
      reach = find(true, decided);
      miss = find(false, decided);
      if (reach && miss) status = later ? kStillOpen : kUndetermined;
    }
    if (!open) {
      leaves.push_back({cube_of(decided), status});
      return;
    }
    std::optional<Completion> counter;
    std::optional<Completion> counter_base;
    if (later) {
      // One completion of the later games that settles the goal the other
      // way over every outcome of the branch's free games; else the outcome
      // that spoils it marks a game that matters.
      if (may_clinch && miss) {
        counter = statuses_.settled_under(decided, *miss, team_, goal_, kEliminated, order_);
        may_clinch = counter.has_value();
        if (counter) counter_base = miss;
      }
      if (may_eliminate && reach) {
        auto spoiled = statuses_.settled_under(decided, *reach, team_, goal_, kClinched, order_);
        may_eliminate = spoiled.has_value();
        if (spoiled && !counter) {
          counter = std::move(spoiled);
          counter_base = reach;
        }
      }
      if (!may_clinch && !may_eliminate) {
        leaves.push_back({cube_of(decided), kStillOpen});
        return;
      }
    }
    int game = counter ? split_game(decided, counter_base, counter) : -1;
    if (game < 0 || (*counter_base)[game] == (*counter)[game])
      game = split_game(decided, reach, miss);
    for (signed char result = 0; result <= 2; ++result) {
      decided[game] = result;
      walk(decided, may_clinch, may_eliminate);
      if (!complete) break;
    }
    decided[game] = kFree;
  }

  const std::vector<int>& order() const { return order_; }
  std::vector<Leaf> leaves;
  bool complete = true;

 private:
  std::optional<Completion> find(bool reach, const Completion& decided) const {
    return statuses_.witnesses().find(team_, goal_, reach, decided);
  }

  int split_game(const Completion& decided, const std::optional<Completion>& reach,
                 const std::optional<Completion>& miss) const {
    int first = -1;
    for (int game : order_) {
      if (decided[game] != kFree) continue;
      if (first < 0) first = game;
      if (reach && miss && (*reach)[game] != (*miss)[game]) return game;
    }
    return first;
  }

  WeekStatuses& statuses_;
  clinching::WeekBounds& bounds_;
  int team_;
  Goal goal_;
  std::vector<int> order_;
  int last_query_;
};

void add_terms(const TreeWalk& walk, int team, Goal goal, WeekScenarios& out) {
  for (int kind : {kClinched, kEliminated, kUndetermined}) {
    std::vector<Cube> on;
    std::vector<Cube> off;
    for (const Leaf& leaf : walk.leaves) (leaf.status == kind ? on : off).push_back(leaf.cube);
    if (on.empty()) continue;
    for (Cube& cube : clinching::prime_cover(on, off, walk.order())) {
      out.terms.push_back({team, goal, kind, std::move(cube)});
    }
  }
}

}  // namespace

WeekScenarios week_scenarios(const WeekRequest& request, const League& league,
                             const std::function<void()>& interrupt) {
  WeekStatuses statuses(request, league, interrupt);
  clinching::WeekBounds bounds(request.played, request.week, request.later, league, request.seeds);
  WeekScenarios out;
  const Completion nothing_decided(request.week.size(), kFree);
  const WeekStatus& before = statuses.at(nothing_decided);
  for (int team = 0; team < kTeams; ++team) {
    if (((request.teams >> team) & 1u) == 0) continue;
    for (Goal goal : kAllGoals) {
      const int status = before[team][static_cast<int>(goal)];
      if (!request.goals[static_cast<int>(goal)] || status == kMissing) continue;
      const auto start = std::chrono::steady_clock::now();
      const int queries_before = statuses.queries();
      bool complete = true;
      if (status != kClinched && status != kEliminated) {
        TreeWalk walk(statuses, bounds, team, goal, split_order(request.week, league, team),
                      request.query_limit);
        Completion decided = nothing_decided;
        walk.walk(decided, true, true);
        complete = walk.complete;
        if (complete) add_terms(walk, team, goal, out);
      }
      const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
      out.trees.push_back(
          {team, goal, status, statuses.queries() - queries_before, spent.count(), complete});
    }
  }
  out.queries = statuses.queries();
  return out;
}

}  // namespace gridstat
