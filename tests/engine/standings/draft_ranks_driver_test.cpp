/*
 * Checks the draft order computed from game rows plus team rows that already carry division rank,
 * conference rank and playoff exit. ranked_seasons produces consistent team rows by running the
 * standings ranking first, and Case then feeds them to compute_draft_ranks, keeping the toss sizes
 * and interrupt calls for the tests to inspect. The remaining tests bend those rows, or write a
 * few by hand, to pin down row order, incomplete seasons, error messages and their precedence, and
 * limits on the input.
 */
#include "standings/draft_ranks_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "season/scripted_tosses.h"
#include "standings/rank_result.h"
#include "standings/standings_driver.h"
#include "support/full_season.h"
#include "support/game_rows.h"
#include "support/league_fixture.h"

namespace gridstat {
namespace {

using testing::add_full_season;
using testing::GameRows;
using testing::standard_league;

// A missing exit, which the validation lets through although other negative exits are refused.
constexpr int kNaExit = std::numeric_limits<int>::min();

// Owned team-row columns handed out as a TeamRanksInput.
struct TeamRows {
  std::vector<int> sim, team, div_rank, conf_rank, exit;

  TeamRanksInput input() const { return {sim, team, div_rank, conf_rank, exit}; }
};

struct Case {
  GameRows games;
  League league = standard_league();
  TeamRows teams;
  int interrupts = 0;
  std::vector<int> toss_sizes;

  // Tosses are recorded only when the call returns, so after an error toss_sizes still holds the
  // previous run's. The interrupt count adds up over calls.
  DraftRanks compute(int depth = 3) {
    ScriptedTosses tosses({});
    DraftRanks out = compute_draft_ranks(games.input(), league, teams.input(), depth, tosses,
                                         [&] { ++interrupts; });
    toss_sizes = tosses.sizes;
    return out;
  }

  // Gives the message of the EngineError, or an empty string when the input is accepted; any other
  // exception passes through.
  std::string error() {
    try {
      compute();
    } catch (const EngineError& e) {
      return e.what();
    }
    return "";
  }
};

// Full seasons 1..n_sims with the team rows that the standings ranking of the
// same seasons gives, in standings row order.
Case ranked_seasons(int n_sims, StandingsRows* standings = nullptr) {
  Case c;
  c.games.n_sims = n_sims;
  for (int s = 1; s <= n_sims; ++s) add_full_season(c.games, s, 17, 40 + s);
  std::vector<int> status(n_sims, 1);
  ScriptedTosses tosses({});
  StandingsRows rows =
      compute_standings(c.games.input(), c.league, {3, 16, 3, status}, tosses, [] {});
  // The columns are copied before the rows are moved out below; the other way round they would be
  // read from a moved-from object.
  c.teams = {rows.sim, rows.team, rows.div_rank, rows.conf_rank, rows.exit};
  if (standings != nullptr) *standings = std::move(rows);
  return c;
}

TEST(ComputeDraftRanks, AgreesWithTheStandingsOwnDraftOrder) {
  StandingsRows standings;
  Case c = ranked_seasons(3, &standings);
  const DraftRanks out = c.compute();
  EXPECT_EQ(out.draft_rank, standings.draft_rank);
  EXPECT_EQ(out.draft_label, standings.draft_label);
  // Sorted, 32 ranks that start at 1, end at 32 and have no equal neighbours are each of 1 to 32
  // exactly once.
  std::vector<int> first(out.draft_rank.begin(), out.draft_rank.begin() + 32);
  std::sort(first.begin(), first.end());
  EXPECT_EQ(first.front(), 1);
  EXPECT_EQ(std::adjacent_find(first.begin(), first.end()), first.end());
  EXPECT_EQ(first.back(), 32);
}

TEST(ComputeDraftRanks, RowsAreAnsweredInInputOrder) {
  Case c = ranked_seasons(2);
  const DraftRanks in_order = c.compute();
  // Season 2's rows first, then season 1's, each reversed.
  TeamRows swapped;
  // order[k] is the old index of the row now at k: the new first row is old row 63, and new row 32
  // is old row 31. The answers are matched through it below.
  std::vector<int> order;
  for (int i = 63; i >= 32; --i) order.push_back(i);
  for (int i = 31; i >= 0; --i) order.push_back(i);
  for (int i : order) {
    swapped.sim.push_back(c.teams.sim[i]);
    swapped.team.push_back(c.teams.team[i]);
    swapped.div_rank.push_back(c.teams.div_rank[i]);
    swapped.conf_rank.push_back(c.teams.conf_rank[i]);
    swapped.exit.push_back(c.teams.exit[i]);
  }
  c.teams = swapped;
  const DraftRanks out = c.compute();
  for (std::size_t k = 0; k < order.size(); ++k) {
    EXPECT_EQ(out.draft_rank[k], in_order.draft_rank[order[k]]);
    EXPECT_EQ(out.draft_label[k], in_order.draft_label[order[k]]);
  }
}

TEST(ComputeDraftRanks, IncompleteSeasonsStayMissingWithoutDraws) {
  Case c;
  // One tied game is far from a full season. Depth 0 would toss for any tie, so an empty toss list
  // shows that no ranking was tried.
  c.games.add(1, 0, 1, 0);
  c.teams = {{1, 1}, {0, 1}, {1, 2}, {1, 1}, {0, 0}};
  const DraftRanks out = c.compute(0);
  EXPECT_EQ(out.draft_rank, (std::vector<int>{kMissing, kMissing}));
  EXPECT_EQ(out.draft_label, (std::vector<int>{kMissing, kMissing}));
  EXPECT_TRUE(c.toss_sizes.empty());
}

TEST(ComputeDraftRanks, CompleteSeasonNeedsEveryTeamRanked) {
  Case c = ranked_seasons(1);
  // Drops the same last row from all five columns, leaving 31 of 32 teams; shortening just one
  // would trip the length check instead.
  for (auto* column :
       {&c.teams.sim, &c.teams.team, &c.teams.div_rank, &c.teams.conf_rank, &c.teams.exit}) {
    column->pop_back();
  }
  EXPECT_EQ(c.error(), "Draft ranks need all division and conference ranks");
  // A repeated row overwrites the earlier one and both get the answer.
  Case twice = ranked_seasons(1);
  twice.teams.sim.push_back(1);
  twice.teams.team.push_back(twice.teams.team[0]);
  twice.teams.div_rank.push_back(twice.teams.div_rank[0]);
  twice.teams.conf_rank.push_back(twice.teams.conf_rank[0]);
  twice.teams.exit.push_back(twice.teams.exit[0]);
  const DraftRanks out = twice.compute();
  EXPECT_EQ(out.draft_rank.back(), out.draft_rank.front());
  // The later row wins even when it is worse: its missing rank replaces the good one, and the
  // season is no longer fully ranked.
  twice.teams.conf_rank.back() = kMissing;
  EXPECT_EQ(twice.error(), "Draft ranks need all division and conference ranks");
}

TEST(ComputeDraftRanks, ValidationMessagesInOrder) {
  struct Bad {
    const char* message;
    TeamRows teams;
    bool bad_league;
  };
  // Several cases hold more than one error to show which is reported first. The league comes
  // before the columns, and the rows are then checked one at a time: team -1 in the first row is
  // reported ahead of season 0 in the second. Within a row the order is season, team, division
  // rank, conference rank, exit. The last case has the highest allowed values, 4, 16 and 5, next
  // to missing ones, and passes.
  const Bad cases[] = {
      {"Invalid division or conference id", {{0}, {40}, {1}, {1}, {0}}, true},
      {"All team columns need the same length", {{1}, {0}, {1}, {1}, {}}, false},
      {"All team columns need the same length", {{1, 1}, {0}, {1, 1}, {1, 1}, {0, 0}}, false},
      {"Invalid season id", {{0}, {40}, {1}, {1}, {0}}, false},
      {"Invalid season id", {{1, 3}, {0, 0}, {1, 1}, {1, 1}, {0, 0}}, false},
      {"Invalid team id", {{1}, {32}, {1}, {1}, {0}}, false},
      {"Invalid team id", {{1, 0}, {-1, 0}, {1, 1}, {1, 1}, {0, 0}}, false},
      {"Invalid division rank", {{1}, {0}, {5}, {1}, {0}}, false},
      {"Invalid division rank", {{1, 1}, {0, 1}, {kMissing, 0}, {1, 1}, {0, 0}}, false},
      {"Invalid conference rank", {{1}, {0}, {4}, {17}, {0}}, false},
      {"Invalid conference rank", {{1}, {0}, {1}, {0}, {9}}, false},
      {"Invalid playoff exit", {{1}, {0}, {1}, {16}, {9}}, false},
      {"Invalid playoff exit", {{1}, {0}, {1}, {1}, {-1}}, false},
      {"", {{1, 2}, {0, 0}, {kMissing, 4}, {kMissing, 16}, {5, kNaExit}}, false},
  };
  for (const Bad& bad : cases) {
    Case c;
    c.games.n_sims = 2;
    c.teams = bad.teams;
    // There are two conferences, 0 and 1, so 2 is out of range.
    if (bad.bad_league) c.league.team_conference[3] = 2;
    EXPECT_EQ(c.error(), bad.message);
  }
}

// Depths beyond 0..3 have no meaning, and a season number far beyond the
// games would only size empty seasons; both are refused before any row.
TEST(ComputeDraftRanks, RefusesDepthsAndSeasonCountsWithoutMeaning) {
  Case c;
  c.games.n_sims = 2;
  // Team 40 is invalid too, so getting the depth or season count message proves that those checks
  // come before the rows.
  c.teams = {{1}, {40}, {1}, {1}, {0}};
  for (int depth : {-1, 4, std::numeric_limits<int>::min()}) {
    try {
      c.compute(depth);
      ADD_FAILURE() << depth;
    } catch (const EngineError& e) {
      EXPECT_STREQ(e.what(), "Invalid tiebreaking depth");
    }
  }
  c.games.n_sims = 2000000000;
  EXPECT_EQ(c.error(), "n_sims may exceed the number of games by at most 1000");
}

TEST(ComputeDraftRanks, ChecksForInterruptsEveryThousandSeasons) {
  Case c;
  // One short of a third full thousand, so two calls are expected and not three. With one game per
  // season the season count also stays within the limit on empty seasons.
  c.games.n_sims = 2999;
  for (int s = 1; s <= 2999; ++s) c.games.add(s, 0, 1, 3);
  c.compute();
  EXPECT_EQ(c.interrupts, 2);
}

}  // namespace
}  // namespace gridstat
