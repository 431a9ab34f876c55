/*
 * Finds which members of a tie group could be placed first when records are known only as ranges.
 * possible_picks walks the procedure's steps, and for each sub-group a step could leave on top,
 * reduced_picks starts the procedure again on that sub-group. The conditions behind such a
 * reduction become facts that narrow later ranges, and a caller that passes paths gets those facts
 * with each pick. Answers reached without facts are cached by group and hold only for the current
 * context and switches, so a change to either clears them.
 */
#include <algorithm>

#include "season/team_mask.h"
#include "tieproof/tie_picks.h"

namespace gridstat {
namespace {

constexpr std::uint16_t kByte = 0xff;
constexpr std::uint16_t kAlwaysAhead = 2;

// The strength steps have no set of opponents, and step_opponents throws for them, so callers test
// this first.
bool is_record_step(Step step) {
  return step != Step::kStrengthOfVictory && step != Step::kStrengthOfSchedule;
}

// Members of a reduced group must include everyone never behind a member.
bool closed(unsigned kept, const TeamArray<unsigned>& ahead_of) {
  // If A is never behind B and B is on top, A is level with it: {B} alone is refused, {A, B} is
  // not.
  bool ok = true;
  for_each_team(kept, [&](int x) {
    if ((ahead_of[x] & ~kept) != 0) ok = false;
  });
  return ok;
}

}  // namespace

void TiePicks::set_context(unsigned above, unsigned tied, unsigned below, unsigned at_most) {
  if (ProofBounds::set_context(above, tied, below, at_most)) clear_caches();
}

void TiePicks::carry_facts(bool carry, bool joint) {
  if (set_switches(carry, joint)) clear_caches();
}

void TiePicks::clear_caches() {
  for (auto& cache : picks_cache_) cache.clear();
  for (auto& cache : side_cache_) cache.clear();
  wild_card_cache_.clear();
}

std::size_t TiePicks::cached_answers() const {
  return picks_cache_[0].size() + picks_cache_[1].size() + side_cache_[0].size() +
         side_cache_[1].size() + wild_card_cache_.size();
}

unsigned TiePicks::possible_picks(unsigned group, Procedure procedure) {
  if (team_count(group) <= 1) return group;
  auto& cache = picks_cache_[static_cast<int>(procedure)];
  if (const auto found = cache.find(group); found != cache.end()) return found->second;
  const unsigned picks = possible_picks(group, procedure, {}, nullptr);
  // Stored only now, by a fresh insertion, because the call above can add sub-groups to this same
  // cache.
  cache.emplace(group, picks);
  return picks;
}

// Mirrors the placement of one team from a tie group: at each step the
// members with the best value stay, and a strict sub-group restarts the
// procedure. With value ranges in place of values, every sub-group that can
// come out on top is followed.
unsigned TiePicks::possible_picks(unsigned group, Procedure procedure,
                                  const std::vector<Fact>& facts, std::vector<PickPath>* paths) {
  if (team_count(group) <= 1) return single_pick(group, facts, paths);
  unsigned picks = 0;
  // One passage serves all steps of this group; a sub-group gets a new one, since its procedure
  // restarts from the first step.
  Passage passage;
  std::vector<Fact> last_facts;
  for (const Step step : steps(procedure)) {
    const StepRanges r = ranges(step, group, procedure, passage, facts);
    if (!r.applies) continue;
    if (paths != nullptr || joint_checks_) last_facts = r.facts;
    TeamArray<unsigned> ahead_of{};  // members never behind the team
    unsigned beaten = 0;             // members always strictly behind someone
    for_each_team(group, [&](int u) {
      // Only members numbered above u, so each pair is compared once and both bytes of the answer
      // are used.
      for_each_team(group & ~((team_bit(u) << 1) - 1), [&](int v) {
        const std::uint16_t w = leads(r, u, v);
        if ((w & kByte) != 0) ahead_of[v] |= team_bit(u);
        if ((w & kByte) == kAlwaysAhead) beaten |= team_bit(v);
        if ((w >> 8) != 0) ahead_of[u] |= team_bit(v);
        if ((w >> 8) == kAlwaysAhead) beaten |= team_bit(u);
      });
    });
    unsigned candidates = group & ~beaten;
    if (step == Step::kHeadToHead) {
      // A member dropped here makes candidates differ from group, which also ends the walk after
      // this step.
      const PairBounds* b = r.has_bounds ? r.bounds : nullptr;
      for_each_team(candidates, [&](int t) {
        if (beaten_head_to_head(t, group, b)) candidates &= ~team_bit(t);
      });
    }
    unsigned leaders = 0;
    // A leader is never behind any other member, so it belongs to every sub-group that can be on
    // top.
    for_each_team(group, [&](int v) {
      bool never_behind = true;
      for_each_team(group & ~team_bit(v), [&](int t) {
        if (!has_team(ahead_of[t], v)) never_behind = false;
      });
      if (never_behind) leaders |= team_bit(v);
    });
    if (candidates == 0 && leaders == 0) return picks;
    const unsigned undecided = candidates & ~leaders;
    // Visits every subset of undecided, the empty one last. With leader A and undecided B and C
    // the kept sets are ABC, AC, AB and A. The test for zero must come before the next decrement,
    // which would wrap round to the full set.
    for (unsigned s = undecided;; s = (s - 1) & undecided) {
      const unsigned kept = leaders | s;
      if (kept == 0) break;
      // The whole group staying level is no reduction: the next step handles it, and recursing on
      // it would not end.
      if (kept != group && closed(kept, ahead_of)) {
        picks |= reduced_picks(r, kept, facts, paths);
      }
      if (s == 0) break;
    }
    // Someone is certainly behind: the group cannot stay level past here.
    if (candidates != group) return picks;
  }
  // Level through every listed step: the later steps and the coin toss can
  // give the place to any member.
  if (joint_checks_ && !facts.empty() && !jointly_feasible(bounds_, facts, last_facts)) {
    return picks;
  }
  if (paths != nullptr) {
    std::vector<Fact> all = facts;
    all.insert(all.end(), last_facts.begin(), last_facts.end());
    for_each_team(group, [&](int t) { paths->push_back({t, all}); });
  }
  return picks | group;
}

unsigned TiePicks::single_pick(unsigned group, const std::vector<Fact>& facts,
                               std::vector<PickPath>* paths) const {
  if (!facts.empty()) {
    // Even a lone member counts only if the facts that led to it can hold together, so they are
    // settled on a fresh copy of the context's bounds.
    Passage passage;
    passage.bounds = bounds_;
    settle(passage, group, facts, kAllTeams);
    if (!passage.bounds.feasible) return 0;
    if (joint_checks_ && !jointly_feasible(passage.bounds, facts, {})) return 0;
  }
  // An empty group is recorded with kTeams, which is no team's index.
  if (paths != nullptr) paths->push_back({group == 0 ? kTeams : lowest_team(group), facts});
  return group;
}

unsigned TiePicks::reduced_picks(const StepRanges& r, unsigned kept, const std::vector<Fact>& facts,
                                 std::vector<PickPath>* paths) {
  unsigned picks = 0;
  // With bounds, each case carries its own facts into the sub-group. The last branch passes no
  // facts, so its answer depends on the group alone and may come from the cache.
  if (r.has_bounds && (carry_ || paths != nullptr)) {
    for (const std::vector<Fact>& c : reduction_cases(r, kept, facts)) {
      picks |= possible_picks(kept, r.procedure, c, paths);
    }
  } else if (paths != nullptr) {
    picks = possible_picks(kept, r.procedure, facts, paths);
  } else {
    picks = possible_picks(kept, r.procedure);
  }
  return picks;
}

namespace {

// A record step left `kept` on top: every kept member ends strictly above
// every eliminated one, and the kept members level with each other.
bool narrow_to_winners(unsigned kept, unsigned out_of, TeamArray<HalfWins>& h) {
  if (!equal_records(kept, h)) return false;
  // The highest value all kept members can share is the smallest of their upper ends.
  Fraction top{0, 1};
  bool first = true;
  for_each_team(kept, [&](int t) {
    const Fraction f = h[t].games > 0 ? Fraction{h[t].high, h[t].games} : Fraction{0, 1};
    if (first || compare_fractions(f, top) < 0) top = f;
    first = false;
  });
  // The kept members must beat at least the largest lower end among the eliminated ones.
  Fraction floor_out{0, 1};
  for_each_team(out_of, [&](int t) {
    if (h[t].games == 0) return;
    const Fraction f{h[t].low, h[t].games};
    if (compare_fractions(f, floor_out) > 0) floor_out = f;
  });
  bool ok = true;
  for_each_team(out_of, [&](int t) {
    const std::int64_t g = h[t].games;
    if (g == 0) {
      if (top.num <= 0) ok = false;
      return;
    }
    // Largest count strictly below top: for 7/4 and 6 games, 42/4 rounds up to 11, so high is at
    // most 10.
    const auto ceil_top = static_cast<int>((top.num * g + top.den - 1) / top.den);
    h[t].low = std::max(h[t].low, 0);
    h[t].high = std::min(h[t].high, ceil_top - 1);
    if (h[t].empty()) ok = false;
  });
  for_each_team(kept, [&](int t) {
    const std::int64_t g = h[t].games;
    if (g == 0) {
      ok = false;  // a member without games stands at zero, below nobody
      return;
    }
    // Smallest count strictly above floor_out: for 5/4 and 6 games, 30/4 rounds down to 7, so low
    // is at least 8.
    const auto above_out = static_cast<int>(floor_out.num * g / floor_out.den) + 1;
    h[t].low = std::max(h[t].low, above_out);
    h[t].high = std::min<int>(h[t].high, 2 * g);
    if (h[t].empty()) ok = false;
  });
  return ok;
}

}  // namespace

// The conditions under which the step left exactly `kept` on top.
bool ProofSteps::reduction_facts(const StepRanges& r, unsigned kept, std::vector<Fact>& out) const {
  // These are appended even if false is returned later, so the caller must then discard out.
  out.insert(out.end(), r.facts.begin(), r.facts.end());
  if (!is_record_step(r.step)) return true;
  TeamArray<unsigned> sets{};
  TeamArray<HalfWins> h{};
  for_each_team(r.group, [&](int t) {
    sets[t] = step_opponents(r.step, t, r.group, r.common);
    h[t] = bounded_half_wins(*r.bounds, t, sets[t]);
  });
  const unsigned out_of = r.group & ~kept;
  bool ok = true;
  if (r.step == Step::kHeadToHeadSweep) {
    // A single kept member adds no condition on its sweep results.
    if (team_count(kept) <= 1 || r.group == 0) return true;
    // Several members kept means the best value was 1: the others were swept.
    for_each_team(r.group, [&](int t) {
      // Only a member that meets all the others can sweep or be swept. A kept one with 3 such
      // games is held to 1 to 5 half-wins.
      const bool met_all = plays_all(t, r.group & ~team_bit(t));
      if (has_team(out_of, t)) {
        if (!met_all) ok = false;
        h[t].low = std::max(h[t].low, 0);
        h[t].high = std::min(h[t].high, 0);
      } else if (met_all) {
        h[t].low = std::max(h[t].low, 1);
        h[t].high = std::min(h[t].high, 2 * h[t].games - 1);
      }
      if (h[t].empty()) ok = false;
    });
  } else {
    ok = narrow_to_winners(kept, out_of, h);
  }
  if (!ok) return false;
  for_each_team(r.group, [&](int t) {
    // Facts count open games only: a range of 5 to 8 with 3 half-wins decided becomes 2 to 5.
    out.push_back({t, sets[t], h[t].low - h[t].decided, h[t].high - h[t].decided});
  });
  return true;
}

std::vector<std::vector<Fact>> ProofSteps::reduction_cases(const StepRanges& r, unsigned kept,
                                                           const std::vector<Fact>& facts) const {
  std::vector<std::vector<Fact>> cases;
  // Ranges alone cannot say that the kept members are exactly level, so joint checks get one case
  // per shared value.
  if (joint_checks_ && is_record_step(r.step) && r.step != Step::kHeadToHeadSweep) {
    TeamArray<unsigned> sets{};
    TeamArray<HalfWins> h{};
    int pivot = -1;
    for_each_team(r.group, [&](int t) {
      sets[t] = step_opponents(r.step, t, r.group, r.common);
      h[t] = bounded_half_wins(*r.bounds, t, sets[t]);
      h[t].low = std::max(h[t].low, 0);
      h[t].high = std::min(h[t].high, 2 * h[t].games);
      if (pivot == -1 && has_team(kept, t) && h[t].games > 0) pivot = t;
    });
    if (pivot != -1) {
      // One case per exact level of the kept members' common value v / g_p.
      const std::int64_t gp = h[pivot].games;
      for (int v = h[pivot].low; v <= h[pivot].high; ++v) {
        TeamArray<HalfWins> level = h;
        bool ok = true;
        for_each_team(r.group, [&](int t) {
          const std::int64_t gt = h[t].games;
          if (has_team(kept, t)) {
            const std::int64_t scaled = v * gt;
            const auto w = static_cast<int>(scaled / gp);
            // The shared value must be a whole number of half-wins for each: at 6 in 4 games, 6
            // games need 9, while 5 in 4 would need 7.5 and is skipped.
            if (scaled % gp != 0 || w < h[t].low || w > h[t].high) ok = false;
            level[t].low = level[t].high = w;
          } else {
            if (v <= 0) ok = false;
            if (gt > 0) {
              const std::int64_t scaled = v * gt;
              // Largest count strictly below v / gp: for 6/4 and 5 games, 29/4 gives 7. Zero is
              // handled apart because -1 / gp would round to 0, not below it.
              const int below = scaled == 0 ? -1 : static_cast<int>((scaled - 1) / gp);
              level[t].high = std::min(level[t].high, below);
            }
            if (level[t].empty()) ok = false;
          }
        });
        if (!ok) continue;
        std::vector<Fact> c = facts;
        c.insert(c.end(), r.facts.begin(), r.facts.end());
        for_each_team(r.group, [&](int t) {
          c.push_back(
              {t, sets[t], level[t].low - level[t].decided, level[t].high - level[t].decided});
        });
        cases.push_back(std::move(c));
      }
      return cases;
    }
  }
  // Otherwise one case covers the reduction, or none if its conditions contradict each other, and
  // the sub-group then adds no picks.
  std::vector<Fact> c = facts;
  if (reduction_facts(r, kept, c)) cases.push_back(std::move(c));
  return cases;
}

}  // namespace gridstat
