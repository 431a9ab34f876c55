#include <algorithm>
#include <bit>

#include "clinching/team_status.h"
#include "season/engine_error.h"
#include "season/team_mask.h"

namespace gridstat {
namespace {

constexpr int kScenarioLimit = 64;
constexpr int kSelfCheckLimit = 4096;

}  // namespace

using clinching::Check;

Answer TeamStatus::reach_answer(Goal g) {
  unsigned strict_first = ~0u;
  unsigned strict_second = 0;
  const unsigned level = wins_out_check.level_teams(rivals(g));
  if (level != 0) {
    const std::uint64_t sides = level_sides(g, true, level);
    strict_first = ~static_cast<unsigned>(sides);
    strict_second = static_cast<unsigned>(sides >> 32);
  }
  return answer_step(g, true, reach_test(g), strict_first, strict_second, reach_proof(g));
}

Answer TeamStatus::miss_answer(Goal g) {
  unsigned strict_first = ~0u;
  unsigned strict_second = 0;
  const unsigned level = loses_out_check.level_teams(rivals(g));
  if (level != 0) {
    const std::uint64_t sides = level_sides(g, false, level);
    strict_first = ~static_cast<unsigned>(sides >> 32);
    strict_second = static_cast<unsigned>(sides);
  }
  return answer_step(g, false, miss_test(g), strict_first, strict_second, miss_proof(g));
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
    scenario_budget = scenario_budget_reset;
    return proof();
  }
  if (self_check && test(0, &w)) verify_no(g, reach, w);
  return {Answer::kImpossible, std::nullopt, false};
}

TeamStatus::ScenarioTest TeamStatus::reach_test(Goal g) {
  if (g == Goal::kPlayoffBerth) {
    return [this](unsigned s, Completion* out) {
      const Check& k = wins_out_check;
      return k.cap(division_mates, division_mates & s, *flow, out) ||
             wild_card_sets(s, [&](unsigned keep) { return k.cap(keep, keep & s, *flow, out); });
    };
  }
  return [this, mates = rivals(g)](unsigned s, Completion* out) {
    return wins_out_check.cap(mates, mates & s, *flow, out);
  };
}

TeamStatus::ScenarioTest TeamStatus::miss_test(Goal g) {
  if (g == Goal::kPlayoffBerth) {
    return [this](unsigned s, Completion* out) {
      const Check& k = loses_out_check;
      return forced_sets(s, [&](unsigned keep) { return k.push(keep, keep & s, *flow, out); });
    };
  }
  return [this, mates = rivals(g)](unsigned s, Completion* out) {
    bool found = false;
    for_each_team(mates, [&](int t) {
      found = found || loses_out_check.push(team_bit(t), team_bit(t) & s, *flow, out);
    });
    return found;
  };
}

TeamStatus::ProofStep TeamStatus::reach_proof(Goal g) {
  return [this, g] {
    const Check& k = wins_out_check;
    const unsigned mates = g == Goal::kPlayoffBerth ? division_mates : rivals(g);
    if (k.cap(mates, 0, *flow, nullptr)) {
      Answer a = gray_reach(g, mates);
      if (a.kind == Answer::kWitness) return a;
    }
    if (g == Goal::kPlayoffBerth) {
      Answer holder;
      wild_card_sets(0, [&](unsigned keep) {
        holder = k.cap(keep, 0, *flow, nullptr) ? gray_reach(g, keep) : Answer{};
        return holder.kind == Answer::kWitness || scenario_budget <= 0;
      });
      if (holder.kind == Answer::kWitness) return holder;
    }
    return prove_ties(g, true);
  };
}

TeamStatus::ProofStep TeamStatus::miss_proof(Goal g) {
  return [this, g] {
    const Check& k = loses_out_check;
    Answer holder;
    auto try_pushed = [&](unsigned pushed) {
      holder = k.push(pushed, 0, *flow, nullptr) ? gray_miss(g, pushed) : Answer{};
      return holder.kind == Answer::kWitness || scenario_budget <= 0;
    };
    if (g == Goal::kPlayoffBerth) {
      forced_sets(0, try_pushed);
    } else {
      for_each_team(rivals(g), [&](int t) {
        if (holder.kind != Answer::kWitness && scenario_budget > 0) try_pushed(team_bit(t));
      });
    }
    if (holder.kind == Answer::kWitness) return holder;
    return prove_ties(g, false);
  };
}

Answer TeamStatus::gray_reach(Goal g, unsigned mask) {
  return gray_scenario(
      g, mask, true,
      [this, mask](unsigned s, Completion* out) { return wins_out_check.cap(mask, s, *flow, out); },
      wins_out_check);
}

Answer TeamStatus::gray_miss(Goal g, unsigned mask) {
  return gray_scenario(
      g, mask, false,
      [this, mask](unsigned s, Completion* out) {
        return loses_out_check.push(mask, s, *flow, out);
      },
      loses_out_check);
}

// Greedily puts as many level rivals as the flow allows on the side that
// decides the goal for X, starting at a rotating rival, and plays the rest of
// the ties out on concrete completions.
Answer TeamStatus::gray_scenario(Goal g, unsigned mask, bool reach, const ScenarioTest& test,
                                 const Check& check) {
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
      if (scenario_budget-- <= 0) return {};
      Answer a = try_scenario(g, filled(w, value), reach);
      if (a.kind == Answer::kWitness) return a;
    }
  }
  return {};
}

Answer TeamStatus::try_scenario(Goal g, const Completion& completion, bool reach) {
  Answer result;
  runner->run(completion, kScenarioLimit,
              [&](const RankResult& division, const RankResult& conference, bool coin_toss) {
                if (goal_reached(g, team, division, conference, season->seeds) != reach) {
                  return false;
                }
                result = {Answer::kWitness, completion, coin_toss};
                return true;
              });
  return result;
}

void TeamStatus::verify_no(Goal g, bool reach, const Completion& completion) {
  for (signed char value : {2, 0}) {
    runner->run(filled(completion, value), kSelfCheckLimit,
                [&](const RankResult& division, const RankResult& conference, bool) {
                  if (goal_reached(g, team, division, conference, season->seeds) == reach) {
                    throw EngineError("A clinching proof failed its self-check");
                  }
                  return false;
                });
  }
}

}  // namespace gridstat
