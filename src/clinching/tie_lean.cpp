#include "clinching/tie_lean.h"

#include <cstdint>

#include "season/team_mask.h"

namespace gridstat {
namespace {

// The conference mates of X whose final percentage equals X's.
unsigned level_mates(const clinching::Season& season, int x, const TeamArray<int>& half_wins) {
  const League& league = *season.league;
  unsigned level = 0;
  for (int t = 0; t < kTeams; ++t) {
    if (t == x || league.team_conference[t] != league.team_conference[x]) continue;
    if (season.total_games[t] < 1) continue;
    const std::int64_t mate = std::int64_t{half_wins[t]} * season.total_games[x];
    if (mate == std::int64_t{half_wins[x]} * season.total_games[t]) level |= team_bit(t);
  }
  return level;
}

}  // namespace

void lean_other_conference(const clinching::Season& season, int team, bool for_x,
                           Completion& completion) {
  const League& league = *season.league;
  TeamArray<int> half_wins = season.data.half_wins;
  TeamTable<int> taken = season.data.half_wins_vs;
  for (std::size_t i = 0; i < completion.size(); ++i) {
    const Game& g = season.remaining[i];
    half_wins[g.home] += completion[i];
    half_wins[g.away] += 2 - completion[i];
    taken[g.home][g.away] += completion[i];
    taken[g.away][g.home] += 2 - completion[i];
  }
  const unsigned level = level_mates(season, team, half_wins);
  if (level == 0) return;
  TeamArray<int> weight{};
  for (int j = 0; j < kTeams; ++j) {
    for_each_team(level, [&](int r) { weight[j] += taken[team][j] - taken[r][j]; });
    if (!for_x) weight[j] = -weight[j];
  }
  const int conference = league.team_conference[team];
  for (std::size_t i = 0; i < completion.size(); ++i) {
    const Game& g = season.remaining[i];
    if (league.team_conference[g.home] == conference ||
        league.team_conference[g.away] == conference) {
      continue;
    }
    if (weight[g.home] != weight[g.away]) completion[i] = weight[g.home] > weight[g.away] ? 2 : 0;
  }
}

}  // namespace gridstat
