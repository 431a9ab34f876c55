#include "clinching/week_bounds.h"

#include "clinching/rivals.h"
#include "clinching/wild_card_sets.h"
#include "season/team_mask.h"

namespace gridstat::clinching {
namespace {

bool involves(const Game& game, int team) { return game.away == team || game.home == team; }

// Every rival of the goal's set strictly below the team (reach) or the
// rivals that decide the goal strictly above it (miss).
bool strictly_placed(const Check& k, const Rivals& rivals, Goal goal, bool reach, MaxFlow& flow) {
  const unsigned all = ~0u;
  if (reach) {
    const unsigned mates = goal == Goal::kPlayoffBerth ? rivals.division : rivals.of_goal(goal);
    if (k.cap(mates, mates, flow, nullptr)) return true;
    return goal == Goal::kPlayoffBerth && wild_card_sets(k, rivals, all, [&](unsigned keep) {
             return k.cap(keep, keep, flow, nullptr);
           });
  }
  if (goal == Goal::kPlayoffBerth) {
    return forced_sets(k, rivals, all,
                       [&](unsigned keep) { return k.push(keep, keep, flow, nullptr); });
  }
  bool found = false;
  for_each_team(rivals.of_goal(goal),
                [&](int t) { found = found || k.push(team_bit(t), team_bit(t), flow, nullptr); });
  return found;
}

}  // namespace

Check WeekBounds::relaxed(int team, bool reach, const Completion& decided) {
  games_.assign(played_.begin(), played_.end());
  for (std::size_t i = 0; i < decided.size(); ++i) {
    Game game = week_[i];
    if (decided[i] != kFree) {
      game.result = decided[i] - 1;
    } else if (involves(game, team)) {
      // The team loses its free games when it must still reach the goal,
      // and wins them when it must still miss it.
      game.result = (game.home == team) == reach ? -1 : 1;
    } else {
      continue;
    }
    games_.push_back(game);
  }
  season_.build(games_, later_, league_, seeds_);
  Check k = Check::assume(season_, team, reach);
  for (std::size_t i = 0; i < decided.size(); ++i) {
    const Game& game = week_[i];
    if (decided[i] != kFree || involves(game, team)) continue;
    for (int side : {game.away, game.home}) {
      ++k.total_games[side];
      if (reach) {
        k.low[side] += 2;
        k.high[side] += 2;
      }
    }
  }
  return k;
}

bool WeekBounds::holds(int team, Goal goal, bool reach, const Completion& decided) {
  const Check k = relaxed(team, reach, decided);
  return strictly_placed(k, Rivals::of(season_, team), goal, reach, flow_);
}

}  // namespace gridstat::clinching
