#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "clinching/clinching_status.h"
#include "clinching/scenario_runner.h"
#include "clinching/week_scenarios.h"
#include "clinching/week_statuses.h"
#include "support/fixture_seasons.h"

namespace gridstat {
namespace {

using clinching::Cube;
using clinching::kAnyResult;

// A fixture season cut before its last week: `name` is season_a, season_b
// or one season of more_seasons.
struct FinalWeek {
  std::string name;
  int season = 0;
};

std::ostream& operator<<(std::ostream& os, const FinalWeek& w) {
  return os << w.name << " " << w.season;
}

struct WeekState {
  std::vector<Game> played;
  std::vector<Game> week;
  int seeds = 0;
};

WeekState final_week(const FinalWeek& which) {
  WeekState state;
  std::vector<testing::FixtureGame> games;
  if (which.season == 0) {
    games = testing::fixture_season(which.name);
    state.seeds = which.name == "season_a" ? 6 : 7;
  } else {
    testing::MoreSeason more = testing::more_season(which.season);
    games = std::move(more.games);
    state.seeds = more.seeds;
  }
  std::erase_if(games, [](const auto& g) { return g.game.type != kRegularSeason; });
  int last = 0;
  for (const auto& g : games) last = std::max(last, g.week);
  for (const auto& g : games) (g.week == last ? state.week : state.played).push_back(g.game);
  return state;
}

// Per outcome of the week, ranked in every coin-toss branch: per goal the
// teams that reach it in some ranking and those that miss it in some.
struct Ranked {
  std::array<unsigned, kGoals> reached{};
  std::array<unsigned, kGoals> missed{};

  int status(int team, Goal goal) const {
    const bool reach = (reached[static_cast<int>(goal)] >> team) & 1u;
    const bool miss = (missed[static_cast<int>(goal)] >> team) & 1u;
    return reach && miss ? kUndetermined : (reach ? kClinched : kEliminated);
  }
};

class Truth {
 public:
  Truth(const WeekState& state, const League& league)
      : runner_(state.played, state.week, league, state.seeds), seeds_(state.seeds) {}

  const Ranked& at(const Completion& outcome) {
    auto found = cache_.find(outcome);
    if (found != cache_.end()) return found->second;
    Ranked ranked;
    const int result = runner_.run(
        outcome, 4096, [&](const RankResult& division, const RankResult& conference, bool) {
          for (Goal g : kAllGoals) {
            for (int t = 0; t < kTeams; ++t) {
              const bool hit = goal_reached(g, t, division, conference, seeds_);
              (hit ? ranked.reached : ranked.missed)[static_cast<int>(g)] |= 1u << t;
            }
          }
          return false;
        });
    EXPECT_EQ(result, ScenarioRunner::kAllRanked);
    return cache_.emplace(outcome, ranked).first->second;
  }

 private:
  ScenarioRunner runner_;
  int seeds_;
  std::map<Completion, Ranked> cache_;
};

bool holds(const Cube& cube, const Completion& outcome) {
  for (std::size_t i = 0; i < cube.size(); ++i) {
    if (((cube[i] >> outcome[i]) & 1u) == 0) return false;
  }
  return true;
}

// Outcomes within the cube: all of them when few, else a seeded sample.
std::vector<Completion> outcomes_in(const Cube& cube, std::size_t sample, unsigned seed) {
  std::vector<std::vector<signed char>> choices;
  double count = 1;
  for (unsigned char set : cube) {
    choices.emplace_back();
    for (signed char r = 0; r <= 2; ++r) {
      if ((set >> r) & 1u) choices.back().push_back(r);
    }
    count *= static_cast<double>(choices.back().size());
  }
  std::vector<Completion> out;
  Completion outcome(cube.size(), 0);
  if (count <= static_cast<double>(sample)) {
    std::vector<std::size_t> digit(cube.size(), 0);
    for (;;) {
      for (std::size_t i = 0; i < cube.size(); ++i) outcome[i] = choices[i][digit[i]];
      out.push_back(outcome);
      std::size_t i = 0;
      while (i < digit.size() && ++digit[i] == choices[i].size()) digit[i++] = 0;
      if (i == digit.size()) return out;
    }
  }
  std::mt19937 engine(seed);
  for (std::size_t k = 0; k < sample; ++k) {
    for (std::size_t i = 0; i < cube.size(); ++i) {
      outcome[i] = choices[i][std::uniform_int_distribution<std::size_t>(
          0, choices[i].size() - 1)(engine)];
    }
    out.push_back(outcome);
  }
  return out;
}

class FinalWeekScenarios : public ::testing::TestWithParam<FinalWeek> {
 protected:
  const League league = testing::fixture_league();
  const WeekState state = final_week(GetParam());
  Truth truth{state, league};
  const WeekRequest request{state.played, state.week, {}, state.seeds, {true, true, true},
                            0xffffffffu};
  const std::function<void()> no_interrupt = [] {};
  WeekScenarios answer = week_scenarios(request, league, no_interrupt);

  std::vector<const ScenarioTerm*> terms_of(const ScenarioTree& tree) const {
    std::vector<const ScenarioTerm*> out;
    for (const ScenarioTerm& term : answer.terms) {
      if (term.team == tree.team && term.goal == tree.goal) out.push_back(&term);
    }
    return out;
  }
};

// Each outcome is clinched, eliminated or left to a coin toss, and exactly
// the terms of that kind hold it; a goal settled before the week has no
// terms and stays settled in every outcome.
TEST_P(FinalWeekScenarios, TermsAreExactOverTheWeeksOutcomes) {
  const Cube everything(state.week.size(), kAnyResult);
  for (const Completion& outcome : outcomes_in(everything, 400, 17)) {
    const Ranked& ranked = truth.at(outcome);
    for (const ScenarioTree& tree : answer.trees) {
      const int expected = ranked.status(tree.team, tree.goal);
      if (tree.status == kClinched || tree.status == kEliminated) {
        EXPECT_EQ(expected, tree.status) << "team " << tree.team;
        continue;
      }
      std::array<bool, 5> held{};
      for (const ScenarioTerm* term : terms_of(tree)) {
        if (holds(term->cube, outcome)) held[term->kind] = true;
      }
      for (int kind : {kClinched, kEliminated, kUndetermined}) {
        EXPECT_EQ(held[kind], kind == expected)
            << "team " << tree.team << " goal " << static_cast<int>(tree.goal) << " kind "
            << kind;
      }
    }
  }
}

// Whether the cube holds an outcome whose status differs from `kind`: the
// cube is split until the analysis settles a part or every game is
// decided, and decided outcomes are ranked directly.
bool holds_other(const Cube& cube, const ScenarioTerm& term, WeekStatuses& statuses,
                 Truth& truth) {
  Completion decided(cube.size(), clinching::kFree);
  for (std::size_t i = 0; i < cube.size(); ++i) {
    if (cube[i] == kAnyResult) continue;
    if (std::popcount(cube[i]) == 1) {
      decided[i] = static_cast<signed char>(std::countr_zero(cube[i]));
      continue;
    }
    Cube part = cube;
    for (unsigned char bit = 1; bit < kAnyResult; bit <<= 1) {
      part[i] = cube[i] & bit;
      if (part[i] != 0 && holds_other(part, term, statuses, truth)) return true;
    }
    return false;
  }
  const auto free = std::find(decided.begin(), decided.end(), clinching::kFree);
  if (free == decided.end()) return truth.at(decided).status(term.team, term.goal) != term.kind;
  const int status = statuses.at(decided)[term.team][static_cast<int>(term.goal)];
  if (status == kClinched || status == kEliminated) return status != term.kind;
  Cube part = cube;
  for (unsigned char bit = 1; bit < kAnyResult; bit <<= 1) {
    part[free - decided.begin()] = bit;
    if (holds_other(part, term, statuses, truth)) return true;
  }
  return false;
}

// Widening any condition of a term lets in an outcome of another kind, and
// no term is covered by the others of its kind.
TEST_P(FinalWeekScenarios, TermsArePrimeAndIrredundant) {
  WeekStatuses statuses(request, league, no_interrupt);
  for (const ScenarioTree& tree : answer.trees) {
    const auto terms = terms_of(tree);
    for (const ScenarioTerm* term : terms) {
      std::vector<Cube> others;
      for (const ScenarioTerm* other : terms) {
        if (other != term && other->kind == term->kind) others.push_back(other->cube);
      }
      EXPECT_FALSE(clinching::covered(term->cube, others)) << "team " << term->team;
      for (std::size_t game = 0; game < term->cube.size(); ++game) {
        for (unsigned char bit = 1; bit < kAnyResult; bit <<= 1) {
          if (term->cube[game] & bit) continue;
          Cube added = term->cube;
          added[game] = bit;
          EXPECT_TRUE(holds_other(added, *term, statuses, truth))
              << "team " << term->team << " game " << game;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(FixtureSeasons, FinalWeekScenarios,
                         ::testing::Values(FinalWeek{"more_seasons", 5}));

}  // namespace
}  // namespace gridstat
