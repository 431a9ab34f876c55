#include "standings/standings_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>
#include <vector>

#include "season/scripted_tosses.h"
#include "standings/rank_result.h"
#include "support/full_season.h"
#include "support/game_rows.h"
#include "support/league_fixture.h"

namespace gridstat {
namespace {

using testing::add_full_season;
using testing::GameRows;
using testing::standard_league;

// Division d holds teams d, d + 8, d + 16 and d + 24, so that division order
// and team id order differ.
League interleaved_league() {
  League league;
  for (int t = 0; t < kTeams; ++t) {
    league.team_division[t] = t % 8;
    league.team_conference[t] = t % 8 / 4;
  }
  return league;
}

struct StandingsRun {
  GameRows rows;
  League league = standard_league();
  std::vector<int> status;
  StandingsOptions options{3, 7, 3, {}};
  int interrupts = 0;

  StandingsRows compute() {
    options.season_status = status;
    ScriptedTosses tosses({});
    return compute_standings(rows.input(), league, options, tosses, [&] { ++interrupts; });
  }
};

StandingsRun full_seasons(int n_sims, int rounds = 17) {
  StandingsRun run;
  run.rows.n_sims = n_sims;
  run.rows.has_scores = true;
  for (int s = 1; s <= n_sims; ++s) add_full_season(run.rows, s, rounds, s);
  run.status.assign(n_sims, 1);
  return run;
}

bool all_missing(const std::vector<int>& column) {
  return std::all_of(column.begin(), column.end(), [](int v) { return v == kMissing; });
}

TEST(ComputeStandings, RankingZeroListsTeamsByDivisionThenId) {
  StandingsRun run = full_seasons(1);
  run.league = interleaved_league();
  run.options.ranking = 0;
  const StandingsRows rows = run.compute();
  std::vector<int> expected;
  for (int d = 0; d < kDivisions; ++d) {
    for (int t = d; t < kTeams; t += 8) expected.push_back(t);
  }
  EXPECT_EQ(rows.team, expected);
  for (const auto* column : {&rows.div_rank, &rows.div_label, &rows.conf_rank, &rows.conf_label,
                             &rows.draft_rank, &rows.draft_label}) {
    EXPECT_TRUE(all_missing(*column));
  }
}

TEST(ComputeStandings, FullRankingOrdersRowsByDivisionRank) {
  StandingsRun run = full_seasons(2);
  run.league = interleaved_league();
  const StandingsRows rows = run.compute();
  ASSERT_EQ(rows.sim.size(), 64u);
  for (int s = 0; s < 2; ++s) {
    std::set<int> draft;
    std::vector<int> conference_places[2];
    for (int i = 32 * s; i < 32 * (s + 1); ++i) {
      EXPECT_EQ(rows.sim[i], s + 1);
      EXPECT_EQ(rows.div_rank[i], i % 4 + 1);
      EXPECT_EQ(run.league.team_division[rows.team[i]], i % 32 / 4);
      conference_places[run.league.team_conference[rows.team[i]]].push_back(rows.conf_rank[i]);
      draft.insert(rows.draft_rank[i]);
    }
    // Ranking 3 ranks all sixteen places whatever the seeds say.
    for (auto& places : conference_places) {
      std::sort(places.begin(), places.end());
      std::vector<int> all(16);
      std::iota(all.begin(), all.end(), 1);
      EXPECT_EQ(places, all);
    }
    EXPECT_EQ(draft.size(), 32u);
    EXPECT_EQ(*draft.begin(), 1);
    EXPECT_EQ(*draft.rbegin(), 32);
  }
}

TEST(ComputeStandings, SeedsLimitTheReportedConferenceRanks) {
  StandingsRun run = full_seasons(1);
  run.options.ranking = 2;
  const StandingsRows rows = run.compute();
  std::vector<int> places[2];
  for (std::size_t i = 0; i < rows.team.size(); ++i) {
    EXPECT_LE(rows.conf_rank[i], 7);
    if (rows.conf_rank[i] != kMissing) places[rows.team[i] / 16].push_back(rows.conf_rank[i]);
    EXPECT_EQ(rows.draft_rank[i], kMissing);
  }
  for (auto& p : places) {
    std::sort(p.begin(), p.end());
    EXPECT_EQ(p, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
  }
}

TEST(ComputeStandings, IncompleteAndEmptySeasons) {
  // Season 1: every team but 31 plays; season 2 has no games; season 3 is full.
  StandingsRun run;
  run.rows.n_sims = 3;
  for (int t = 0; t < 30; t += 2) run.rows.add(1, t, t + 1, 3);
  run.rows.add(1, 30, 0, -3);
  add_full_season(run.rows, 3, 6, 7);
  run.status = {1, 1, 1};
  const StandingsRows rows = run.compute();
  const auto first_season = std::count(rows.sim.begin(), rows.sim.end(), 1);
  EXPECT_EQ(first_season, 31);
  EXPECT_EQ(std::count(rows.sim.begin(), rows.sim.end(), 2), 0);
  EXPECT_EQ(std::count(rows.sim.begin(), rows.sim.end(), 3), 32);
  EXPECT_EQ(std::find(rows.team.begin(), rows.team.begin() + first_season, 31),
            rows.team.begin() + first_season);
  for (int i = 0; i < first_season; ++i) {
    EXPECT_EQ(rows.div_rank[i], kMissing);
    EXPECT_EQ(rows.draft_rank[i], kMissing);
  }
  EXPECT_NE(rows.div_rank[first_season], kMissing);
}

TEST(ComputeStandings, RowValues) {
  // Team 0: 10 wins, 6 losses and a tie, all against team 8; team 8 beat
  // team 4 in the final.
  StandingsRun run;
  for (int i = 0; i < 10; ++i) run.rows.add(1, 8, 0, 2);
  for (int i = 0; i < 6; ++i) run.rows.add(1, 8, 0, -2);
  run.rows.add(1, 0, 8, 0);
  run.rows.add(1, 8, 4, -1, 4);
  run.status = {0};
  run.options.ranking = 0;
  const StandingsRows rows = run.compute();
  ASSERT_EQ(rows.team, (std::vector<int>{0, 8}));
  EXPECT_EQ(rows.games[0], 17);
  EXPECT_EQ(rows.true_wins[0], 10);
  EXPECT_EQ(rows.losses[0], 6);
  EXPECT_EQ(rows.ties[0], 1);
  EXPECT_EQ(rows.wins[0], 10.5);
  EXPECT_EQ(rows.win_pct[0], 10.5 / 17);
  EXPECT_EQ(rows.conf_pct[0], 10.5 / 17);
  EXPECT_EQ(rows.div_pct[0], 0.0);
  EXPECT_EQ(rows.pf[0], 3.0 * 17);
  EXPECT_EQ(rows.pa[0], 3.0 * 17 - 8.0);
  EXPECT_EQ(rows.sov[0], 6.5 / 17);
  EXPECT_EQ(rows.sos[1], 10.5 / 17);
  EXPECT_EQ(rows.exit, (std::vector<int>{0, 5}));
}

TEST(ComputeStandings, ValidatesGamesBeforeTheSeasonStatus) {
  StandingsRun run;
  run.rows.n_sims = 2;
  run.rows.add(1, 0, 1, 3);
  run.status = {1};
  EXPECT_THROW(
      {
        try {
          run.compute();
        } catch (const EngineError& e) {
          EXPECT_STREQ(e.what(), "Need one regular season status per season");
          throw;
        }
      },
      EngineError);
  run.rows.add(3, 0, 1, 3);
  try {
    run.compute();
    ADD_FAILURE() << "no error";
  } catch (const EngineError& e) {
    EXPECT_STREQ(e.what(), "Invalid season id");
  }
  run.league.team_division[0] = 8;
  try {
    run.compute();
    ADD_FAILURE() << "no error";
  } catch (const EngineError& e) {
    EXPECT_STREQ(e.what(), "Invalid division or conference id");
  }
}

TEST(ComputeStandings, ChecksForInterruptsEveryThousandSeasons) {
  StandingsRun run;
  run.rows.n_sims = 2500;
  run.status.assign(2500, 1);
  run.compute();
  EXPECT_EQ(run.interrupts, 2);
}

TEST(ComputeStandings, RankingBeyondTheRangeStillRanks) {
  StandingsRun run = full_seasons(1);
  run.options.ranking = -1;
  StandingsRows rows = run.compute();
  EXPECT_FALSE(all_missing(rows.div_rank));
  EXPECT_TRUE(all_missing(rows.conf_rank));
  run.options.ranking = 4;
  rows = run.compute();
  EXPECT_EQ(std::count(rows.conf_rank.begin(), rows.conf_rank.end(), kMissing), 32 - 14);
  EXPECT_TRUE(all_missing(rows.draft_rank));
}

TEST(StandingsRows, ReserveBeyondAVectorFails) {
  StandingsRows rows;
  EXPECT_THROW(rows.reserve(static_cast<std::size_t>(-1)), std::length_error);
}

}  // namespace
}  // namespace gridstat
