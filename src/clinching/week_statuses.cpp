/*
 * Answers, for a coming week with some games decided and the rest free, whether teams have
 * clinched or been eliminated from their goals, and gathers the completions that show a goal
 * reached or missed. Each question turns the decided games into played ones and runs the season
 * analysis; the witnesses it returns go to witnesses_. at() caches statuses per set of decided
 * games, while searched() and settled_under() run the analysis on each call. align() works on the
 * witnesses of the last computation made through at(), so it has to follow at() for the same
 * branch.
 */
#include "clinching/week_statuses.h"

#include <algorithm>
#include <vector>

#include "clinching/clinching_status.h"
#include "season/engine_error.h"

namespace gridstat {
namespace {

// A game as the analysis reads it: the result a margin, no scores.
Game scored(const Game& game, double margin) {
  return {game.away, game.home, game.type, margin, 0.0, 0.0};
}

std::vector<Game> as_read(std::span<const Game> games) {
  std::vector<Game> out;
  for (const Game& game : games) out.push_back(scored(game, game.result));
  return out;
}

// Fixes the index layout of a full Completion: the week's games, then the later ones, so after a
// week of 16 games the first later game is entry 16. analysed(), found() and fit_later() index by
// this layout.
std::vector<Game> week_then_later(const WeekRequest& request) {
  if (request.week.size() > clinching::WeekWitnesses::kMaxGames) {
    throw EngineError("The coming week holds too many games");
  }
  std::vector<Game> games(request.week.begin(), request.week.end());
  games.insert(games.end(), request.later.begin(), request.later.end());
  return games;
}

}  // namespace

WeekStatuses::WeekStatuses(const WeekRequest& request, const League& league,
                           const std::function<void()>& interrupt)
    : request_(request),
      league_(league),
      interrupt_(interrupt),
      runner_(request.played, week_then_later(request), league, request.seeds),
      played_(as_read(request.played)),
      played_sums_(played_, league, false) {}

const WeekStatus& WeekStatuses::at(const Completion& decided, unsigned teams,
                                   std::array<bool, kGoals> goals) {
  if (std::none_of(goals.begin(), goals.end(), [](bool g) { return g; })) goals = request_.goals;
  auto found = cache_.find(decided);
  if (found == cache_.end()) {
    Analysed fresh;
    for (auto& team : fresh.status) team.fill(kMissing);
    found = cache_.emplace(decided, fresh).first;
  }
  Analysed& entry = found->second;
  unsigned missing = 0;
  for (int g = 0; g < kGoals; ++g) {
    // The union over the goals: if teams 0b011 are asked about and one goal has 0b001 answered,
    // the other 0b011, missing is 0b010, and that team is analysed again for both goals.
    if (goals[g]) missing |= teams & ~entry.teams[g];
  }
  if (missing != 0) computed(decided, missing, goals, entry);
  return entry.status;
}

// Without `later` the later games stay open; with it they count as played, and its entries past
// the week must all be results, as they become margins without a check for kFree.
StatusRows WeekStatuses::analysed(const Completion& decided, const Completion* later,
                                  const std::array<bool, kGoals>& goals, unsigned teams,
                                  bool search) {
  ++analyses_;
  std::vector<Game> played = played_;
  std::vector<Game> open;
  // Half-wins of the home team to a margin: -1 away win, 0 tie, 1 home win.
  for (std::size_t i = 0; i < decided.size(); ++i) {
    if (decided[i] == clinching::kFree) {
      open.push_back(scored(request_.week[i], 0.0));
    } else {
      played.push_back(scored(request_.week[i], static_cast<double>(decided[i] - 1)));
    }
  }
  for (std::size_t i = 0; i < request_.later.size(); ++i) {
    const std::size_t at = decided.size() + i;
    if (later) {
      played.push_back(scored(request_.later[i], static_cast<double>((*later)[at] - 1)));
    } else {
      open.push_back(scored(request_.later[i], 0.0));
    }
  }
  // Taken only once `played` has stopped growing, as a push_back could reallocate the vector and
  // leave the span dangling.
  const auto added = std::span<const Game>(played).subspan(played_.size());
  StatusOptions options;
  options.goals = goals;
  options.seeds = std::span<const int>(&request_.seeds, 1);
  options.scenarios = true;
  options.search = search;
  options.teams = teams;
  return season_clinching_status(played_sums_.extended(added), played, open, league_, options,
                                 interrupt_);
}

// Each witness of the analysis decides its open games: the week's free
// games, then the later ones unless `later` gives them.
std::vector<WeekStatuses::Found> WeekStatuses::found(const StatusRows& rows,
                                                     const Completion& decided,
                                                     const Completion* later) const {
  Completion base = decided;
  if (later) {
    base.insert(base.end(), later->begin() + static_cast<std::ptrdiff_t>(decided.size()),
                later->end());
  } else {
    base.insert(base.end(), request_.later.size(), clinching::kFree);
  }
  // Must list the open games in the order analysed() pushed them, the week's free games before the
  // later ones, because the scenario results are matched to them by position alone.
  std::vector<std::size_t> open;
  for (std::size_t i = 0; i < base.size(); ++i) {
    if (base[i] == clinching::kFree) open.push_back(i);
  }
  std::vector<Found> out;
  for (std::size_t k = 0; k < rows.scenario_team.size(); ++k) {
    Found f{rows.scenario_team[k], static_cast<Goal>(rows.scenario_goal[k]),
            rows.scenario_proves[k] == 1, base};
    for (std::size_t j = 0; j < open.size(); ++j) {
      // Each scenario has one result per open game, so with 5 open games scenario 2 starts at
      // entry 10. Adding 1 undoes the shift in analysed(): margins -1, 0, 1 become 0, 1, 2.
      f.completion[open[j]] =
          static_cast<signed char>(rows.scenario_result[k * open.size() + j] + 1);
    }
    out.push_back(std::move(f));
  }
  return out;
}

// Empty means that `status` holds over the whole branch under these later games; otherwise the
// result is an outcome that spoils it, carrying the same later games.
std::optional<Completion> WeekStatuses::settled_under(const Completion& decided,
                                                      const Completion& later, int team, Goal goal,
                                                      int status, std::span<const int> order) {
  std::array<bool, kGoals> goals{};
  goals[static_cast<int>(goal)] = true;
  const StatusRows rows = analysed(decided, &later, goals, 1u << team, false);
  for (std::size_t r = 0; r < rows.team.size(); ++r) {
    if (rows.team[r] == team && rows.status[static_cast<int>(goal)][r] == status) return {};
  }
  // The other side's witness, moved toward `later` where it can be.
  const bool reach = status == kEliminated;
  for (Found& f : found(rows, decided, &later)) {
    if (f.team != team || f.goal != goal || f.reach != reach) continue;
    Completion moved = aligned(team, goal, reach, decided, std::move(f.completion), later, order);
    witnesses_.add(team, goal, reach, moved, decided.size());
    return moved;
  }
  // Neither settled nor witnessed: the branch comes back with its free games still kFree, by which
  // the caller can tell that there is no outcome to fit to.
  return decided;
}

// Adds to witnesses_ but leaves the cache and latest_ alone, so at() keeps giving its own status
// for the branch and align() does not see these witnesses.
int WeekStatuses::searched(const Completion& decided, int team, Goal goal) {
  std::array<bool, kGoals> goals{};
  goals[static_cast<int>(goal)] = true;
  const StatusRows rows = analysed(decided, nullptr, goals, 1u << team, true);
  for (Found& f : found(rows, decided, nullptr)) {
    if (f.team == team && f.goal == goal) {
      witnesses_.add(team, goal, f.reach, f.completion, decided.size());
    }
  }
  for (std::size_t r = 0; r < rows.team.size(); ++r) {
    if (rows.team[r] == team) return rows.status[static_cast<int>(goal)][r];
  }
  return kMissing;
}

void WeekStatuses::computed(const Completion& decided, unsigned teams,
                            const std::array<bool, kGoals>& goals, Analysed& entry) {
  const StatusRows rows = analysed(decided, nullptr, goals, teams, false);
  for (int g = 0; g < kGoals; ++g) {
    if (!goals[g]) continue;
    // Marked even for a team that gets no row, so its status stays kMissing and it is not asked
    // about again.
    entry.teams[g] |= teams;
    for (std::size_t r = 0; r < rows.team.size(); ++r) {
      entry.status[rows.team[r]][g] = rows.status[g][r];
    }
  }
  latest_decided_ = decided;
  // A side without a new witness must not keep one from another branch, since latest_decided_ now
  // names this one.
  for (auto& witness : latest_) witness.reset();
  for (Found& f : found(rows, decided, nullptr)) {
    // Has to come before the move below, which empties f.completion.
    witnesses_.add(f.team, f.goal, f.reach, f.completion, decided.size());
    latest(f.team, f.goal, f.reach) = std::move(f.completion);
  }
}

bool WeekStatuses::shows(int team, Goal goal, bool reach, const Completion& completion) {
  const int seeds = request_.seeds;
  return runner_.run(completion, 64,
                     [&](const RankResult& division, const RankResult& conference, bool) {
                       return goal_reached(goal, team, division, conference, seeds) == reach;
                     }) == ScenarioRunner::kStopped;
}

// Changes only free games of the week, and keeps a change only if the completion still shows the
// same side, so a valid witness stays valid.
Completion WeekStatuses::aligned(int team, Goal goal, bool reach, const Completion& decided,
                                 Completion moved, const Completion& toward,
                                 std::span<const int> order) {
  // Runs from the back of the order, so the games that matter least to the team are matched first
  // and the differences left tend to fall on the early games, where the tree prefers to split.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    const auto game = static_cast<std::size_t>(*it);
    if (decided[game] != clinching::kFree || moved[game] == toward[game]) continue;
    const signed char before = moved[game];
    moved[game] = toward[game];
    if (!shows(team, goal, reach, moved)) moved[game] = before;
  }
  return moved;
}

// Hill climbing over single later games. `later` receives the changes even when false is returned,
// and its week entries are left as they were. Here an outcome counts as settled when the opposite
// side is not shown; the caller confirms a fit through settled_under().
bool WeekStatuses::fit_later(int team, Goal goal, int status, std::span<const Completion> outcomes,
                             Completion& later) {
  const auto week = static_cast<std::ptrdiff_t>(request_.week.size());
  Completion both = later;
  auto settles = [&](const Completion& outcome) {
    // The week entries of `both` are scratch, overwritten for each outcome; only the later entries
    // carry over between calls.
    std::copy(outcome.begin(), outcome.begin() + week, both.begin());
    return !shows(team, goal, status == kEliminated, both);
  };
  std::vector<bool> settled(outcomes.size());
  for (std::size_t i = 0; i < outcomes.size(); ++i) settled[i] = settles(outcomes[i]);
  // A change is kept when it settles more outcomes and unsettles none; the
  // unsettled ones are ranked first, so most changes cost one ranking.
  auto improves = [&](std::vector<bool>& now) {
    bool gained = false;
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
      if (settled[i]) continue;
      now[i] = settles(outcomes[i]);
      gained = gained || now[i];
    }
    // With settled {true, false} and a change that settles the second outcome, the first is ranked
    // again; if it is lost, gained turns false and the change is dropped.
    for (std::size_t i = 0; i < outcomes.size() && gained; ++i) {
      if (settled[i]) gained = settles(outcomes[i]);
    }
    return gained;
  };
  auto all = [&] { return std::find(settled.begin(), settled.end(), false) == settled.end(); };
  // Ends because each kept change raises the number of settled outcomes, and a full pass without
  // one stops the loop.
  for (bool moved = true; moved && !all();) {
    moved = false;
    for (auto game = static_cast<std::size_t>(week); game < both.size() && !all(); ++game) {
      const signed char before = both[game];
      bool kept = false;
      for (signed char result = 0; result <= 2 && !kept; ++result) {
        if (result == before) continue;
        both[game] = result;
        std::vector<bool> now = settled;
        kept = improves(now);
        if (kept) settled = std::move(now);
      }
      if (!kept) both[game] = before;
      moved = moved || kept;
    }
  }
  std::copy(both.begin() + week, both.end(), later.begin() + week);
  return all();
}

void WeekStatuses::align(int team, Goal goal, bool reach, const Completion& decided,
                         const Completion& toward, std::span<const int> order) {
  std::optional<Completion>& witness = latest(team, goal, reach);
  // When at() answers from its cache, latest_ may still belong to another branch, whose witness
  // need not fit these decided games.
  if (!witness || latest_decided_ != decided) return;
  const Completion moved = aligned(team, goal, reach, decided, *witness, toward, order);
  if (moved != *witness) witnesses_.add(team, goal, reach, moved, decided.size());
  // Used up: a second call for the same side does nothing until at() computes again.
  witness.reset();
}

}  // namespace gridstat
