/*
 * Searches a decided completion for changed results that shift one tie-break step between X and a
 * level rival without moving any tied team's record. The half-wins are totalled once at
 * construction, and the step values, the sets of counted opponents and the side checks all read
 * those totals. The swap and meeting searches append alternative moves, each checked alone against
 * the starting completion, so two of them are not known to fit together. The leaning pass instead
 * edits the caller's completion game by game and keeps running totals.
 */
#include "clinching/tie_steer.h"

#include <cstdint>

#include "season/team_mask.h"

namespace gridstat {
namespace {

bool is_meeting(Step step) { return step == Step::kHeadToHead || step == Step::kHeadToHeadSweep; }

}  // namespace

// Season and completion are held by reference and must outlive this object. Changing the
// completion afterwards would leave done_ out of step with it.
TieSteer::TieSteer(const clinching::Season& season, int x, unsigned tied,
                   const Completion& completion)
    : season_(season),
      x_(x),
      fixed_(tied | team_bit(x)),
      completion_(completion),
      done_(clinching::completed_half_wins(season, completion)) {}

bool TieSteer::lean(int rival, bool schedule, Completion& completion) const {
  const TeamTable<int>& vs = done_.vs;
  TeamArray<int> weight{};
  for (int j = 0; j < kTeams; ++j) {
    // Both half-wins of a game between two teams sum to two: their sum
    // counts the games played, won or lost.
    weight[j] =
        schedule ? vs[x_][j] + vs[j][x_] - vs[rival][j] - vs[j][rival] : vs[x_][j] - vs[rival][j];
  }
  // The running totals start from the constructor's completion, so the one passed in must hold the
  // same results on entry. They are updated per game because several small changes could together
  // carry a mate across X.
  TeamArray<int> half_wins = done_.total;
  bool changed = false;
  for (std::size_t i = 0; i < completion.size(); ++i) {
    const Game& g = season_.remaining[i];
    if (has_team(fixed_, g.home) || has_team(fixed_, g.away)) continue;
    if (weight[g.home] == weight[g.away]) continue;
    // An entry is the home team's half-wins. With weights 3 at home and -1 away the home team
    // should win: an entry of 0 becomes 2, adding two half-wins at home and removing two away.
    const signed char value = weight[g.home] > weight[g.away] ? 2 : 0;
    const int home = half_wins[g.home] + value - completion[i];
    const int away = half_wins[g.away] + completion[i] - value;
    if (value == completion[i] || !keeps_side(g.home, home) || !keeps_side(g.away, away)) continue;
    half_wins[g.home] = home;
    half_wins[g.away] = away;
    completion[i] = value;
    changed = true;
  }
  return changed;
}

void TieSteer::swaps(Step step, int team, int rival, std::vector<Move>& out) const {
  const unsigned counts = counted(step, team, rival);
  // The strength steps count no opponents here, so they yield no swaps.
  if (counts == 0) return;
  const bool gain = team == x_;
  const auto opponent = [&](std::size_t i) {
    const Game& g = season_.remaining[i];
    return g.home == team ? g.away : g.home;
  };
  const auto plays = [&](std::size_t i) {
    const Game& g = season_.remaining[i];
    return (g.home == team || g.away == team) && !has_team(fixed_, opponent(i));
  };
  for (std::size_t i = 0; i < completion_.size(); ++i) {
    if (!plays(i) || !has_team(counts, opponent(i))) continue;
    for (std::size_t k = 0; k < completion_.size(); ++k) {
      if (!plays(k) || has_team(counts, opponent(k))) continue;
      const int ri = result_of(i, team);
      const int rk = result_of(k, team);
      // Game i counts for the step and k does not. X needs the better result moved into i, the
      // rival the worse. If X lost i (0) and won k (2), the swap costs i's opponent two half-wins
      // and gives k's opponent two, while X's total stays.
      if (gain ? ri >= rk : ri <= rk) continue;
      const int oi = opponent(i);
      const int ok = opponent(k);
      if (!keeps_side(oi, done_.total[oi] + ri - rk) ||
          !keeps_side(ok, done_.total[ok] + rk - ri)) {
        continue;
      }
      out.push_back({{i, k}, {entry_for(i, team, rk), entry_for(k, team, ri)}});
    }
  }
}

double TieSteer::gap(Step step, int rival) const {
  // Both calls name the same rival, so at the common games step X and the rival are measured over
  // the same opponents.
  return value(step, rival, rival) - value(step, x_, rival);
}

// The team's share of the half-wins in the games the step counts; for the
// strengths, its opponents' (beaten ones') half-wins as a share of their
// games, each weighed by the games against them (the half-wins taken).
double TieSteer::value(Step step, int team, int rival) const {
  const TeamTable<int>& vs = done_.vs;
  const bool victory = step == Step::kStrengthOfVictory;
  const bool strength = victory || step == Step::kStrengthOfSchedule;
  const unsigned counts = strength ? kAllTeams : counted(step, team, rival);
  double won = 0.0;
  double of = 0.0;
  for_each_team(counts & ~team_bit(team), [&](int j) {
    // Each game adds two to the weight, or the half-wins taken for strength of victory. One win
    // over a team with 20 half-wins in 17 games gives 40 of 68, about 0.59.
    const int weight = victory ? vs[team][j] : vs[team][j] + vs[j][team];
    won += strength ? static_cast<double>(weight) * done_.total[j] : vs[team][j];
    of += strength ? 2.0 * weight * season_.total_games[j] : weight;
  });
  return of > 0.0 ? won / of : 0.0;
}

void TieSteer::meetings(int rival, std::vector<Move>& out) const {
  const auto outside = [&](std::size_t i, int team, int& other) {
    const Game& g = season_.remaining[i];
    if (g.home != team && g.away != team) return false;
    other = g.home == team ? g.away : g.home;
    return !has_team(fixed_, other);
  };
  for (std::size_t m = 0; m < completion_.size(); ++m) {
    const Game& g = season_.remaining[m];
    if ((g.home != x_ || g.away != rival) && (g.home != rival || g.away != x_)) continue;
    // What X gains and the rival loses by turning the meeting: 2 if X lost it, 1 if it was tied. X
    // must therefore have at least that much to give back in game i, and the rival room to gain it
    // in game k.
    const int step = 2 - result_of(m, x_);
    if (step == 0) continue;
    for (std::size_t i = 0; i < completion_.size(); ++i) {
      int oi = 0;
      if (!outside(i, x_, oi) || result_of(i, x_) < step) continue;
      if (!keeps_side(oi, done_.total[oi] + step)) continue;
      for (std::size_t k = 0; k < completion_.size(); ++k) {
        int ok = 0;
        // The two opponents must differ, so each side check covers the whole change to its team.
        if (!outside(k, rival, ok) || result_of(k, rival) > 2 - step || ok == oi) continue;
        if (!keeps_side(ok, done_.total[ok] - step)) continue;
        out.push_back({{m, i, k},
                       {entry_for(m, x_, 2), entry_for(i, x_, result_of(i, x_) - step),
                        entry_for(k, rival, result_of(k, rival) + step)},
                       3});
      }
    }
  }
}

// Whether conference mate t with `half_wins` stays on the side of X it
// holds in the completion; a team of the other conference has no side.
bool TieSteer::keeps_side(int t, int half_wins) const {
  const League& league = *season_.league;
  if (league.team_conference[t] != league.team_conference[x_]) return true;
  // Percentages are compared by cross-multiplying, which avoids rounding. With X on 20 half-wins
  // in 17 games and t playing 16, the line is 320: 19 half-wins give 323, above X, and 18 give
  // 306, below.
  const std::int64_t line = std::int64_t{done_.total[x_]} * season_.total_games[t];
  const auto side = [&](int h) {
    const std::int64_t mate = std::int64_t{h} * season_.total_games[x_];
    return mate > line ? 1 : mate == line ? 0 : -1;
  };
  return side(half_wins) == side(done_.total[t]);
}

// The opponents whose games the step counts for the team.
unsigned TieSteer::counted(Step step, int team, int rival) const {
  const League& league = *season_.league;
  unsigned set = 0;
  for (int j = 0; j < kTeams; ++j) {
    // A game leaves two half-wins between its teams, so a positive sum means they met.
    const auto games = [&](int t) { return done_.vs[t][j] + done_.vs[j][t]; };
    const bool in =
        step == Step::kConferenceRecord ? league.team_conference[j] == league.team_conference[team]
        : step == Step::kDivisionRecord ? league.team_division[j] == league.team_division[team]
        : step == Step::kCommonGames    ? games(x_) > 0 && games(rival) > 0
                                        : is_meeting(step) && has_team(fixed_, j);
    if (in && j != team) set |= team_bit(j);
  }
  return set;
}

signed char TieSteer::result_of(std::size_t i, int t) const {
  return clinching::half_wins_in(season_.remaining[i], completion_[i], t);
}

signed char TieSteer::entry_for(std::size_t i, int t, int half_wins) const {
  return clinching::entry_giving(season_.remaining[i], t, half_wins);
}

}  // namespace gridstat
