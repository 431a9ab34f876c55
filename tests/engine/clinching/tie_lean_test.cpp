// Leaning the games that move no rival across X: which games change, which
// way, what stays, and the fixture answers that only a leaned try shows.

#include "clinching/tie_lean.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "season/team_mask.h"
#include "support/clinching_fixture.h"
#include "support/completion_truth.h"
#include "support/fixture_question.h"
#include "support/mate_sides.h"
#include "support/season_builder.h"
#include "support/status_fixture.h"

namespace gridstat {
namespace {

using testing::game;

// On the standard league (conference 0 holds teams 0 to 15), X = 0 and its
// mate 1 are 2-0, X having beaten 16 and 20, the mate 17 and 21; mates 2
// and 3 are 0-1. Open: 16 at 17 (outside the conference), 2 at 3 (two mates
// below X), 20 at 2 (a mate below X and a team X beat) and 1 at 18 (the
// mate's own game: a win leaves it level with X).
std::unique_ptr<testing::OwnedSeason> mate_level_with_x() {
  return testing::owned_season({game(16, 0, 7), game(20, 0, 3), game(17, 1, 7), game(21, 1, 3),
                                game(18, 2, -3), game(19, 3, -3)},
                               {game(16, 17, 3), game(2, 3, 3), game(20, 2, 3), game(1, 18, -3)});
}

struct LeanCase {
  std::string name;
  Completion before;
  bool for_x;
  bool outside_only;
  Completion after;
};

std::ostream& operator<<(std::ostream& os, const LeanCase& c) { return os << c.name; }

class LeanTies : public ::testing::TestWithParam<LeanCase> {};

// X took 2 half-wins from 16 and 20 that the level mate did not, the mate 2
// from 17 that X did not: for X, 16 and 20 win (their records count for X's
// strength of victory), 17 loses; against X the other way round. The game of
// two mates that weigh the same and the level mate's own game keep theirs.
TEST_P(LeanTies, ChangesTheGamesThatMoveNoSide) {
  const LeanCase& c = GetParam();
  const auto s = mate_level_with_x();
  Completion completion = c.before;
  lean_ties(s->season, 0, c.for_x, c.outside_only, completion);
  EXPECT_EQ(completion, c.after);
}

INSTANTIATE_TEST_SUITE_P(
    MateLevelWithX, LeanTies,
    ::testing::Values(LeanCase{"for_x", {2, 2, 2, 0}, true, false, {0, 2, 0, 0}},
                      LeanCase{"against_x", {0, 0, 0, 0}, false, false, {2, 0, 2, 0}},
                      LeanCase{"for_x_outside_only", {2, 2, 2, 0}, true, true, {0, 2, 2, 0}},
                      LeanCase{"no_mate_level", {2, 2, 2, 2}, true, false, {2, 2, 2, 2}}),
    [](const auto& info) { return info.param.name; });

using testing::mate_sides;

// Over every team of a fixture state and completions drawn at random, both
// ways: every mate keeps its side of X, and no game of X or of a mate level
// with it changes.
TEST(LeanTies, KeepsEverySideAndTheTiedTeamsGames) {
  const auto s = testing::fixture_state("season_a", 6, 13);
  const std::vector<Game>& open = s->remaining;
  std::mt19937 draws(18);
  int changed = 0;
  for (int x = 0; x < kTeams; ++x) {
    for (const bool for_x : {true, false}) {
      Completion c(open.size());
      for (signed char& e : c) e = static_cast<signed char>(draws() % 3);
      Completion leaned = c;
      lean_ties(s->season, x, for_x, false, leaned);
      EXPECT_EQ(mate_sides(s->season, x, leaned), mate_sides(s->season, x, c)) << "team " << x;
      const TeamArray<int> half_wins = testing::final_half_wins(s->season, c);
      for (std::size_t i = 0; i < c.size(); ++i) {
        const Game& g = open[i];
        for (const int t : {g.home, g.away}) {
          const bool tied =
              t == x || (s->league.team_conference[t] == s->league.team_conference[x] &&
                         std::int64_t{half_wins[t]} * s->season.total_games[x] ==
                             std::int64_t{half_wins[x]} * s->season.total_games[t]);
          if (tied) {
            EXPECT_EQ(leaned[i], c[i]) << "team " << x << ", game " << i;
          }
        }
      }
      changed += leaned != c;
    }
  }
  EXPECT_GT(changed, 0);
}

// Fixture answers that the flows' completions and witness runs leave open
// with no leaning completions and no games fixed in turn, unless each try is
// repeated with the ties leaned.
using Question = testing::FixtureQuestion;

std::unique_ptr<testing::StatusFixture> asking(const Question& q, bool lean) {
  ProofBudgets budgets = ProofBudgets::single_season();
  budgets.retries = 0;
  budgets.branches = 0;
  budgets.lean_ties = lean;
  return testing::status_of(testing::fixture_state(q), q.team, budgets, true);
}

class LeanedTry : public ::testing::TestWithParam<Question> {};

TEST_P(LeanedTry, ShowsTheAnswerNothingElseShows) {
  const Question& q = GetParam();
  EXPECT_EQ(asking(q, false)->status.answer(q.goal, q.reach).kind, Answer::kOpen);
  const auto f = asking(q, true);
  const Answer a = f->status.answer(q.goal, q.reach);
  ASSERT_EQ(a.kind, Answer::kWitness);
  ASSERT_TRUE(a.scenario.has_value());
  EXPECT_TRUE(
      testing::replays(f->runner, *a.scenario, q.goal, q.team, q.reach, a.coin_toss, q.seeds));
}

INSTANTIATE_TEST_SUITE_P(
    FixtureStates, LeanedTry,
    ::testing::Values(Question{"season_b", 7, 15, 8, Goal::kDivisionTitle, false},
                      Question{"season_b", 7, 15, 25, Goal::kDivisionTitle, true},
                      Question{"season_a", 6, 15, 13, Goal::kPlayoffBerth, false},
                      Question{"season_a", 6, 13, 4, Goal::kPlayoffBerth, true},
                      Question{"season_a", 6, 10, 15, Goal::kFirstSeed, true}));

}  // namespace
}  // namespace gridstat
