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
#include "clinching/week_bounds.h"
#include "clinching/week_scenarios.h"
#include "clinching/week_statuses.h"
#include "support/fixture_seasons.h"

namespace gridstat {
namespace {

using clinching::Cube;
using clinching::kAnyResult;

// A fixture season cut before one of its last weeks: `name` is season_a,
// season_b or one season of more_seasons; weeks_back 0 for the last week,
// 1 for the one before it.
struct FinalWeek {
  std::string name;
  int season = 0;
  int weeks_back = 0;
};

std::ostream& operator<<(std::ostream& os, const FinalWeek& w) {
  return os << w.name << " " << w.season << " " << w.weeks_back;
}

struct WeekState {
  std::vector<Game> played;
  std::vector<Game> week;
  std::vector<Game> later;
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
  const int coming = last - which.weeks_back;
  for (const auto& g : games) {
    (g.week < coming    ? state.played
     : g.week == coming ? state.week
                        : state.later)
        .push_back(g.game);
  }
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
      outcome[i] =
          choices[i][std::uniform_int_distribution<std::size_t>(0, choices[i].size() - 1)(engine)];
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
  const WeekRequest request{state.played, state.week,         {},
                            state.seeds,  {true, true, true}, 0xffffffffu};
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
            << "team " << tree.team << " goal " << static_cast<int>(tree.goal) << " kind " << kind;
      }
    }
  }
}

// Whether the cube holds an outcome whose status differs from `kind`: the
// cube is split until the analysis settles a part or every game is
// decided, and decided outcomes are ranked directly.
bool holds_other(const Cube& cube, const ScenarioTerm& term, WeekStatuses& statuses, Truth& truth) {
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

// The branches of the week that make up a cube: a game with every result
// stays free, a game with two results gives a branch for each.
std::vector<Completion> branches_of(const Cube& cube) {
  std::vector<Completion> out{Completion(cube.size(), clinching::kFree)};
  for (std::size_t i = 0; i < cube.size(); ++i) {
    if (cube[i] == kAnyResult) continue;
    std::vector<Completion> next;
    for (const Completion& branch : out) {
      for (signed char r = 0; r <= 2; ++r) {
        if (((cube[i] >> r) & 1u) == 0) continue;
        next.push_back(branch);
        next.back()[i] = r;
      }
    }
    out = std::move(next);
  }
  return out;
}

// The goal's known witness of `reach` within the branch, searched for when
// the plain analysis found none.
bool has_witness(WeekStatuses& statuses, const Completion& branch, int team, Goal goal,
                 bool reach) {
  statuses.at(branch);
  if (statuses.witnesses().find(team, goal, reach, branch)) return true;
  statuses.searched(branch, team, goal);
  return statuses.witnesses().find(team, goal, reach, branch).has_value();
}

// Whether the analysis settles every outcome of the branch as `kind`,
// splitting game by game where it does not settle the branch whole.
bool confirmed(WeekStatuses& statuses, Completion& branch, int team, Goal goal, int kind) {
  if (statuses.at(branch)[team][static_cast<int>(goal)] == kind) return true;
  const auto free = std::find(branch.begin(), branch.end(), clinching::kFree);
  if (free == branch.end()) return false;
  bool all = true;
  for (signed char r = 0; r <= 2 && all; ++r) {
    *free = r;
    all = confirmed(statuses, branch, team, goal, kind);
  }
  *free = clinching::kFree;
  return all;
}

// Two weeks before the end: some teams and goals of a fixture season, each
// answer cheap enough to check outcome by outcome with the analysis.
struct WeekBefore {
  std::string name;
  unsigned teams = 0;
  Goal goal = Goal::kDivisionTitle;
  int season = 0;  // of more_seasons
};

std::ostream& operator<<(std::ostream& os, const WeekBefore& w) {
  return os << w.name << " " << w.season << " teams " << w.teams << " goal "
            << static_cast<int>(w.goal);
}

class WeekBeforeScenarios : public ::testing::TestWithParam<WeekBefore> {
 protected:
  WeekRequest request_for() const {
    WeekRequest r{state.played, state.week, state.later, state.seeds, {}, 0u};
    r.goals[static_cast<int>(GetParam().goal)] = true;
    r.teams = GetParam().teams;
    return r;
  }

  const League league = testing::fixture_league();
  const WeekState state = final_week({GetParam().name, GetParam().season, 1});
  const WeekRequest request = request_for();
  const std::function<void()> no_interrupt = [] {};
  WeekScenarios answer = week_scenarios(request, league, no_interrupt);
  WeekStatuses statuses{request, league, no_interrupt};
};

// Every term's outcomes are settled as the term says; every sampled outcome
// no term of a kind holds has a witness against that kind; widening any
// condition of a term lets in an outcome with a witness against it; no term
// is covered by the others of its kind.
TEST_P(WeekBeforeScenarios, TermsAreConfirmedPrimeAndIrredundant) {
  ASSERT_EQ(answer.trees.size(), static_cast<std::size_t>(std::popcount(GetParam().teams)));
  const Cube everything(state.week.size(), kAnyResult);
  const std::vector<Completion> sample = outcomes_in(everything, 24, 5);
  for (const ScenarioTree& tree : answer.trees) {
    EXPECT_TRUE(tree.complete) << "team " << tree.team;
    std::array<std::vector<Cube>, 5> by_kind;
    for (const ScenarioTerm& term : answer.terms) {
      if (term.team == tree.team) by_kind[term.kind].push_back(term.cube);
    }
    // A goal settled before the week has no terms.
    if (tree.status == kClinched || tree.status == kEliminated) {
      EXPECT_TRUE(by_kind[kClinched].empty() && by_kind[kEliminated].empty());
      continue;
    }
    for (int kind : {kClinched, kEliminated}) {
      const bool reach_against = kind == kEliminated;
      for (const Cube& cube : by_kind[kind]) {
        for (Completion branch : branches_of(cube)) {
          EXPECT_TRUE(confirmed(statuses, branch, tree.team, tree.goal, kind))
              << "team " << tree.team << " kind " << kind;
        }
        std::vector<Cube> others = by_kind[kind];
        std::erase(others, cube);
        EXPECT_FALSE(clinching::covered(cube, others)) << "team " << tree.team;
        for (std::size_t game = 0; game < cube.size(); ++game) {
          for (unsigned char bit = 1; bit < kAnyResult; bit <<= 1) {
            if (cube[game] & bit) continue;
            Cube part = cube;
            part[game] = bit;
            const auto parts = branches_of(part);
            EXPECT_TRUE(std::any_of(parts.begin(), parts.end(),
                                    [&](const Completion& branch) {
                                      return has_witness(statuses, branch, tree.team, tree.goal,
                                                         reach_against);
                                    }))
                << "team " << tree.team << " game " << game;
          }
        }
      }
      for (const Completion& outcome : sample) {
        const bool held = std::any_of(by_kind[kind].begin(), by_kind[kind].end(),
                                      [&](const Cube& cube) { return holds(cube, outcome); });
        if (held) continue;
        EXPECT_TRUE(has_witness(statuses, outcome, tree.team, tree.goal, reach_against))
            << "team " << tree.team << " kind " << kind;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    FixtureSeasons, WeekBeforeScenarios,
    ::testing::Values(WeekBefore{"season_a", 0xffffffffu, Goal::kDivisionTitle},
                      WeekBefore{"season_b", 0xffffffffu, Goal::kDivisionTitle},
                      WeekBefore{"season_a", 1u << 5 | 1u << 16, Goal::kPlayoffBerth},
                      // The first seed of a team with a bye that no outcome
                      // eliminates once a rival loses: one witness's later
                      // games serve only some outcomes of the other games,
                      // later games fitted to a few of them serve them all.
                      WeekBefore{"more_seasons", 1u << 6, Goal::kFirstSeed, 10}));

// A branch of the week two weeks before the end: the first `free` games
// free, every other game decided as `rest`.
struct BoundBranch {
  std::string name;
  int free = 0;
  signed char rest = 0;
};

std::ostream& operator<<(std::ostream& os, const BoundBranch& b) {
  return os << b.name << " free " << b.free << " rest " << int{b.rest};
}

class WeekBoundsAgainstOutcomes : public ::testing::TestWithParam<BoundBranch> {
 protected:
  Completion branch_for() const {
    Completion branch(state.week.size(), GetParam().rest);
    std::fill_n(branch.begin(), GetParam().free, clinching::kFree);
    return branch;
  }

  const League league = testing::fixture_league();
  const WeekState state = final_week({GetParam().name, 0, 1});
  const WeekRequest request{state.played, state.week,         state.later,
                            state.seeds,  {true, true, true}, 0xffffffffu};
  const std::function<void()> no_interrupt = [] {};
  WeekStatuses statuses{request, league, no_interrupt};
  clinching::WeekBounds bounds{state.played, state.week, state.later, league, state.seeds};
  const Completion branch = branch_for();
  const std::vector<Completion> outcomes = outcomes_in(Cube(GetParam().free, kAnyResult), 81, 3);
  const std::vector<Game> week_then_later = [this] {
    std::vector<Game> games = state.week;
    games.insert(games.end(), state.later.begin(), state.later.end());
    return games;
  }();
  ScenarioRunner season_end{state.played, week_then_later, league, state.seeds};

  // Whether some ranking of the week's outcome with the later games of
  // `later` leaves the team on the other side of the goal than `reach`.
  bool spoils(const Completion& outcome, const Completion& later, int team, Goal goal, bool reach) {
    Completion both(outcome.begin(), outcome.begin() + static_cast<std::ptrdiff_t>(branch.size()));
    both.insert(both.end(), later.begin() + static_cast<std::ptrdiff_t>(branch.size()),
                later.end());
    return season_end.run(
               both, 4096, [&](const RankResult& division, const RankResult& conference, bool) {
                 return goal_reached(goal, team, division, conference, state.seeds) != reach;
               }) == ScenarioRunner::kStopped;
  }

  // Whether no outcome of the branch leaves the team `status` for the goal.
  bool none_is(int team, Goal goal, int status) {
    return std::none_of(outcomes.begin(), outcomes.end(), [&](const Completion& free) {
      Completion outcome = branch;
      std::copy(free.begin(), free.end(), outcome.begin());
      return statuses.at(outcome)[team][static_cast<int>(goal)] == status;
    });
  }
};

// Whenever the record bound or one completion of the later games (a
// witness's, or one fitted to the witness's outcome and the outcome that
// spoils it) claims that no outcome of the branch clinches (eliminates), the
// analysis of each outcome agrees; fitted later games rank the outcomes they
// were fitted to as claimed; and the claims are made for some teams (fitted
// ones in either direction).
TEST_P(WeekBoundsAgainstOutcomes, ClaimsHoldForEveryOutcome) {
  std::array<int, 2> record_claims{};
  std::array<int, 2> later_claims{};
  std::array<int, 2> fitted_claims{};
  const WeekStatus& before = statuses.at(branch);
  for (int team = 0; team < kTeams; ++team) {
    for (Goal goal : kAllGoals) {
      const int status = before[team][static_cast<int>(goal)];
      if (status == kClinched || status == kEliminated || status == kMissing) continue;
      for (bool reach : {true, false}) {
        const int spoiled = reach ? kEliminated : kClinched;
        const int settled = reach ? kClinched : kEliminated;
        if (bounds.holds(team, goal, reach, branch)) {
          ++record_claims[reach];
          EXPECT_TRUE(none_is(team, goal, spoiled)) << "team " << team << " reach " << reach;
        }
        const auto witness = statuses.witnesses().find(team, goal, reach, branch);
        if (!witness) continue;
        const auto spoiler = statuses.settled_under(branch, *witness, team, goal, settled, {});
        if (!spoiler) {
          ++later_claims[reach];
          EXPECT_TRUE(none_is(team, goal, spoiled)) << "team " << team << " reach " << reach;
          continue;
        }
        if (std::find(spoiler->begin(), spoiler->end(), clinching::kFree) != spoiler->end()) {
          continue;  // no witness to fit to
        }
        const std::vector<Completion> fitted_to{*witness, *spoiler};
        Completion fitted = *witness;
        if (!statuses.fit_later(team, goal, settled, fitted_to, fitted)) continue;
        for (const Completion& outcome : fitted_to) {
          EXPECT_FALSE(spoils(outcome, fitted, team, goal, reach)) << "team " << team;
        }
        if (!statuses.settled_under(branch, fitted, team, goal, settled, {})) {
          ++fitted_claims[reach];
          EXPECT_TRUE(none_is(team, goal, spoiled)) << "team " << team << " reach " << reach;
        }
      }
    }
  }
  for (bool reach : {true, false}) {
    EXPECT_GT(record_claims[reach], 0) << "reach " << reach;
    EXPECT_GT(later_claims[reach], 0) << "reach " << reach;
  }
  EXPECT_GT(fitted_claims[0] + fitted_claims[1], 0);
}

INSTANTIATE_TEST_SUITE_P(FixtureSeasons, WeekBoundsAgainstOutcomes,
                         ::testing::Values(BoundBranch{"season_a", 3, 2},
                                           BoundBranch{"season_b", 3, 0}));

}  // namespace
}  // namespace gridstat
