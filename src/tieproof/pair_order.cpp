/*
 * Compares two tied teams at one tiebreak step and tells whether either is never behind, or always
 * ahead, whatever the open games bring. The value ranges are tried first; if they do not settle
 * it, the lowest possible difference in each direction is sought. That comes from trying all
 * results of the pair's own open games when they are few, or from a linear bound over the open
 * games for strength of schedule. The enumeration changes one shared OwnResults and undoes each
 * change, and only results that fit the tie levels, earlier steps and pair bounds are scored. A
 * separate counting argument shows when a team must be beaten head to head.
 */
#include <algorithm>
#include <limits>
#include <tuple>
#include <utility>

#include "season/team_mask.h"
#include "tieproof/proof_steps.h"

namespace gridstat {
namespace {

// One byte of a pair relation.
constexpr std::uint16_t kNeverBehind = 1;
// A byte holds 1 or 2, not both bits, so a test for never behind has to accept either value.
constexpr std::uint16_t kAlwaysAhead = 2;

// This stays in place when no result is accepted. Being positive, it then reads as always ahead in
// both directions, which marks the case as impossible.
constexpr std::int64_t kContradiction = std::numeric_limits<std::int64_t>::max();

std::uint16_t relation_byte(bool found, std::int64_t lowest, bool touching) {
  if (found && lowest > 0) return kAlwaysAhead;
  if (found && lowest == 0) return kNeverBehind;
  return touching ? kNeverBehind : 0;
}

bool is_strength_step(Step step) {
  return step == Step::kStrengthOfVictory || step == Step::kStrengthOfSchedule;
}

}  // namespace

std::uint16_t ProofSteps::leads(const StepRanges& r, int i, int j) const {
  const ValueRange& a = r.ranges[i];
  const ValueRange& b = r.ranges[j];
  const bool i_above = compare_fractions(a.low_num, a.low_den, b.high_num, b.high_den) > 0;
  const bool j_above = compare_fractions(a.high_num, a.high_den, b.low_num, b.low_den) < 0;
  // Both can hold only if a range is empty, with its low above its high. The low byte tells of i
  // over j and the high byte of j over i.
  if (i_above) return j_above ? kAlwaysAhead | (kAlwaysAhead << 8) : kAlwaysAhead;
  if (j_above) return kAlwaysAhead << 8;
  const LowestDifferences d = lowest_differences(r, i, j);
  const bool i_touches = compare_fractions(a.low_num, a.low_den, b.high_num, b.high_den) == 0;
  const bool j_touches = compare_fractions(b.low_num, b.low_den, a.high_num, a.high_den) == 0;
  const std::uint16_t low = relation_byte(d.first_found, d.first_ahead, i_touches);
  const std::uint16_t high = relation_byte(d.second_found, d.second_ahead, j_touches);
  return static_cast<std::uint16_t>(low | (high << 8));
}

LowestDifferences ProofSteps::lowest_differences(const StepRanges& r, int i, int j) const {
  LowestDifferences d;
  const PairBounds* b = r.has_bounds ? r.bounds : nullptr;
  // Each game has three results, so four games give at most 81 assignments. A game between i and j
  // counts for both and uses up two of the four.
  if (open_count_[i] + open_count_[j] > 4) {
    // Schedule weights are the meetings, which open games do not change, so the linear bound works
    // without enumeration. Victory weights depend on wins still to come.
    if (r.step == Step::kStrengthOfSchedule) {
      std::tie(d.first_ahead, d.second_ahead) = linear_strength_differences(
          meetings_[i], meetings_[j], decided_half_wins_, r.group, 0, b);
      d.first_found = d.second_found = true;
    }
    return d;
  }
  if (!is_strength_step(r.step) && r.earlier.count == 0) return d;
  // Few enough games to try every result of the two members' open games.
  std::vector<OpenPair> games;
  for (const OpenPair& p : open_pairs_) {
    if (p.first != i && p.first != j && p.second != i && p.second != j) continue;
    // Pairs with several open games are split into single games, so that each can end differently.
    for (int k = 0; k < p.games; ++k) games.push_back({p.first, p.second, 1});
  }
  OwnResults own;
  own.half_wins = decided_half_wins_;
  own.first_half_wins_vs = half_wins_vs_[i];
  own.second_half_wins_vs = half_wins_vs_[j];
  own.first_wins_vs = wins_vs_[i];
  own.second_wins_vs = wins_vs_[j];
  own.unassigned = open_count_;
  d = {kContradiction, true, kContradiction, true};
  bool accepted = false;
  enumerate_own_games(r, i, j, games, 0, own, d, accepted);
  return d;
}

namespace {

// Gives `half_wins` of one open game to the pair's first team (sign +1) or
// takes them back (sign -1).
void apply_result(OwnResults& own, int i, int j, const OpenPair& game, int half_wins, int sign) {
  const int p = game.first;
  const int q = game.second;
  own.half_wins[p] += sign * half_wins;
  // A game shares out two half-wins: 2 and 0 for a win, 1 and 1 for a draw, which adds no win to
  // either side.
  own.half_wins[q] += sign * (2 - half_wins);
  own.unassigned[p] -= sign;
  own.unassigned[q] -= sign;
  const auto record = [&](int member, TeamArray<int>& half_wins_vs, TeamArray<int>& wins_vs) {
    if (p == member) {
      half_wins_vs[q] += sign * half_wins;
      if (half_wins == 2) wins_vs[q] += sign;
    }
    if (q == member) {
      half_wins_vs[p] += sign * (2 - half_wins);
      if (half_wins == 0) wins_vs[p] += sign;
    }
  };
  // Both calls are needed, since a game between i and j changes the records of both.
  record(i, own.first_half_wins_vs, own.first_wins_vs);
  record(j, own.second_half_wins_vs, own.second_wins_vs);
}

}  // namespace

void ProofSteps::enumerate_own_games(const StepRanges& r, int i, int j,
                                     std::span<const OpenPair> games, std::size_t next,
                                     OwnResults& own, LowestDifferences& d, bool& accepted) const {
  if (next == games.size()) {
    score_own_results(r, i, j, own, d, accepted);
    return;
  }
  const OpenPair& game = games[next];
  const unsigned members = r.group | team_bit(i) | team_bit(j);
  // Members end exactly at their tie level.
  const auto off_level = [&](int t) {
    if (!has_team(members, t)) return false;
    // At a tie level of 20, a member on 17 with one game left can reach only 19, so the branch is
    // cut. With no games left, the two tests together demand the exact level.
    return own.half_wins[t] > tie_level_[t] ||
           own.half_wins[t] + 2 * own.unassigned[t] < tie_level_[t];
  };
  for (int v = 0; v <= 2; ++v) {
    apply_result(own, i, j, game, v, 1);
    if (!off_level(game.first) && !off_level(game.second)) {
      enumerate_own_games(r, i, j, games, next + 1, own, d, accepted);
    }
    // The undo must mirror the change exactly, or the next result would start from wrong totals.
    apply_result(own, i, j, game, v, -1);
  }
}

void ProofSteps::score_own_results(const StepRanges& r, int i, int j, const OwnResults& own,
                                   LowestDifferences& d, bool& accepted) const {
  // Results that separate the two at an earlier step never bring them to this one, so they must
  // not lower the minimum.
  if (!equal_before(r.earlier, r.group, i, j, own)) return;
  if (r.has_bounds) {
    for (const auto& side :
         {std::pair{i, &own.first_half_wins_vs}, std::pair{j, &own.second_half_wins_vs}}) {
      // Named copies: clang 14 cannot capture structured bindings.
      const int t = side.first;
      const auto* vs = side.second;
      bool inside = true;
      for_each_team(open_opponents_[t], [&](int c) {
        // The bounds cover open games only, so half-wins from decided games are taken off first.
        const int taken = (*vs)[c] - half_wins_vs_[t][c];
        if (taken < r.bounds->low[t][c] || taken > r.bounds->high[t][c]) inside = false;
      });
      if (!inside) return;
    }
  }
  const PairBounds* b = r.has_bounds ? r.bounds : nullptr;
  const unsigned both = team_bit(i) | team_bit(j);
  std::int64_t first = 0;
  std::int64_t second = 0;
  if (r.step == Step::kStrengthOfVictory) {
    // The pair's own open games are already in own.half_wins; excluding them keeps them from being
    // counted twice.
    std::tie(first, second) = linear_strength_differences(own.first_wins_vs, own.second_wins_vs,
                                                          own.half_wins, r.group, both, b);
  } else if (r.step == Step::kStrengthOfSchedule) {
    std::tie(first, second) =
        linear_strength_differences(meetings_[i], meetings_[j], own.half_wins, r.group, both, b);
  } else {
    const Fraction vi = value(r.step, i, own.first_half_wins_vs, r.group, r.common);
    const Fraction vj = value(r.step, j, own.second_half_wins_vs, r.group, r.common);
    first = compare_fractions(vi, vj);
    second = -first;
  }
  if (!accepted) {
    d = {first, true, second, true};
    accepted = true;
    return;
  }
  // Strength differences are scaled by denominators that may vary between assignments, but these
  // are positive, so the sign of the minimum, which is all relation_byte uses, stays right.
  d.first_ahead = std::min(d.first_ahead, first);
  d.second_ahead = std::min(d.second_ahead, second);
}

Fraction ProofSteps::value(Step step, int team, const TeamArray<int>& half_wins_vs, unsigned group,
                           unsigned common) const {
  if (step == Step::kHeadToHeadSweep) {
    const unsigned others = group & ~team_bit(team);
    if (!plays_all(team, others)) return {1, 1};
    if (others == 0) return {2, 1};
    int h = 0;
    int g = 0;
    for_each_team(others, [&](int c) {
      h += half_wins_vs[c];
      g += meetings_[team][c];
    });
    // Against two opponents met once each, 4 half-wins score 2, anything from 1 to 3 scores 1, and
    // none scores 0. A team that has not met all the others also gets the neutral 1.
    if (h == 2 * g) return {2, 1};
    return {h > 0 ? 1 : 0, 1};
  }
  const unsigned set = step_opponents(step, team, group, common);
  int h = 0;
  int g = 0;
  for_each_team(set, [&](int c) {
    h += half_wins_vs[c];
    g += meetings_[team][c];
  });
  // Without games the value is zero over one, which keeps the denominator positive as
  // compare_fractions requires.
  if (g == 0) return {0, 1};
  return {h, 2 * g};
}

bool ProofSteps::equal_before(const EarlierSteps& e, unsigned group, int i, int j,
                              const OwnResults& own) const {
  for (std::size_t k = 0; k < e.count; ++k) {
    const EarlierStep& s = e.entries[k];
    const Fraction vj = value(s.step, j, own.second_half_wins_vs, group, s.common);
    const Fraction vi = value(s.step, i, own.first_half_wins_vs, group, s.common);
    if (compare_fractions(vi, vj) != 0) return false;
  }
  return true;
}

// A lower bound of (strength(a) - strength(b)) scaled by both denominators,
// where strength(x) weighs every team's final half-wins by x, and the same
// bound of (strength(b) - strength(a)). Pinned teams stand at their tie
// level; every other open game is split the way that makes each number
// smallest, within the pair bounds when given. Swapping a and b negates
// every coefficient, so one pass over the open games gives both.
std::pair<std::int64_t, std::int64_t> ProofSteps::linear_strength_differences(
    const TeamArray<int>& a, const TeamArray<int>& b, const TeamArray<int>& base, unsigned pinned,
    unsigned excluded, const PairBounds* bounds) const {
  std::int64_t sa = 0;
  std::int64_t sb = 0;
  for (int c = 0; c < kTeams; ++c) {
    sa += 2 * static_cast<std::int64_t>(a[c]) * total_games_[c];
    sb += 2 * static_cast<std::int64_t>(b[c]) * total_games_[c];
  }
  // If a weighs no team, a zero here would wipe out b's side of every coefficient and make the
  // strengths look equal.
  if (sa == 0) sa = 1;
  if (sb == 0) sb = 1;
  TeamArray<std::int64_t> coefficient{};
  std::int64_t fixed = 0;
  for (int c = 0; c < kTeams; ++c) {
    // Weights 2 and 1 with denominators 64 and 32 give 2 * 32 - 1 * 64 = 0: the team counts
    // equally for both and its games do not matter.
    const std::int64_t k = a[c] * sb - b[c] * sa;
    if (has_team(pinned, c)) {
      // A pinned team's open games are already part of its tie level, so its coefficient stays
      // zero and only the opponent's share counts below.
      fixed += k * tie_level_[c];
    } else {
      fixed += k * base[c];
      coefficient[c] = k;
    }
  }
  std::int64_t first = fixed;
  std::int64_t second = -fixed;
  for (const OpenPair& pair : open_pairs_) {
    const int p = pair.first;
    const int q = pair.second;
    if (has_team(excluded, p) || has_team(excluded, q)) continue;
    const int g2 = 2 * pair.games;
    const int lo = bounds != nullptr ? bounds->low[p][q] : 0;
    const int hi = bounds != nullptr ? bounds->high[p][q] : g2;
    const auto split = [&](int take) {
      return coefficient[p] * take + coefficient[q] * (g2 - take);
    };
    // The sum is linear in the split, so its extremes lie at the ends. Coefficients 5 and 2 over
    // one game give 4 or 10: first adds 4 and second subtracts 10.
    first += split(coefficient[p] > coefficient[q] ? lo : hi);
    second -= split(coefficient[p] < coefficient[q] ? lo : hi);
  }
  return {first, second};
}

// Over the group the half-wins of games among its members add up to their
// games; if every other member, capped at the team's best percentage, cannot
// make up that total, someone is strictly ahead of the team.
bool ProofSteps::beaten_head_to_head(int team, unsigned group, const PairBounds* bounds) const {
  const HalfWins h = half_wins_range(team, group & ~team_bit(team), group, bounds);
  // Nothing can be proved without games or with an empty range, and the division by games below
  // needs this exit.
  if (h.games == 0 || h.empty()) return false;
  const std::int64_t best = h.high;
  const std::int64_t games = h.games;
  std::int64_t total_games = games;
  std::int64_t total_high = best;
  bool known = true;
  for_each_team(group & ~team_bit(team), [&](int u) {
    const HalfWins r = half_wins_range(u, group & ~team_bit(u), group, bounds);
    if (r.empty()) known = false;
    // Each game is counted once for both members and yields two half-wins, so the sum of games
    // equals the half-wins to be shared out.
    total_games += r.games;
    total_high += std::min<std::int64_t>(r.high, best * r.games / games);
  });
  // Three teams with four games each and a best of 3 can reach 9 of 12 half-wins, so someone must
  // be ahead. Equal totals prove nothing, as all may finish level.
  return known && total_games > total_high;
}

}  // namespace gridstat
