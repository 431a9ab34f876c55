/*
 * Computes the lowest and highest value that one tie-breaking step can give each member of a tie
 * group over the open games. ProofSteps::ranges is called step by step with one Passage, which
 * remembers the steps already passed level and the pair bounds they imply. Each call first folds
 * the previous step into those bounds through settle, which repeats record limits, equal-record
 * rules and team totals until nothing moves. Amounts are half-wins, two for each game. Groups that
 * cannot use pair bounds get an estimate from each rival's own needs instead.
 */
#include <algorithm>
#include <array>
#include <limits>
#include <ranges>

#include "season/engine_error.h"
#include "season/team_mask.h"
#include "standings/step_values.h"
#include "tieproof/proof_bounds.h"
#include "tieproof/proof_steps.h"

namespace gridstat {
namespace {

// The steps the proofs reason about: those a procedure applies at depth 2,
// its record and strength steps.
constexpr int kProofDepth = 2;

constexpr bool proved(ProcedureStep entry) { return entry.depth <= kProofDepth; }

// Evaluated at compile time: the entries are counted first because the array's size is part of its
// type, then copied in procedure order.
template <TieProcedure procedure>
constexpr auto proof_steps() {
  constexpr std::span<const ProcedureStep> all = procedure_steps(procedure);
  std::array<Step, std::ranges::count_if(all, proved)> steps{};
  auto next = steps.begin();
  for (const ProcedureStep& entry : all) {
    if (proved(entry)) *next++ = entry.step;
  }
  return steps;
}

constexpr auto kDivisionSteps = proof_steps<TieProcedure::kDivision>();
constexpr auto kWildCardSteps = proof_steps<TieProcedure::kWildCard>();

}  // namespace

std::span<const Step> ProofSteps::steps(Procedure procedure) {
  if (procedure == Procedure::kDivision) return kDivisionSteps;
  return kWildCardSteps;
}

// Imposes that team i takes lo to hi half-wins from its open games against `opponents`. Returns
// the teams whose pair bounds moved. Zero means either no change or a contradiction, so callers
// must check b.feasible to tell them apart.
unsigned ProofBounds::tighten(PairBounds& b, int i, unsigned opponents, int lo, int hi) const {
  if (!b.feasible) return 0;
  const unsigned set = opponents & open_opponents_[i];
  if (set == 0) {
    if (lo > 0 || hi < 0) b.feasible = false;
    return 0;
  }
  int sum_low = 0;
  int sum_high = 0;
  int widest = 0;
  for_each_team(set, [&](int j) {
    sum_low += b.low[i][j];
    sum_high += b.high[i][j];
    widest = std::max(widest, b.high[i][j] - b.low[i][j]);
  });
  if (lo > hi || lo > sum_high || hi < sum_low) {
    b.feasible = false;
    return 0;
  }
  // Exactly when no pair below can move: the loop would change nothing.
  if (lo <= sum_high - widest && hi >= sum_low + widest) return 0;
  // Each pair must supply what the others cannot, and may supply no more
  // than what the others leave; the sums stay those before the loop.
  unsigned changed = 0;
  for_each_team(set, [&](int j) {
    const int g2 = 2 * open_games_[i][j];
    const int old_low = b.low[i][j];
    // With two rivals at 0 to 2 each and lo = 3, the highs add up to 4, so each must give at least
    // 3 - (4 - 2) = 1. After the checks above, a raised low cannot pass the pair's high.
    const int new_low = lo - (sum_high - b.high[i][j]);
    if (new_low > old_low) {
      b.low[i][j] = static_cast<std::int8_t>(new_low);
      // The two sides of a pair share g2 half-wins, so both views must move together.
      b.high[j][i] = static_cast<std::int8_t>(g2 - new_low);
      changed |= team_bit(i) | team_bit(j);
    }
    // Needs old_low, because b.low may just have been raised while sum_low still holds the old
    // value.
    const int new_high = hi - (sum_low - old_low);
    if (new_high < b.high[i][j]) {
      b.high[i][j] = static_cast<std::int8_t>(new_high);
      b.low[j][i] = static_cast<std::int8_t>(g2 - new_high);
      changed |= team_bit(i) | team_bit(j);
    }
  });
  return changed;
}

// Treats `teams` as a work queue in a bit mask and applies each team's total. A moved pair puts
// both its teams back, as either total may bite again. The bounds are integers that only narrow,
// so the loop ends.
unsigned ProofBounds::propagate(PairBounds& b, unsigned teams) const {
  ++work_;
  unsigned result = 0;
  while (teams != 0 && b.feasible) {
    const int i = lowest_team(teams);
    teams &= teams - 1;
    if (open_opponents_[i] == 0) continue;
    const unsigned changed = tighten(b, i, open_opponents_[i], needed_low(i), needed_high(i));
    teams |= changed;
    result |= changed;
  }
  return result;
}

// The range includes decided games. If i's total still needs 5 and opponents outside the set can
// supply at most 3, at least 2 must come from inside. Contradictory bounds give an inverted range,
// which callers detect with empty().
HalfWins ProofBounds::bounded_half_wins(const PairBounds& b, int i, unsigned set) const {
  HalfWins h;
  for_each_team(set, [&](int j) {
    h.games += meetings_[i][j];
    h.decided += half_wins_vs_[i][j];
  });
  if (!b.feasible) {
    h.low = 1;
    h.high = 0;
    return h;
  }
  int in_low = 0;
  int in_high = 0;
  int out_low = 0;
  int out_high = 0;
  for_each_team(open_opponents_[i], [&](int j) {
    if (has_team(set, j)) {
      in_low += b.low[i][j];
      in_high += b.high[i][j];
    } else {
      out_low += b.low[i][j];
      out_high += b.high[i][j];
    }
  });
  h.low = h.decided + std::max(needed_low(i) - out_high, in_low);
  h.high = h.decided + std::min(needed_high(i) - out_low, in_high);
  return h;
}

HalfWins ProofBounds::half_wins_range(int team, unsigned set, unsigned pinned,
                                      const PairBounds* b) const {
  return b != nullptr ? bounded_half_wins(*b, team, set) : pinned_half_wins(team, set, pinned);
}

// Without pair bounds: the team is held at its tie level, the pinned teams
// at theirs, everybody else within its context bounds. What a rival c must
// or may take from its games against the team follows from c's own need.
HalfWins ProofBounds::pinned_half_wins(int i, unsigned set, unsigned pinned) const {
  HalfWins h;
  int open_in = 0;
  for_each_team(set, [&](int c) {
    h.games += meetings_[i][c];
    h.decided += half_wins_vs_[i][c];
    open_in += open_games_[i][c];
  });
  int least_in = 0;
  int most_in = 0;
  int least_out = 0;
  int most_out = 0;
  for_each_team(open_opponents_[i], [&](int c) {
    const int g = open_games_[i][c];
    const int need_low = low_in(c, pinned) - decided_half_wins_[c];
    const int need_high = high_in(c, pinned) - decided_half_wins_[c];
    // Rival c can take at most need_high, and the team gets the rest. With one game and need_high
    // 1, the team gets at least 1.
    const int least = 2 * g - std::clamp(need_high, 0, 2 * g);
    // What c cannot earn elsewhere it must take here. If c needs 5 from three open games, one of
    // them against the team, the other two give at most 4, so the team gets at most 1.
    const int most = 2 * g - std::clamp(need_low - 2 * (open_count_[c] - g), 0, 2 * g);
    if (has_team(set, c)) {
      least_in += least;
      most_in += most;
    } else {
      least_out += least;
      most_out += most;
    }
  });
  const int need = tie_level_[i] - decided_half_wins_[i];
  h.low = h.decided + std::max(need - most_out, least_in);
  h.high = h.decided + std::min({most_in, 2 * open_in, need - least_out});
  return h;
}

// Intersects the members' ranges as fractions of their games, then rounds the common range back to
// whole half-wins for each member. On false, r may be left partly narrowed.
bool equal_records(unsigned group, TeamArray<HalfWins>& r) {
  bool ok = true;
  bool first = true;
  Fraction lowest{0, 1};
  Fraction highest{0, 1};
  for_each_team(group, [&](int t) {
    HalfWins& h = r[t];
    h.low = std::max(h.low, 0);
    h.high = std::min(h.high, 2 * h.games);
    if (h.empty()) ok = false;
    // A member without games stands at 0, so its group can be level only at 0.
    const Fraction lo = h.games > 0 ? Fraction{h.low, h.games} : Fraction{0, 1};
    const Fraction hi = h.games > 0 ? Fraction{h.high, h.games} : Fraction{0, 1};
    if (first || compare_fractions(lo, lowest) > 0) lowest = lo;
    if (first || compare_fractions(hi, highest) < 0) highest = hi;
    first = false;
  });
  if (!ok || compare_fractions(lowest, highest) > 0) return false;
  for_each_team(group, [&](int t) {
    HalfWins& h = r[t];
    if (h.games == 0) {
      if (lowest.num != 0) ok = false;
      return;
    }
    const std::int64_t g = h.games;
    // Rounds inward: for a common range of 3/4 to 5/4 and a member with 5 games, 3.75 becomes 4
    // and 6.25 becomes 6.
    const auto ceil_low = static_cast<int>((lowest.num * g + lowest.den - 1) / lowest.den);
    const auto floor_high = static_cast<int>(highest.num * g / highest.den);
    h.low = std::max(h.low, ceil_low);
    h.high = std::min(h.high, floor_high);
    if (h.empty()) ok = false;
  });
  return ok;
}

bool at_half(unsigned group, TeamArray<HalfWins>& r) {
  bool ok = true;
  for_each_team(group, [&](int t) {
    // Each game holds two half-wins, so half of 3 games is 3 half-wins.
    r[t].low = std::max(r[t].low, r[t].games);
    r[t].high = std::min(r[t].high, r[t].games);
    if (r[t].empty()) ok = false;
  });
  return ok;
}

bool ProofSteps::level_records(Step step, unsigned group, TeamArray<HalfWins>& r) const {
  if (step == Step::kHeadToHead) {
    // Half-wins of games among the group add up to its games, so members
    // level among themselves all stand at exactly one half.
    return equal_records(group, r) && at_half(group, r);
  }
  if (step != Step::kHeadToHeadSweep) return equal_records(group, r);
  bool ok = true;
  for_each_team(group, [&](int t) {
    // Level at the sweep: a member that met all others neither swept them
    // nor was swept.
    const int met_all = plays_all(t, group & ~team_bit(t)) ? 1 : 0;
    r[t].low = std::max(r[t].low, met_all);
    r[t].high = std::min(r[t].high, 2 * r[t].games - met_all);
    if (r[t].empty()) ok = false;
  });
  return ok;
}

// Brings pair bounds and stored ranges to a fixed point after the teams in `changed` moved. Each
// round revisits only what the last one touched, and the loop stops when nothing moves or the
// bounds contradict each other.
void ProofSteps::settle(Passage& p, unsigned group, std::span<const Fact> facts,
                        unsigned changed) const {
  if (changed == 0) return;
  while (p.bounds.feasible) {
    unsigned c = 0;
    for (const Fact& f : facts) {
      if (!has_team(changed, f.team)) continue;
      c |= tighten(p.bounds, f.team, f.opponents, f.low, f.high);
      // The remaining open games must make up the rest of the total: if a team needs exactly 6 and
      // the fact gives 2 to 3, the others give 3 to 4.
      c |= tighten(p.bounds, f.team, open_opponents_[f.team] & ~f.opponents,
                   needed_low(f.team) - f.high, needed_high(f.team) - f.low);
    }
    if (p.earlier.count > 0 && (changed & group) != 0) {
      for (std::size_t k = 0; k < p.earlier.count && p.bounds.feasible; ++k) {
        TeamArray<HalfWins>& r = p.ranges[k];
        for_each_team(group, [&](int t) {
          const HalfWins h = bounded_half_wins(p.bounds, t, p.sets[k][t]);
          // Intersecting with the stored range keeps what level_records found in earlier rounds,
          // which the pair bounds alone may not express.
          r[t] = {h.games, h.decided, std::max(r[t].low, h.low), std::min(r[t].high, h.high)};
        });
        if (!level_records(p.earlier.entries[k].step, group, r)) {
          p.bounds.feasible = false;
          break;
        }
        for_each_team(group, [&](int t) {
          // Stored ranges include decided half-wins and pair bounds do not.
          const int lo = r[t].low - r[t].decided;
          const int hi = r[t].high - r[t].decided;
          c |= tighten(p.bounds, t, p.sets[k][t], lo, hi);
          c |= tighten(p.bounds, t, open_opponents_[t] & ~p.sets[k][t], needed_low(t) - hi,
                       needed_high(t) - lo);
        });
      }
    }
    c |= propagate(p.bounds, c);
    changed = c;
    if (changed == 0) return;
  }
}

// Call this in procedure order with the same passage, group and facts. Calling it again states
// that the group stayed level at the previous step, so a passage cannot go on once a step has
// split the group.
StepRanges ProofSteps::ranges(Step step, unsigned group, Procedure procedure, Passage& p,
                              std::span<const Fact> facts) const {
  StepRanges result;
  result.step = step;
  result.group = group;
  result.procedure = procedure;
  for_each_team(group, [&](int t) {
    // The tie level is used as a half-win count below, where -1 would silently distort the ranges.
    if (tie_level_[t] == -1) throw EngineError("A team in a tie group can't reach the tie level");
  });
  const bool bounded = propagates(group);
  if (!p.initialized) {
    p.initialized = true;
    if (bounded) {
      p.bounds = bounds_;
      if (!facts.empty()) settle(p, group, facts, kAllTeams);
    }
  }
  // The step evaluated last was passed level: record it before this one.
  if (p.pending) {
    const std::size_t k = p.earlier.count;
    p.earlier.append({p.pending_step, p.pending_common});
    p.pending = false;
    if (bounded) {
      for_each_team(group, [&](int t) {
        p.sets[k][t] = step_opponents(p.pending_step, t, group, p.pending_common);
        p.ranges[k][t] = {0, 0, 0, std::numeric_limits<int>::max()};
      });
      // Marking the whole group as changed makes settle apply the new step even though no bound
      // has moved yet.
      settle(p, group, facts, group);
    }
  }
  result.earlier = p.earlier;
  unsigned common = 0;
  if (step == Step::kCommonGames) {
    common = common_opponents(group);
    result.common = common;
    // Returning before the step becomes pending keeps a step that does not apply from counting as
    // passed level.
    if (!compares_common_games(procedure, team_count(common))) {
      result.applies = false;
      return result;
    }
  }
  // The strength steps are not recorded, because step_opponents has no opponent set for them.
  if (step != Step::kStrengthOfVictory && step != Step::kStrengthOfSchedule) {
    p.pending_step = step;
    p.pending_common = common;
    p.pending = true;
  }
  if (bounded) {
    result.bounds = &p.bounds;
    result.has_bounds = true;
    if (!p.bounds.feasible) {
      for_each_team(group, [&](int t) { result.ranges[t] = kEmptyRange; });
      return result;
    }
    for (std::size_t k = 0; k < p.earlier.count; ++k) {
      for_each_team(group, [&](int t) {
        const HalfWins& h = p.ranges[k][t];
        // Facts cover open games only: 7 to 9 half-wins with 4 decided become 3 to 5.
        result.facts.push_back({t, p.sets[k][t], h.low - h.decided, h.high - h.decided});
      });
    }
  }
  const PairBounds* b = result.has_bounds ? result.bounds : nullptr;
  for_each_team(group, [&](int t) {
    switch (step) {
      case Step::kStrengthOfVictory:
        result.ranges[t] = sov_range(t, group);
        break;
      case Step::kStrengthOfSchedule:
        result.ranges[t] = sos_range(t, group);
        break;
      case Step::kHeadToHeadSweep:
        result.ranges[t] = sweep_range(t, group, b);
        break;
      default:
        result.ranges[t] = pct_range(t, step_opponents(step, t, group, common), group, b);
    }
  });
  return result;
}

ValueRange ProofSteps::pct_range(int team, unsigned set, unsigned pinned,
                                 const PairBounds* b) const {
  const HalfWins h = half_wins_range(team, set, pinned, b);
  if (h.empty()) return kEmptyRange;
  if (h.games == 0) return {};
  // For example, 3 to 5 half-wins in 4 games give 3/8 to 5/8.
  return {h.low, 2 * h.games, h.high, 2 * h.games};
}

// The value is 2 for sweeping all others, 0 for being swept and 1 otherwise, including for a team
// that has not met them all. It never falls as half-wins rise, so mapping both ends of the range
// is enough.
ValueRange ProofSteps::sweep_range(int team, unsigned group, const PairBounds* b) const {
  const unsigned others = group & ~team_bit(team);
  if (!plays_all(team, others)) return {1, 1, 1, 1};
  if (b != nullptr) {
    const HalfWins h = bounded_half_wins(*b, team, others);
    if (h.empty()) return kEmptyRange;
    const auto sweep = [&](int half_wins) {
      if (half_wins == 2 * h.games) return 2;
      return half_wins > 0 ? 1 : 0;
    };
    return {sweep(h.low), 1, sweep(h.high), 1};
  }
  int games = 0;
  int decided = 0;
  int open = 0;
  for_each_team(others, [&](int c) {
    games += decided_games_[team][c];
    decided += half_wins_vs_[team][c];
    open += open_games_[team][c];
  });
  // With games still open, a half-win in hand already rules out 0, and a half-win lost already
  // rules out 2.
  if (open > 0) return {decided > 0 ? 1 : 0, 1, decided == 2 * games ? 2 : 1, 1};
  const int v = decided == 0 ? 0 : (decided == 2 * games ? 2 : 1);
  return {v, 1, v, 1};
}

// Weights each opponent's record by the number of meetings. An opponent met twice, with 17 games
// and 16 to 20 half-wins, adds 34 games and 32 to 40 half-wins.
ValueRange ProofSteps::sos_range(int team, unsigned pinned) const {
  int games = 0;
  int low = 0;
  int high = 0;
  for (int c = 0; c < kTeams; ++c) {
    const int m = meetings_[team][c];
    if (m == 0) continue;
    games += m * total_games_[c];
    low += m * low_in(c, pinned);
    high += m * high_in(c, pinned);
  }
  if (games == 0) return {};
  return {low, 2 * games, high, 2 * games};
}

ValueRange ProofSteps::sov_range(int team, unsigned pinned) const {
  // Whom a team with open games beats is still open.
  if (open_count_[team] >= 1) return {0, 1, 1, 1};
  int games = 0;
  int low = 0;
  int high = 0;
  for (int c = 0; c < kTeams; ++c) {
    // Only wins carry weight here, so a drawn game adds nothing, and a team without a win gets the
    // value 0.
    const int w = wins_vs_[team][c];
    if (w == 0) continue;
    games += w * total_games_[c];
    low += w * low_in(c, pinned);
    high += w * high_in(c, pinned);
  }
  if (games == 0) return {};
  return {low, 2 * games, high, 2 * games};
}

}  // namespace gridstat
