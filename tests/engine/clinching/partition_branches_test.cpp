// Partitions settled by fixing their games in turn, against enumeration:
// example seasons with their last weeks replayed and a few of those games
// open, every completion ranked in every coin-toss branch. A partition proved
// must hold no completion in which the team gets what the question asks for;
// a witness must show it and keep the partition.

#include "clinching/partition_branches.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "clinching/scenario_runner.h"
#include "support/clinching_fixture.h"
#include "support/clinching_truth.h"
#include "support/fixture_question.h"
#include "support/fixture_seasons.h"
#include "support/status_fixture.h"

namespace gridstat {
namespace {

// The games of an example season's last `weeks` weeks replayed at random
// (ties included) from `seed`, and `open` of them, drawn at random, open:
// states chosen because some of their ties are settled only after fixing
// games, the proof first and the witness last.
struct State {
  std::string name;
  int seeds;
  int weeks;
  int open;
  unsigned seed;
};

std::ostream& operator<<(std::ostream& os, const State& s) {
  return os << s.name << " with " << s.open << " of its last " << s.weeks << " weeks open, seed "
            << s.seed;
}

std::unique_ptr<testing::OwnedSeason> state_season(const State& state) {
  std::vector<testing::FixtureGame> regular;
  for (const auto& g : testing::example_season(state.name).games) {
    if (g.game.type == kRegularSeason) regular.push_back(g);
  }
  int last = 0;
  for (const auto& g : regular) last = std::max(last, g.week);
  std::vector<Game> played;
  std::vector<Game> late;
  for (const auto& g : regular) (g.week > last - state.weeks ? late : played).push_back(g.game);
  testing::replay_at_random(late, state.seed);
  const auto first_open = late.end() - state.open;
  played.insert(played.end(), late.begin(), first_open);
  return testing::owned_season(std::move(played), {first_open, late.end()}, state.seeds,
                               testing::fixture_league());
}

// Every completion with each team's final half-wins and, per goal, the teams
// that reach it in some ranking and those that miss it in some ranking.
struct Played {
  Completion completion;
  TeamArray<int> half_wins{};
  testing::Truth truth;
};

std::vector<Played> play_all(const testing::OwnedSeason& s) {
  ScenarioRunner runner(s.played, s.remaining, s.league, s.season.seeds);
  std::vector<Played> all;
  Completion c(s.remaining.size(), 0);
  for (;;) {
    Played p{c, testing::final_half_wins(s.season, c), {}};
    runner.run(c, 4096, [&](const RankResult& division, const RankResult& conference, bool) {
      for (Goal g : kAllGoals) {
        for (int t = 0; t < kTeams; ++t) {
          const bool hit = goal_reached(g, t, division, conference, s.season.seeds);
          (hit ? p.truth.reached : p.truth.missed)[static_cast<int>(g)] |= 1u << t;
        }
      }
      return false;
    });
    all.push_back(std::move(p));
    std::size_t i = 0;
    while (i < c.size() && c[i] == 2) c[i++] = 0;
    if (i == c.size()) return all;
    ++c[i];
  }
}

// One partition of the rivals of a question, as the tie-group proof meets it.
struct Partition {
  unsigned above = 0;
  unsigned level = 0;
  unsigned below = 0;
};

void partitions(const clinching::GroupSides& sides, std::size_t k, Partition p,
                std::vector<Partition>& out) {
  if (k == sides.open.size()) {
    out.push_back(p);
    return;
  }
  const clinching::Side& e = sides.open[k];
  const unsigned b = 1u << e.team;
  if (e.can_above) partitions(sides, k + 1, {p.above | b, p.level, p.below}, out);
  if (e.can_level) partitions(sides, k + 1, {p.above, p.level | b, p.below}, out);
  if (e.can_below) partitions(sides, k + 1, {p.above, p.level, p.below | b}, out);
}

// X's games go as the check assumes and every rival ends on its side.
bool keeps(const clinching::Check& check, const Partition& p, const Played& played) {
  const clinching::Season& season = *check.season;
  for (std::size_t i = 0; i < season.remaining.size(); ++i) {
    const Game& game = season.remaining[i];
    if ((game.away == check.team || game.home == check.team) &&
        played.completion[i] != check.own_result(static_cast<int>(i))) {
      return false;
    }
  }
  bool ok = true;
  for (int t = 0; t < kTeams; ++t) {
    const int h = played.half_wins[t];
    if ((p.above >> t) & 1u) ok = ok && h >= check.least_above(t, true);
    if ((p.below >> t) & 1u) ok = ok && h <= check.most_below(t, true);
    if ((p.level >> t) & 1u) {
      ok = ok && check.threshold(t).exact && h == check.threshold(t).value;
    }
  }
  return ok;
}

class PartitionBranches : public ::testing::TestWithParam<State> {};

TEST_P(PartitionBranches, ProofsAndWitnessesAgreeWithEveryCompletion) {
  const auto s = state_season(GetParam());
  const std::vector<Played> all = play_all(*s);
  ScenarioRunner runner(s->played, s->remaining, s->league, s->season.seeds);
  MaxFlow flow;
  SeasonOver over;
  int proved = 0;
  int witnessed = 0;
  int branched = 0;  // settled only after fixing some games
  for (int x = 0; x < kTeams; ++x) {
    TeamStatus status(s->season, x, flow, runner, over, false, ProofBudgets{});
    for (Goal g : kAllGoals) {
      for (bool reach : {true, false}) {
        const clinching::Check& check = status.check(reach);
        const clinching::GroupSides sides =
            clinching::group_sides(check, status.rivals().of_goal(g));
        std::vector<Partition> found;
        partitions(sides, 0, {sides.above, sides.level, sides.below}, found);
        for (const Partition& p : found) {
          int nodes = 1000;
          const Answer a =
              branch_partition(status, check, g, reach, p.above, p.level, p.below, nodes);
          if (a.kind != Answer::kOpen && nodes < 999) ++branched;
          SCOPED_TRACE(::testing::Message() << "team " << x << " goal " << static_cast<int>(g)
                                            << (reach ? " reach" : " miss") << " above " << p.above
                                            << " level " << p.level);
          if (a.kind == Answer::kImpossible) {
            ++proved;
            for (const Played& played : all) {
              if (!keeps(check, p, played)) continue;
              const auto& shown = reach ? played.truth.reached : played.truth.missed;
              EXPECT_FALSE((shown[static_cast<int>(g)] >> x) & 1u);
            }
          } else if (a.kind == Answer::kWitness) {
            ++witnessed;
            ASSERT_TRUE(a.scenario.has_value());
            const auto it = std::find_if(all.begin(), all.end(), [&](const Played& played) {
              return played.completion == *a.scenario;
            });
            ASSERT_NE(it, all.end());
            EXPECT_TRUE(keeps(check, p, *it));
            EXPECT_TRUE(
                testing::replays(runner, *a.scenario, g, x, reach, a.coin_toss, s->season.seeds));
          }
        }
      }
    }
  }
  EXPECT_GT(proved, 0);
  EXPECT_GT(witnessed, 0);
  EXPECT_GT(branched, 0);
}

INSTANTIATE_TEST_SUITE_P(ReplayedWeeks, PartitionBranches,
                         ::testing::Values(State{"season_b", 7, 2, 8, 95036},
                                           State{"season 4", 6, 3, 8, 245497},
                                           State{"season 7", 6, 2, 8, 126712},
                                           State{"season 5", 6, 3, 8, 205902}),
                         [](const auto& info) {
                           return testing::test_name(info.param.name) + "_" +
                                  std::to_string(info.param.open) + "_of_" +
                                  std::to_string(info.param.weeks) + "_weeks";
                         });

// Fixture questions whose only witness lies in a partition the tie proofs
// leave open and the flow's completions break the wrong way: the team can
// take the first seed, shown only once games are fixed in turn.
struct Question {
  std::string name;
  int seeds;
  int week;  // games of later weeks are open
  int team;
};

std::ostream& operator<<(std::ostream& os, const Question& q) {
  return os << q.name << " after week " << q.week << ", team " << q.team;
}

// The question's team with a single season's budgets but `branches` games
// to fix in turn and no tries with the ties leaned.
std::unique_ptr<testing::StatusFixture> asking(const Question& q, int branches) {
  ProofBudgets budgets = ProofBudgets::single_season();
  budgets.branches = branches;
  budgets.lean_ties = false;
  return testing::status_of(testing::fixture_state(q.name, q.seeds, q.week), q.team, budgets);
}

class BranchedWitness : public ::testing::TestWithParam<Question> {};

TEST_P(BranchedWitness, FixingGamesShowsTheFirstSeed) {
  const Question& q = GetParam();
  const auto f = asking(q, ProofBudgets::single_season().branches);
  const Answer a = f->status.answer(Goal::kFirstSeed, true);
  ASSERT_EQ(a.kind, Answer::kWitness);
  ASSERT_TRUE(a.scenario.has_value());
  EXPECT_TRUE(testing::replays(f->runner, *a.scenario, Goal::kFirstSeed, q.team, true, a.coin_toss,
                               q.seeds));
}

TEST_P(BranchedWitness, WithoutBranchesTheAnswerStaysOpen) {
  EXPECT_EQ(asking(GetParam(), 0)->status.answer(Goal::kFirstSeed, true).kind, Answer::kOpen);
}

INSTANTIATE_TEST_SUITE_P(FixtureStates, BranchedWitness,
                         ::testing::Values(Question{"season 2", 6, 13, 11},
                                           Question{"season_a", 6, 10, 15}));

}  // namespace
}  // namespace gridstat
