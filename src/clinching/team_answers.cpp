#include <algorithm>
#include <bit>

#include "clinching/team_status.h"
#include "clinching/tie_lean.h"
#include "clinching/wild_card_sets.h"
#include "season/engine_error.h"
#include "season/team_mask.h"

namespace gridstat {
namespace {

constexpr int kScenarioLimit = 64;
constexpr int kSelfCheckLimit = 4096;

}  // namespace

using clinching::Check;

// The sides on which the tie-breaking surely places the level rivals set the
// rivals that the goal's two flow tests hold strictly (see answer_step). They
// only matter when the test passes with every level rival allowed level but
// not with all of them held to the side that decides the goal without a tie;
// otherwise the answer step settles the answer whatever the sides, and the
// tie proofs that work them out need not be built.
Answer TeamStatus::fresh_answer(Goal g, bool reach) {
  const ScenarioTest test = reach ? reach_test(g) : miss_test(g);
  unsigned strict_first = ~0u;
  unsigned strict_second = 0;
  const unsigned level = check(reach).level_teams(rivals_.of_goal(g));
  if (level != 0 && !test(~0u, nullptr) && test(0, nullptr)) {
    const std::uint64_t sides = level_sides(g, reach, level);
    const auto behind_x = static_cast<unsigned>(sides);
    const auto ahead_of_x = static_cast<unsigned>(sides >> 32);
    strict_first = ~(reach ? behind_x : ahead_of_x);
    strict_second = reach ? ahead_of_x : behind_x;
  }
  return answer_step(g, reach, test, strict_first, strict_second,
                     reach ? reach_proof(g) : miss_proof(g));
}

// First with every level rival on the side that decides the goal without a
// tie (a witness if it fits), then with the rivals the tie-breaking surely
// places allowed level (if even that fails, the answer is impossible), and in
// between the witness searches and tie proofs of the goal's proof step.
Answer TeamStatus::answer_step(Goal g, bool reach, const ScenarioTest& test, unsigned strict_first,
                               unsigned strict_second, const ProofStep& proof) {
  Completion w;
  if (test(strict_first, &w)) return {Answer::kWitness, filled(w, 2), false};
  if (test(strict_second, nullptr)) {
    scenario_budget_ = budgets_.scenarios;
    // To reach the title or the first seed every rival ends below X or level
    // and ranked behind it, so a rival that ranks ahead of X in every tie
    // ends strictly below. The other tests ask this of some rivals only.
    held_strictly_ = reach && g != Goal::kPlayoffBerth ? strict_second : 0;
    return proof();
  }
  if (self_check_ && test(0, &w)) verify_no(g, reach, w);
  return {Answer::kImpossible, std::nullopt, false};
}

TeamStatus::ScenarioTest TeamStatus::reach_test(Goal g) {
  if (g == Goal::kPlayoffBerth) {
    return [this](unsigned s, Completion* out) {
      const Check& k = wins_out_check_;
      return k.cap(rivals_.division, rivals_.division & s, *flow_, out) ||
             clinching::wild_card_sets(
                 k, rivals_, s, [&](unsigned keep) { return k.cap(keep, keep & s, *flow_, out); });
    };
  }
  return [this, mates = rivals_.of_goal(g)](unsigned s, Completion* out) {
    return wins_out_check_.cap(mates, mates & s, *flow_, out);
  };
}

TeamStatus::ScenarioTest TeamStatus::miss_test(Goal g) {
  if (g == Goal::kPlayoffBerth) {
    return [this](unsigned s, Completion* out) {
      const Check& k = loses_out_check_;
      return clinching::forced_sets(
          k, rivals_, s, [&](unsigned keep) { return k.push(keep, keep & s, *flow_, out); });
    };
  }
  return [this, mates = rivals_.of_goal(g)](unsigned s, Completion* out) {
    bool found = false;
    for_each_team(mates, [&](int t) {
      found = found || loses_out_check_.push(team_bit(t), team_bit(t) & s, *flow_, out);
    });
    return found;
  };
}

TeamStatus::ProofStep TeamStatus::reach_proof(Goal g) {
  return [this, g] {
    const Check& k = wins_out_check_;
    const unsigned mates = g == Goal::kPlayoffBerth ? rivals_.division : rivals_.of_goal(g);
    if (k.cap(mates, 0, *flow_, nullptr)) {
      Answer a = gray_scenario(g, mates, true);
      if (a.kind == Answer::kWitness) return a;
    }
    if (g == Goal::kPlayoffBerth) {
      Answer holder;
      clinching::wild_card_sets(k, rivals_, 0, [&](unsigned keep) {
        holder = k.cap(keep, 0, *flow_, nullptr) ? gray_scenario(g, keep, true) : Answer{};
        return holder.kind == Answer::kWitness || scenario_budget_ <= 0;
      });
      if (holder.kind == Answer::kWitness) return holder;
    }
    return prove_ties(g, true);
  };
}

TeamStatus::ProofStep TeamStatus::miss_proof(Goal g) {
  return [this, g] {
    const Check& k = loses_out_check_;
    Answer holder;
    auto try_pushed = [&](unsigned pushed) {
      holder = k.push(pushed, 0, *flow_, nullptr) ? gray_scenario(g, pushed, false) : Answer{};
      return holder.kind == Answer::kWitness || scenario_budget_ <= 0;
    };
    if (g == Goal::kPlayoffBerth) {
      clinching::forced_sets(k, rivals_, 0, try_pushed);
    } else {
      for_each_team(rivals_.of_goal(g), [&](int t) {
        if (holder.kind != Answer::kWitness && scenario_budget_ > 0) try_pushed(team_bit(t));
      });
    }
    if (holder.kind == Answer::kWitness) return holder;
    return prove_ties(g, false);
  };
}

// With the rivals of mask held at or below X (reach) or at or above it
// (miss), greedily puts as many level rivals as the flow allows on the side
// that decides the goal for X, starting at a rotating rival, and plays the
// rest of the ties out on concrete completions.
Answer TeamStatus::gray_scenario(Goal g, unsigned mask, bool reach) {
  const Check& check = this->check(reach);
  const auto test = [&](unsigned strict, Completion* out) {
    return reach ? check.cap(mask, strict, *flow_, out) : check.push(mask, strict, *flow_, out);
  };
  const unsigned level = check.level_teams(mask);
  const int n = std::popcount(level);
  const int passes = std::min(std::max(n, 1), 4);
  for (int r = 0; r < passes; ++r) {
    unsigned strict = 0;
    for (int j = 0; j < n; ++j) {
      const unsigned b = team_bit(nth_team(level, (r + j) % n));
      if (test(strict | b, nullptr)) strict |= b;
    }
    Completion w;
    if (!test(strict, &w)) throw EngineError("A feasible flow became infeasible");
    for (signed char value : {2, 0}) {
      if (scenario_budget_-- <= 0) return {};
      Answer a = try_scenario(g, filled(w, value), reach);
      if (a.kind == Answer::kWitness) return a;
    }
  }
  return {};
}

// The completion as given, then with the games that move no rival across X
// leaned to break X's ties the answer's way.
Answer TeamStatus::try_scenario(Goal g, const Completion& completion, bool reach) {
  Answer result;
  const auto play = [&](const Completion& c) {
    runner_->run(c, kScenarioLimit,
                 [&](const RankResult& division, const RankResult& conference, bool coin_toss) {
                   if (goal_reached(g, team_, division, conference, season_->seeds) != reach) {
                     return false;
                   }
                   result = {Answer::kWitness, c, coin_toss};
                   return true;
                 });
  };
  play(completion);
  if (result.kind == Answer::kWitness || !budgets_.lean_ties) return result;
  Completion leaned = completion;
  lean_ties(*season_, team_, reach, false, leaned);
  if (leaned != completion) play(leaned);
  return result;
}

void TeamStatus::verify_no(Goal g, bool reach, const Completion& completion) {
  for (signed char value : {2, 0}) {
    runner_->run(filled(completion, value), kSelfCheckLimit,
                 [&](const RankResult& division, const RankResult& conference, bool) {
                   if (goal_reached(g, team_, division, conference, season_->seeds) == reach) {
                     throw EngineError("A clinching proof failed its self-check");
                   }
                   return false;
                 });
  }
}

}  // namespace gridstat
