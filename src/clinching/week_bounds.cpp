#include "clinching/week_bounds.h"

#include "clinching/rivals.h"
#include "clinching/wild_card_sets.h"
#include "season/team_mask.h"
#include "tieproof/tie_proof.h"

namespace gridstat::clinching {
namespace {

bool involves(const Game& game, int team) { return game.away == team || game.home == team; }

// Every rival of the goal's set below the team (reach) or the rivals that
// decide the goal above it (miss), those of `strict` strictly, the others
// allowed level.
bool placed(const Check& k, const Rivals& rivals, Goal goal, bool reach, unsigned strict,
            MaxFlow& flow) {
  if (reach) {
    const unsigned mates = goal == Goal::kPlayoffBerth ? rivals.division : rivals.of_goal(goal);
    if (k.cap(mates, mates & strict, flow, nullptr)) return true;
    return goal == Goal::kPlayoffBerth && wild_card_sets(k, rivals, strict, [&](unsigned keep) {
             return k.cap(keep, keep & strict, flow, nullptr);
           });
  }
  if (goal == Goal::kPlayoffBerth) {
    return forced_sets(k, rivals, strict,
                       [&](unsigned keep) { return k.push(keep, keep & strict, flow, nullptr); });
  }
  bool found = false;
  for_each_team(rivals.of_goal(goal), [&](int t) {
    found = found || k.push(team_bit(t), team_bit(t) & strict, flow, nullptr);
  });
  return found;
}

}  // namespace

void WeekBounds::fix(int team, bool reach, const Completion& decided) {
  games_.assign(played_.begin(), played_.end());
  open_.assign(later_.begin(), later_.end());
  for (std::size_t i = 0; i < decided.size(); ++i) {
    Game game = week_[i];
    if (decided[i] != kFree) {
      game.result = decided[i] - 1;
    } else if (involves(game, team)) {
      // The team loses its free games when it must still reach the goal,
      // and wins them when it must still miss it.
      game.result = (game.home == team) == reach ? -1 : 1;
    } else {
      open_.push_back(game);
      continue;
    }
    games_.push_back(game);
  }
}

Check WeekBounds::relaxed(int team, bool reach, const Completion& decided) {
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

// The rivals that the tie-breaks place on the side the bound needs whenever
// they end level with the team, over every completion of the free games and
// the later ones: those need not be held strictly.
unsigned WeekBounds::strict_rivals(int team, Goal goal, bool reach, const Rivals& rivals) {
  open_season_.build(games_, open_, league_, seeds_);
  const Check k = Check::assume(open_season_, team, reach);
  const unsigned level = k.level_teams(rivals.of_goal(goal));
  if (level == 0) return ~0u;
  TieProof proof(open_season_.data, open_season_.played, open_season_.remaining, league_, k);
  const std::uint64_t sides = goal == Goal::kDivisionTitle
                                  ? proof.division_sides(level)
                                  : proof.conference_sides(level, goal == Goal::kPlayoffBerth);
  const auto behind = static_cast<unsigned>(sides);
  const auto ahead = static_cast<unsigned>(sides >> 32);
  return ~(reach ? behind : ahead);
}

bool WeekBounds::holds(int team, Goal goal, bool reach, const Completion& decided) {
  fix(team, reach, decided);
  const Check k = relaxed(team, reach, decided);
  const Rivals rivals = Rivals::of(season_, team);
  if (placed(k, rivals, goal, reach, ~0u, flow_)) return true;
  const unsigned strict = strict_rivals(team, goal, reach, rivals);
  return strict != ~0u && placed(k, rivals, goal, reach, strict, flow_);
}

}  // namespace gridstat::clinching
