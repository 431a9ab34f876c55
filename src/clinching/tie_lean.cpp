#include "clinching/tie_lean.h"

#include <cstdint>
#include <limits>

#include "season/team_mask.h"

namespace gridstat {
namespace {

// The final half-wins each team may end with while it stays on its side of
// X: exactly its own for X and the mates level with it, at least the fewest
// above X for a mate above, at most the most below X for a mate below, any
// for a team of the other conference.
struct SideRanges {
  TeamArray<int> low{};
  TeamArray<int> high{};
  unsigned level = 0;  // the mates level with X
};

SideRanges side_ranges(const clinching::Season& season, int x, const TeamArray<int>& half_wins) {
  const League& league = *season.league;
  SideRanges r;
  r.low.fill(std::numeric_limits<int>::min());
  r.high.fill(std::numeric_limits<int>::max());
  r.low[x] = r.high[x] = half_wins[x];
  for (int t = 0; t < kTeams; ++t) {
    if (t == x || league.team_conference[t] != league.team_conference[x]) continue;
    if (season.total_games[t] < 1) continue;
    // t's percentage is above X's exactly when h * total[x] exceeds `line`.
    const std::int64_t line = std::int64_t{half_wins[x]} * season.total_games[t];
    const std::int64_t mate = std::int64_t{half_wins[t]} * season.total_games[x];
    const auto floor_div = static_cast<int>(line / season.total_games[x]);
    const bool exact = line % season.total_games[x] == 0;
    if (mate == line) {
      r.level |= team_bit(t);
      r.low[t] = r.high[t] = half_wins[t];
    } else if (mate > line) {
      r.low[t] = floor_div + 1;
    } else {
      r.high[t] = exact ? floor_div - 1 : floor_div;
    }
  }
  return r;
}

}  // namespace

void lean_ties(const clinching::Season& season, int team, bool for_x, bool outside_only,
               Completion& completion) {
  const League& league = *season.league;
  clinching::CompletedHalfWins completed = clinching::completed_half_wins(season, completion);
  TeamArray<int>& half_wins = completed.total;
  const TeamTable<int>& taken = completed.vs;
  const SideRanges ranges = side_ranges(season, team, half_wins);
  if (ranges.level == 0) return;
  TeamArray<int> weight{};
  for (int j = 0; j < kTeams; ++j) {
    for_each_team(ranges.level, [&](int r) { weight[j] += taken[team][j] - taken[r][j]; });
    if (!for_x) weight[j] = -weight[j];
  }
  const int conference = league.team_conference[team];
  const unsigned fixed = ranges.level | team_bit(team);
  for (std::size_t i = 0; i < completion.size(); ++i) {
    const Game& g = season.remaining[i];
    if (has_team(fixed, g.home) || has_team(fixed, g.away)) continue;
    if (outside_only && (league.team_conference[g.home] == conference ||
                         league.team_conference[g.away] == conference)) {
      continue;
    }
    if (weight[g.home] == weight[g.away]) continue;
    const signed char value = weight[g.home] > weight[g.away] ? 2 : 0;
    const int home = half_wins[g.home] + value - completion[i];
    const int away = half_wins[g.away] + completion[i] - value;
    if (home < ranges.low[g.home] || home > ranges.high[g.home]) continue;
    if (away < ranges.low[g.away] || away > ranges.high[g.away]) continue;
    half_wins[g.home] = home;
    half_wins[g.away] = away;
    completion[i] = value;
  }
}

}  // namespace gridstat
