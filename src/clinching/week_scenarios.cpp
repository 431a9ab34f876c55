#include "clinching/week_scenarios.h"

#include <algorithm>
#include <chrono>
#include <optional>

#include "clinching/branch_outcomes.h"
#include "clinching/clinching_status.h"
#include "clinching/short_cover.h"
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
// way needs no analysis. With later games, a branch none of whose outcomes
// clinches (eliminates) is proved so by the record bounds or by one
// completion of the later games that settles the goal the other way for all
// of them (a witness's, or one fitted to the outcomes that spoil it). A
// branch splits on the first game, in the team's order, where the outcome
// that spoils such a certificate differs from the witness it tried, else
// where its two witnesses differ.
//
// A branch with few free games left, with later games, is settled outcome
// by outcome instead: each is ranked under the later games of the team's
// recent witnesses, and the analysis is asked only about parts of the
// branch none of whose outcomes such a ranking shows on a side still open.
// Deep in a tree most branches are settled that way, and the analyses left
// are mostly those that prove a part clinched or eliminated.
class TreeWalk {
 public:
  // Tries of later games fitted to the outcomes that spoiled the earlier
  // ones, after the witness's own.
  static constexpr int kFitRounds = 4;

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
      if (!may_clinch && !may_eliminate) return leaf(decided, kStillOpen);
      if (std::count(decided.begin(), decided.end(), kFree) <=
          clinching::BranchOutcomes::kMaxFree) {
        return settle_small(decided, {may_clinch, may_eliminate});
      }
    }
    Known known{find(true, decided), find(false, decided), later ? kStillOpen : kUndetermined};
    // In the final week a game's three outcomes are ranked more cheaply
    // than the branch with the game left open is analysed.
    const bool last_free = !later && std::count(decided.begin(), decided.end(), kFree) == 1;
    if ((!known.reach || !known.miss) && !last_free) {
      if (statuses_.queries() >= last_query_) {
        complete = false;
        return;
      }
      analyse(decided, known, later || open);
      if (known.status == kClinched || known.status == kEliminated) {
        return leaf(decided, known.status);
      }
    }
    learn(known);
    if (!open) return leaf(decided, known.status);
    Spoiler spoiler;
    if (later) {
      may_clinch = may_clinch && !certified(decided, known.miss, kEliminated, spoiler);
      may_eliminate = may_eliminate && !certified(decided, known.reach, kClinched, spoiler);
      if (!may_clinch && !may_eliminate) return leaf(decided, kStillOpen);
    }
    int game = spoiler.outcome ? split_game(decided, spoiler.base, spoiler.outcome) : -1;
    if (game < 0 || (*spoiler.base)[game] == (*spoiler.outcome)[game]) {
      game = split_game(decided, known.reach, known.miss);
    }
    for (signed char result = 0; result <= 2 && complete; ++result) {
      decided[game] = result;
      walk(decided, may_clinch, may_eliminate);
    }
    decided[game] = kFree;
  }

  const std::vector<int>& order() const { return order_; }
  std::vector<Leaf> leaves;
  bool complete = true;

 private:
  // The witnesses known within a branch and its status.
  struct Known {
    std::optional<Completion> reach;
    std::optional<Completion> miss;
    int status;
  };
  // An outcome of the branch that spoils a certificate, and the witness
  // whose later games the certificate tried.
  struct Spoiler {
    std::optional<Completion> outcome;
    std::optional<Completion> base;
  };

  // What is still to prove of a branch: that none of its outcomes clinches
  // (eliminates).
  struct Sides {
    bool may_clinch;
    bool may_eliminate;
  };

  void leaf(const Completion& decided, int status) { leaves.push_back({cube_of(decided), status}); }

  void learn(const Known& known) {
    const std::size_t week = statuses_.week_games();
    if (known.reach) recent_.learn(*known.reach, true, week);
    if (known.miss) recent_.learn(*known.miss, false, week);
  }

  void settle_small(Completion& decided, Sides sides) {
    clinching::BranchOutcomes outcomes(decided, recent_, [&](bool reach, const Completion& c) {
      return statuses_.shows(team_, goal_, reach, c);
    });
    settle(decided, sides, outcomes);
  }

  // A part of a branch with few free games. It is settled once every
  // outcome is shown reaching (missing) the goal under some recent later
  // games, wherever a clinch (elimination) is not ruled out; it is analysed
  // only when none of its outcomes is shown on a side still open, as only
  // then can the analysis settle it; else it splits on the game whose
  // results leave the fewest parts mixed.
  void settle(Completion& decided, Sides sides, clinching::BranchOutcomes& outcomes,
              bool asked = false) {
    const int state = part_state(decided, sides, outcomes, asked);
    if (state == kSettled) return leaf(decided, kStillOpen);
    const bool open = std::find(decided.begin(), decided.end(), kFree) != decided.end();
    if (state == kAskable) {
      if (statuses_.queries() >= last_query_) {
        complete = false;
        return;
      }
      Known known{find(true, decided), find(false, decided), kStillOpen};
      analyse(decided, known, true);
      if (known.status == kClinched || known.status == kEliminated) {
        return leaf(decided, known.status);
      }
      learn(known);
      if (open) return settle(decided, sides, outcomes, true);
      const bool shown = (known.reach || !sides.may_eliminate) && (known.miss || !sides.may_clinch);
      return leaf(decided, shown ? kStillOpen : known.status);
    }
    const int game = settling_game(decided, sides, outcomes);
    for (signed char result = 0; result <= 2 && complete; ++result) {
      decided[game] = result;
      settle(decided, sides, outcomes);
    }
    decided[game] = kFree;
  }

  static constexpr std::size_t kFirstTries = clinching::BranchOutcomes::kFirstTries;
  static constexpr std::size_t kAllTries = clinching::RecentLater::kKept;
  static constexpr int kSettled = 0;
  static constexpr int kAskable = 1;
  static constexpr int kMixed = 2;
  // Parts of at most this many outcomes are tried against every recent
  // completion before the analysis is asked about them: a wasted analysis
  // costs more than ranking them all.
  static constexpr int kCheckedOutcomes = 9;

  static int ready(const clinching::BranchOutcomes::Tally& t, Sides sides) {
    const bool reached = !sides.may_eliminate || t.reached == t.outcomes;
    const bool missed = !sides.may_clinch || t.missed == t.outcomes;
    if (reached && missed) return kSettled;
    if ((sides.may_eliminate && t.reached == 0) || (sides.may_clinch && t.missed == 0)) {
      return kAskable;
    }
    return kMixed;
  }

  // Each outcome is tried against a few recent later games first, against
  // all of them before a part splits or a small part is analysed; a part
  // already analysed splits unless settled.
  int part_state(const Completion& decided, Sides sides, clinching::BranchOutcomes& outcomes,
                 bool asked) {
    const bool reach = sides.may_eliminate;
    const bool miss = sides.may_clinch;
    const auto first = outcomes.tally(decided, reach, miss, kFirstTries);
    const int state = ready(first, sides);
    if (state == kSettled) return kSettled;
    if (state == kAskable && !asked) {
      if (first.outcomes > kCheckedOutcomes) return kAskable;
      return ready(outcomes.tally(decided, reach, miss, kAllTries), sides);
    }
    return outcomes.all_shown(decided, reach, miss, kAllTries) ? kSettled : kMixed;
  }

  // The free game, first in the team's order among equals, whose results
  // leave the fewest mixed parts.
  int settling_game(const Completion& decided, Sides sides, clinching::BranchOutcomes& outcomes) {
    int best = -1;
    int fewest = 4;
    for (int game : order_) {
      if (decided[game] != kFree) continue;
      int mixed = 0;
      for (const auto& t :
           outcomes.split(decided, game, sides.may_eliminate, sides.may_clinch, kFirstTries)) {
        mixed += ready(t, sides) == kMixed;
      }
      if (mixed < fewest) {
        best = game;
        fewest = mixed;
      }
    }
    return best;
  }

  // Asks the analysis about the branch (searching the answers it leaves
  // open when `search`) and moves the new witness toward the known one.
  void analyse(const Completion& decided, Known& known, bool search) {
    std::array<bool, kGoals> goal{};
    goal[static_cast<int>(goal_)] = true;
    known.status = statuses_.at(decided, 1u << team_, goal)[team_][static_cast<int>(goal_)];
    if (known.status == kUndetermined && search) {
      known.status = statuses_.searched(decided, team_, goal_);
    }
    if (known.status == kClinched || known.status == kEliminated) return;
    const bool new_miss = !known.miss;
    known.reach = find(true, decided);
    known.miss = find(false, decided);
    if (new_miss && known.reach) {
      statuses_.align(team_, goal_, false, decided, *known.reach, order_);
    } else if (known.miss) {
      statuses_.align(team_, goal_, true, decided, *known.miss, order_);
    }
    known.reach = find(true, decided);
    known.miss = find(false, decided);
    if (known.reach && known.miss) {
      known.status = statuses_.final_week() ? kUndetermined : kStillOpen;
    }
  }

  // Whether some later games settle the goal as `status` over every outcome
  // of the branch's free games: those of `witness`, then later games fitted
  // to every outcome that spoiled a try so far. One set of later games often
  // serves a whole branch when a tie-break sums over many games (strength of
  // victory), but a witness's own only just serves its outcome. The first
  // spoiling outcome marks the games that matter.
  bool certified(const Completion& decided, const std::optional<Completion>& witness, int status,
                 Spoiler& spoiler) {
    if (!witness) return false;
    auto outcome = statuses_.settled_under(decided, *witness, team_, goal_, status, order_);
    if (outcome && !spoiler.outcome) spoiler = {outcome, witness};
    std::vector<Completion> against{*witness};
    Completion later = *witness;
    for (int round = 0; outcome; ++round) {
      // A spoiler the analysis gave no witness for has nothing to fit to.
      const bool witnessed = std::find(outcome->begin(), outcome->end(), kFree) == outcome->end();
      if (round == kFitRounds || !witnessed) return false;
      against.push_back(std::move(*outcome));
      if (!statuses_.fit_later(team_, goal_, status, against, later)) return false;
      outcome = statuses_.settled_under(decided, later, team_, goal_, status, order_);
    }
    return true;
  }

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
  clinching::RecentLater recent_;
  int team_;
  Goal goal_;
  std::vector<int> order_;
  int last_query_;
};

// Per kind, the cover that widens the tree's leaves, then the cheapest
// choice among every prime where they are few enough.
void add_terms(const TreeWalk& walk, ScenarioTree& tree, WeekScenarios& out) {
  const auto start = std::chrono::steady_clock::now();
  for (int kind : {kClinched, kEliminated, kUndetermined}) {
    std::vector<Cube> on;
    std::vector<Cube> off;
    for (const Leaf& leaf : walk.leaves) (leaf.status == kind ? on : off).push_back(leaf.cube);
    if (on.empty()) continue;
    const std::vector<Cube> first = clinching::prime_cover(on, off, walk.order());
    tree.first_terms += static_cast<int>(first.size());
    clinching::ShortCover cover = clinching::short_cover(first, on, off);
    tree.fewest = tree.fewest && cover.fewest;
    for (Cube& cube : cover.terms) {
      out.terms.push_back({tree.team, tree.goal, kind, std::move(cube)});
    }
  }
  const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
  tree.cover_seconds = spent.count();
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
      ScenarioTree tree{team, goal, status};
      if (status != kClinched && status != kEliminated) {
        TreeWalk walk(statuses, bounds, team, goal, split_order(request.week, league, team),
                      request.query_limit);
        Completion decided = nothing_decided;
        walk.walk(decided, true, true);
        tree.complete = walk.complete;
        tree.fewest = walk.complete;
        if (tree.complete) add_terms(walk, tree, out);
      }
      const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
      tree.queries = statuses.queries() - queries_before;
      tree.seconds = spent.count();
      out.trees.push_back(tree);
    }
  }
  out.queries = statuses.queries();
  return out;
}

}  // namespace gridstat
