#include "clinching/week_statuses.h"

#include <vector>

#include "clinching/clinching_status.h"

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

}  // namespace

const WeekStatus& WeekStatuses::at(const Completion& decided) {
  auto found = cache_.find(decided);
  if (found != cache_.end()) return found->second;
  return cache_.emplace(decided, computed(decided)).first->second;
}

WeekStatus WeekStatuses::computed(const Completion& decided) const {
  Columns played;
  Columns open;
  for (const Game& game : request_.played) played.add(game, game.result);
  for (std::size_t i = 0; i < decided.size(); ++i) {
    if (decided[i] == clinching::kFree) {
      open.add(request_.week[i], 0.0);
    } else {
      // Half-wins of the home team to a margin: -1 away win, 0 tie, 1 home win.
      played.add(request_.week[i], static_cast<double>(decided[i] - 1));
    }
  }
  for (const Game& game : request_.later) open.add(game, 0.0);
  StatusOptions options;
  options.goals = request_.goals;
  options.seeds = std::span<const int>(&request_.seeds, 1);
  const StatusRows rows =
      compute_clinching_status(played.input(), open.input(), league_, options, interrupt_);
  WeekStatus statuses;
  for (auto& team : statuses) team.fill(kMissing);
  for (std::size_t r = 0; r < rows.team.size(); ++r) {
    for (int g = 0; g < kGoals; ++g) statuses[rows.team[r]][g] = rows.status[g][r];
  }
  return statuses;
}

}  // namespace gridstat
