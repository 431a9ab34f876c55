#include "clinching/week_statuses.h"

#include <vector>

#include "clinching/clinching_status.h"
#include "season/engine_error.h"

namespace gridstat {
namespace {

// Columns of one season's games, as the status routine reads them.
struct Columns {
  std::vector<int> sim, type, away, home;
  std::vector<double> result, score;

  void add(const Game& game, double margin) {
    sim.push_back(1);
    type.push_back(game.type);
    away.push_back(game.away);
    home.push_back(game.home);
    result.push_back(margin);
    score.push_back(0.0);
  }
  GamesInput input() const { return {sim, type, away, home, result, score, score, false, 1}; }
};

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
      runner_(request.played, week_then_later(request), league, request.seeds) {}

const WeekStatus& WeekStatuses::at(const Completion& decided) {
  auto found = cache_.find(decided);
  if (found != cache_.end()) return found->second;
  return cache_.emplace(decided, computed(decided)).first->second;
}

StatusRows WeekStatuses::analysed(const Completion& decided, const Completion* later,
                                  const std::array<bool, kGoals>& goals, bool scenarios) const {
  Columns played;
  Columns open;
  // Half-wins of the home team to a margin: -1 away win, 0 tie, 1 home win.
  for (const Game& game : request_.played) played.add(game, game.result);
  for (std::size_t i = 0; i < decided.size(); ++i) {
    if (decided[i] == clinching::kFree) {
      open.add(request_.week[i], 0.0);
    } else {
      played.add(request_.week[i], static_cast<double>(decided[i] - 1));
    }
  }
  for (std::size_t i = 0; i < request_.later.size(); ++i) {
    const std::size_t at = decided.size() + i;
    if (later) {
      played.add(request_.later[i], static_cast<double>((*later)[at] - 1));
    } else {
      open.add(request_.later[i], 0.0);
    }
  }
  StatusOptions options;
  options.goals = goals;
  options.seeds = std::span<const int>(&request_.seeds, 1);
  options.scenarios = scenarios;
  return compute_clinching_status(played.input(), open.input(), league_, options, interrupt_);
}

bool WeekStatuses::settled_under(const Completion& decided, const Completion& later, int team,
                                 Goal goal, int status) {
  std::array<bool, kGoals> goals{};
  goals[static_cast<int>(goal)] = true;
  ++fixed_queries_;
  const StatusRows rows = analysed(decided, &later, goals, false);
  for (std::size_t r = 0; r < rows.team.size(); ++r) {
    if (rows.team[r] == team) return rows.status[static_cast<int>(goal)][r] == status;
  }
  return false;
}

WeekStatus WeekStatuses::computed(const Completion& decided) {
  std::vector<std::size_t> free;
  for (std::size_t i = 0; i < decided.size(); ++i) {
    if (decided[i] == clinching::kFree) free.push_back(i);
  }
  const StatusRows rows = analysed(decided, nullptr, request_.goals, true);
  WeekStatus statuses;
  for (auto& team : statuses) team.fill(kMissing);
  for (std::size_t r = 0; r < rows.team.size(); ++r) {
    for (int g = 0; g < kGoals; ++g) statuses[rows.team[r]][g] = rows.status[g][r];
  }
  // Each witness decides every open game: the week's free games, then the
  // later ones.
  latest_decided_ = decided;
  for (auto& witness : latest_) witness.reset();
  const std::size_t width = free.size() + request_.later.size();
  for (std::size_t k = 0; k < rows.scenario_team.size(); ++k) {
    Completion full = decided;
    full.insert(full.end(), request_.later.size(), clinching::kFree);
    for (std::size_t j = 0; j < width; ++j) {
      const signed char result = static_cast<signed char>(rows.scenario_result[k * width + j] + 1);
      full[j < free.size() ? free[j] : decided.size() + (j - free.size())] = result;
    }
    const int team = rows.scenario_team[k];
    const auto goal = static_cast<Goal>(rows.scenario_goal[k]);
    const bool reach = rows.scenario_proves[k] == 1;
    witnesses_.add(team, goal, reach, full, decided.size());
    latest(team, goal, reach) = std::move(full);
  }
  return statuses;
}

bool WeekStatuses::shows(int team, Goal goal, bool reach, const Completion& completion) {
  const int seeds = request_.seeds;
  return runner_.run(completion, 64,
                     [&](const RankResult& division, const RankResult& conference, bool) {
                       return goal_reached(goal, team, division, conference, seeds) == reach;
                     }) == ScenarioRunner::kStopped;
}

void WeekStatuses::align(int team, Goal goal, bool reach, const Completion& decided,
                         const Completion& toward, std::span<const int> order) {
  std::optional<Completion>& witness = latest(team, goal, reach);
  if (!witness || latest_decided_ != decided) return;
  Completion moved = *witness;
  bool changed = false;
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    const auto game = static_cast<std::size_t>(*it);
    if (decided[game] != clinching::kFree || moved[game] == toward[game]) continue;
    const signed char before = moved[game];
    moved[game] = toward[game];
    if (shows(team, goal, reach, moved)) {
      changed = true;
    } else {
      moved[game] = before;
    }
  }
  if (changed) witnesses_.add(team, goal, reach, moved, decided.size());
  witness.reset();
}

}  // namespace gridstat
