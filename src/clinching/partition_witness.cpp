#include "clinching/partition_witness.h"

#include <vector>

#include "season/team_mask.h"

namespace gridstat {
namespace {

using clinching::kFree;
using Strengths = TeamArray<int>;

// X's half-wins against j over the season under the check's assumption, and
// the games it plays against j; the same for a rival.
int half_wins_vs(const clinching::Check& check, int t, int j) {
  const clinching::Season& season = *check.season;
  const int own = t == check.team && check.wins_out ? 2 * season.remaining_vs[t][j] : 0;
  return season.data.half_wins_vs[t][j] + own;
}

int games_vs(const clinching::Season& season, int t, int j) {
  return season.data.games_vs[t][j] + season.remaining_vs[t][j];
}

// Strengths that favour X in its tie with the rivals of `rivals` when
// `for_x`: the opponents those rivals beat (or, by schedule, played more
// than X did) are made weak, those X beat strong; the other way round when
// not `for_x`.
Strengths lean(const clinching::Check& check, unsigned rivals, bool by_schedule, bool for_x) {
  const clinching::Season& season = *check.season;
  const int x = check.team;
  Strengths strength{};
  for_each_team(rivals, [&](int r) {
    for (int j = 0; j < kTeams; ++j) {
      const int d = by_schedule ? 2 * (games_vs(season, r, j) - games_vs(season, x, j))
                                : half_wins_vs(check, r, j) - half_wins_vs(check, x, j);
      strength[j] += for_x ? -d : d;
    }
  });
  return strength;
}

// The home entry for each open game: the stronger team wins.
Completion stronger_wins(const clinching::Season& season, const Strengths& strength) {
  Completion preferred(season.remaining.size(), 2);
  for (std::size_t i = 0; i < preferred.size(); ++i) {
    const Game& game = season.remaining[i];
    preferred[i] = strength[game.home] >= strength[game.away] ? 2 : 0;
  }
  return preferred;
}

}  // namespace

Completion tie_leaning(const clinching::Check& check, unsigned rivals, bool by_schedule,
                       bool for_x) {
  return stronger_wins(*check.season, lean(check, rivals, by_schedule, for_x));
}

bool leaning_completion(TeamStatus& status, const clinching::Check& check,
                        const Completion& preferred, unsigned above, unsigned level, unsigned below,
                        Completion& out) {
  const clinching::Season& season = *check.season;
  Completion fixed(season.remaining.size(), kFree);
  clinching::LevelWitness witness;
  for (std::size_t i = 0; i < fixed.size(); ++i) {
    const Game& game = season.remaining[i];
    if (game.away == check.team || game.home == check.team) continue;
    const signed char w = preferred[i];
    const signed char tries[] = {w, static_cast<signed char>(2 - w), 1};
    if (!check.decide_keeping(above, level, below, status.flow(), fixed, i, tries, &witness))
      return false;
  }
  return check.exact(above, level, below, status.flow(), &out, &fixed);
}

Answer partition_witness(TeamStatus& status, const clinching::Check& check, Goal goal, bool reach,
                         unsigned above, unsigned level, unsigned below, int& runs) {
  const unsigned rivals = level & ~team_bit(check.team);
  std::vector<unsigned> sets;
  if (rivals != 0) sets.push_back(rivals);
  if (team_count(rivals) > 1) {
    for_each_team(rivals, [&](int r) { sets.push_back(team_bit(r)); });
  }
  for (unsigned set : sets) {
    for (bool by_schedule : {false, true}) {
      if (runs-- <= 0) return {};
      Completion c;
      const Completion preferred = tie_leaning(check, set, by_schedule, reach);
      if (!leaning_completion(status, check, preferred, above, level, below, c)) {
        continue;
      }
      Answer a = status.try_scenario(goal, c, reach);
      if (a.kind == Answer::kWitness) return a;
    }
  }
  return {};
}

}  // namespace gridstat
