// The moves that turn a tie-break step between X and a rival level with it:
// every team of the tie keeps its record, every other mate its side of X,
// and the step they aim at turns X's way.

#include "clinching/tie_steer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "season/team_mask.h"
#include "support/clinching_fixture.h"
#include "support/fixture_question.h"
#include "support/mate_sides.h"

namespace gridstat {
namespace {

using testing::mate_sides;

unsigned level_mates(const clinching::Season& season, int x, const Completion& c) {
  const std::vector<int> side = mate_sides(season, x, c);
  unsigned level = 0;
  std::size_t k = 0;
  for (int t = 0; t < kTeams; ++t) {
    if (season.league->team_conference[t] != season.league->team_conference[x]) continue;
    if (side[k++] == 0 && t != x) level |= team_bit(t);
  }
  return level;
}

// Team t's share of the half-wins in its games, played and completed,
// against the opponents `counts` accepts, counted here from the games.
double share(const testing::OwnedSeason& s, const Completion& c, int t,
             const std::function<bool(int)>& counts) {
  int won = 0;
  int games = 0;
  const auto add = [&](const Game& g, int home_half_wins) {
    if (g.home != t && g.away != t) return;
    if (!counts(g.home == t ? g.away : g.home)) return;
    won += g.home == t ? home_half_wins : 2 - home_half_wins;
    ++games;
  };
  for (const Game& g : s.played) add(g, g.result > 0 ? 2 : g.result < 0 ? 0 : 1);
  for (std::size_t i = 0; i < c.size(); ++i) add(s.remaining[i], c[i]);
  return games > 0 ? won / (2.0 * games) : 0.0;
}

// By how much the rival's share at a record step is above X's.
double record_gap(const testing::OwnedSeason& s, const Completion& c, Step step, int x, int rival) {
  const League& league = s.league;
  const auto gap_with = [&](const std::function<bool(int, int)>& counts) {
    return share(s, c, rival, [&](int j) { return counts(rival, j); }) -
           share(s, c, x, [&](int j) { return counts(x, j); });
  };
  if (step == Step::kConferenceRecord) {
    return gap_with(
        [&](int t, int j) { return league.team_conference[j] == league.team_conference[t]; });
  }
  return gap_with([&](int t, int j) { return league.team_division[j] == league.team_division[t]; });
}

Completion applied(Completion c, const TieSteer::Move& m) {
  for (std::size_t k = 0; k < m.n; ++k) c[m.game[k]] = m.entry[k];
  return c;
}

// Over every team of a fixture state, completions drawn at random and each
// mate level with X as the rival: each move keeps the tied teams' records
// and every side, and a record step's move lowers the rival's edge there,
// counted from the games; a meeting X takes turns head to head.
TEST(TieSteer, MovesKeepTheTieAndTurnTheirStep) {
  const auto s = testing::fixture_state("season_a", 6, 13);
  std::mt19937 draws(18);
  int moves_seen = 0;
  for (int x = 0; x < kTeams; ++x) {
    for (int draw = 0; draw < 8; ++draw) {
      Completion c(s->remaining.size());
      for (signed char& e : c) e = static_cast<signed char>(draws() % 3);
      const unsigned level = level_mates(s->season, x, c);
      const TieSteer steer(s->season, x, level, c);
      const TeamArray<int> half_wins = testing::final_half_wins(s->season, c);
      for_each_team(level, [&](int rival) {
        const auto check = [&](const Completion& next, const char* what) {
          EXPECT_EQ(mate_sides(s->season, x, next), mate_sides(s->season, x, c))
              << what << ", team " << x;
          const TeamArray<int> after = testing::final_half_wins(s->season, next);
          for_each_team(level | team_bit(x), [&](int t) {
            EXPECT_EQ(after[t], half_wins[t]) << what << ", team " << x << ", tied " << t;
          });
          ++moves_seen;
        };
        for (const bool schedule : {false, true}) {
          Completion next = c;
          if (steer.lean(rival, schedule, next)) check(next, "lean");
        }
        for (Step step : {Step::kConferenceRecord, Step::kDivisionRecord}) {
          std::vector<TieSteer::Move> moves;
          steer.swaps(step, rival, rival, moves);
          steer.swaps(step, x, rival, moves);
          for (const TieSteer::Move& m : moves) {
            const Completion next = applied(c, m);
            check(next, "swap");
            EXPECT_LT(record_gap(*s, next, step, x, rival), record_gap(*s, c, step, x, rival))
                << "team " << x << ", rival " << rival;
          }
        }
        std::vector<TieSteer::Move> meetings;
        steer.meetings(rival, meetings);
        for (const TieSteer::Move& m : meetings) {
          const Completion next = applied(c, m);
          check(next, "meeting");
          const auto against = [&](int j) { return j == rival; };
          EXPECT_GT(share(*s, next, x, against), share(*s, c, x, against)) << "team " << x;
        }
      });
    }
  }
  EXPECT_GT(moves_seen, 0);
}

}  // namespace
}  // namespace gridstat
