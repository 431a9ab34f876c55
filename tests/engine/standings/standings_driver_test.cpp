/*
 * Runs whole simulations through compute_standings and checks the rows that come back, the order
 * of the input checks and the limits on size. A test fills a StandingsRun with games, a league,
 * statuses and options, and compute() passes them on with an empty toss script and a counter for
 * interrupt checks. Rows come out season by season, and within a season by division, so many tests
 * find a team's row by position. Seasons are numbered from 1, and each needs a status, even one
 * without games. The later tests cover refused options, oversized season counts and totals beyond
 * the range of a 32-bit int.
 */
#include "standings/standings_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <numeric>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "season/scripted_tosses.h"
#include "standings/rank_result.h"
#include "support/error_message.h"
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
    // Divisions 0 to 3 form conference 0 and 4 to 7 conference 1. Team 13, for example, is in
    // division 5 and conference 1. Each division stays within one conference, which the conference
    // ranks require.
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
    // Set on each call, so a test can replace status between two calls to compute() without
    // touching the options.
    options.season_status = status;
    ScriptedTosses tosses({});
    // The counter is never reset, so it adds up over repeated calls on the same run.
    return compute_standings(rows.input(), league, options, tosses, [&] { ++interrupts; });
  }
};

// Builds seasons 1 to n_sims, each with games for every team, and marks them all as finished. The
// status list gets exactly one entry per season, since any other length is refused.
StandingsRun full_seasons(int n_sims, int rounds = 17) {
  StandingsRun run;
  run.rows.n_sims = n_sims;
  run.rows.has_scores = true;
  for (int s = 1; s <= n_sims; ++s) add_full_season(run.rows, s, rounds, s);
  run.status.assign(n_sims, 1);
  return run;
}

// An empty column passes as well, because all_of holds when there is nothing to test.
bool all_missing(const std::vector<int>& column) {
  return std::all_of(column.begin(), column.end(), [](int v) { return v == kMissing; });
}

TEST(ComputeStandings, RankingZeroListsTeamsByDivisionThenId) {
  StandingsRun run = full_seasons(1);
  run.league = interleaved_league();
  run.options.ranking = 0;
  const StandingsRows rows = run.compute();
  // The list starts 0, 8, 16, 24, 1, 9, so ordering by team id alone would not match it.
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
  // The loops below index up to row 63, so a wrong row count has to stop the test here.
  ASSERT_EQ(rows.sim.size(), 64u);
  for (int s = 0; s < 2; ++s) {
    std::set<int> draft;
    std::vector<int> conference_places[2];
    for (int i = 32 * s; i < 32 * (s + 1); ++i) {
      EXPECT_EQ(rows.sim[i], s + 1);
      // Row 37, for example, is in the second season: 37 % 4 + 1 gives division rank 2, and 37 %
      // 32 / 4 gives division 1.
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
    // 32 different whole numbers with lowest 1 and highest 32 mean that every pick is given
    // exactly once.
    EXPECT_EQ(draft.size(), 32u);
    EXPECT_EQ(*draft.begin(), 1);
    EXPECT_EQ(*draft.rbegin(), 32);
  }
}

// With ranking 2 and seven seeds, the other nine teams of each conference report kMissing. The
// lists leave those out and must then hold exactly 1 to 7. Draft ranks need ranking 3, so they are
// missing throughout.
TEST(ComputeStandings, SeedsLimitTheReportedConferenceRanks) {
  StandingsRun run = full_seasons(1);
  run.options.ranking = 2;
  const StandingsRows rows = run.compute();
  std::vector<int> places[2];
  for (std::size_t i = 0; i < rows.team.size(); ++i) {
    EXPECT_LE(rows.conf_rank[i], 7);
    // In the standard league teams 0 to 15 form conference 0 and 16 to 31 conference 1.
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
  // The pairs 0-1 to 28-29 cover thirty teams, and the next game adds 30 with a win over 0, which
  // leaves only 31 without a game.
  for (int t = 0; t < 30; t += 2) run.rows.add(1, t, t + 1, 3);
  run.rows.add(1, 30, 0, -3);
  add_full_season(run.rows, 3, 6, 7);
  run.status = {1, 1, 1};
  const StandingsRows rows = run.compute();
  // Rows are grouped by season and season 2 has none, so this count is also the index of the first
  // row of season 3.
  const auto first_season = std::count(rows.sim.begin(), rows.sim.end(), 1);
  EXPECT_EQ(first_season, 31);
  EXPECT_EQ(std::count(rows.sim.begin(), rows.sim.end(), 2), 0);
  EXPECT_EQ(std::count(rows.sim.begin(), rows.sim.end(), 3), 32);
  // The search stops at the end of season 1, because 31 does have a row in season 3.
  EXPECT_EQ(std::find(rows.team.begin(), rows.team.begin() + first_season, 31),
            rows.team.begin() + first_season);
  for (int i = 0; i < first_season; ++i) {
    EXPECT_EQ(rows.div_rank[i], kMissing);
    EXPECT_EQ(rows.draft_rank[i], kMissing);
  }
  // Ranks are withheld season by season: one team short in season 1 does not affect the full
  // season 3.
  EXPECT_NE(rows.div_rank[first_season], kMissing);
}

TEST(ComputeStandings, RowValues) {
  // Team 0: 10 wins, 6 losses and a tie, all against team 8; team 8 beat
  // team 4 in the final.
  StandingsRun run;
  for (int i = 0; i < 10; ++i) run.rows.add(1, 8, 0, 2);
  for (int i = 0; i < 6; ++i) run.rows.add(1, 8, 0, -2);
  run.rows.add(1, 0, 8, 0);
  // The final counts only towards the exit, where its winner gets 5. Team 8 keeps its regular
  // season record, and team 4, with no other game, gets no row.
  run.rows.add(1, 8, 4, -1, 4);
  run.status = {0};
  run.options.ranking = 0;
  const StandingsRows rows = run.compute();
  ASSERT_EQ(rows.team, (std::vector<int>{0, 8}));
  EXPECT_EQ(rows.games[0], 17);
  EXPECT_EQ(rows.true_wins[0], 10);
  EXPECT_EQ(rows.losses[0], 6);
  EXPECT_EQ(rows.ties[0], 1);
  // A tie counts as half a win: 10 + 0.5.
  EXPECT_EQ(rows.wins[0], 10.5);
  EXPECT_EQ(rows.win_pct[0], 10.5 / 17);
  EXPECT_EQ(rows.conf_pct[0], 10.5 / 17);
  // Teams 0 and 8 share a conference but not a division, so the conference percentage equals the
  // overall one, and a team without division games gets 0.
  EXPECT_EQ(rows.div_pct[0], 0.0);
  EXPECT_EQ(rows.pf[0], 3.0 * 17);
  // Ten wins and six losses by 2 points each leave a net of 20 - 12 = 8.
  EXPECT_EQ(rows.pa[0], 3.0 * 17 - 8.0);
  // All ten wins came against team 8, whose 6-10-1 record is 6.5/17. Team 8 in turn played only
  // team 0, so its strength of schedule is 10.5/17.
  EXPECT_EQ(rows.sov[0], 6.5 / 17);
  EXPECT_EQ(rows.sos[1], 10.5 / 17);
  EXPECT_EQ(rows.exit, (std::vector<int>{0, 5}));
}

// Each new fault is added while the earlier ones stay in place, so the message shows which check
// runs first: league ids, then the games, then the number of statuses.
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
          // Throwing again lets EXPECT_THROW check the type too, and makes a call that does not
          // throw fail.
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
  for (int s = 1; s <= 2500; ++s) run.rows.add(s, 0, 1, 3);
  run.status.assign(2500, 1);
  run.compute();
  // 2500 seasons hold two full thousands. A further check at the start or the end would make it
  // three.
  EXPECT_EQ(run.interrupts, 2);
}

// Teams a and b trade conferences, so both their divisions straddle them.
void swap_conferences(League& league, int a, int b) {
  std::swap(league.team_conference[a], league.team_conference[b]);
}

// Returns "" when compute() finishes without an error, so accepted and refused calls can share one
// table.
std::string standings_error(StandingsRun& run) {
  return testing::error_message([&] { run.compute(); });
}

struct OptionCase {
  const char* name;
  std::function<void(StandingsRun&)> change;
  const char* message;  // "" when the call is valid
};

// Options without a meaning are refused after the games and the length of
// the statuses have been checked; the ends of every range are accepted.
TEST(ComputeStandings, RefusesOptionsOutsideTheirRanges) {
  // The lowest int plays the part of NA in the cases below.
  const int na = std::numeric_limits<int>::min();
  // These helpers return a change to apply later, so they capture by value: a reference to the
  // parameter would dangle once the helper has returned.
  const auto ranking = [](int level) {
    return [=](StandingsRun& r) { r.options.ranking = level; };
  };
  const auto depth = [](int d) { return [=](StandingsRun& r) { r.options.depth = d; }; };
  const auto seeds = [](int n) { return [=](StandingsRun& r) { r.options.seeds = n; }; };
  const auto status = [](std::vector<int> v) { return [=](StandingsRun& r) { r.status = v; }; };
  const auto straddling = [](int level) {
    return [=](StandingsRun& r) {
      // Team 3 belongs to division 0 and team 16 to division 4, so the swap splits both. Only
      // rankings that reach the conferences refuse this; ranking 1 still works.
      swap_conferences(r.league, 3, 16);
      r.options.ranking = level;
    };
  };
  // The list {2, 1} is wrong twice, in its length for one season and in the value 2. The length is
  // reported, which shows that it is checked first.
  const OptionCase cases[] = {
      {"ranking 0", ranking(0), ""},
      {"depth 0", depth(0), ""},
      {"seeds 0", seeds(0), ""},
      {"seeds 16", seeds(16), ""},
      {"season in progress", status({0}), ""},
      {"ranking 9", ranking(9), "Invalid ranking level"},
      {"ranking -1", ranking(-1), "Invalid ranking level"},
      {"ranking 4", ranking(4), "Invalid ranking level"},
      {"depth -1", depth(-1), "Invalid tiebreaking depth"},
      {"depth 4", depth(4), "Invalid tiebreaking depth"},
      {"depth NA", depth(na), "Invalid tiebreaking depth"},
      {"seeds 99", seeds(99), "Invalid number of playoff seeds"},
      {"seeds -1", seeds(-1), "Invalid number of playoff seeds"},
      {"seeds NA", seeds(na), "Invalid number of playoff seeds"},
      {"status 2", status({2}), "Invalid regular season status"},
      {"status NA", status({na}), "Invalid regular season status"},
      {"statuses before options", status({2, 1}), "Need one regular season status per season"},
      {"divisions across conferences", straddling(2),
       "Conference ranks need every division within one conference"},
      {"divisions across conferences, division ranks only", straddling(1), ""},
  };
  for (const OptionCase& c : cases) {
    // A new run for each case keeps one change from leaking into the next.
    StandingsRun run = full_seasons(1);
    c.change(run);
    EXPECT_EQ(standings_error(run), c.message) << c.name;
  }
}

// Seasons without games answer nothing, so a call may hold only a few more
// of them than it has games: the rows reserved and the seasons walked follow
// the seasons with games, and a season number far beyond them is refused
// before anything is sized by it.
TEST(ComputeStandings, SeasonsFarBeyondTheGamesAreRefused) {
  StandingsRun run;
  run.rows.add(1, 0, 1, 3).add(2, 2, 3, 3);
  std::size_t reserved = 0;
  const auto count_reserve = [&](StandingsRun& r) {
    r.status.assign(static_cast<std::size_t>(r.rows.n_sims), 1);
    r.options.season_status = r.status;
    ScriptedTosses tosses({});
    // The first callback receives the number of rows to make room for, and the second drops the
    // rows, since only the reservation matters here.
    const StandingsOutput output{[&](std::size_t n) { reserved = n; },
                                 [](std::span<const StandingsRow>) {}};
    write_standings(
        r.rows.input(), r.league, r.options, tosses, [] {}, output);
  };
  // Two games allow up to 2 + 1000 = 1002 seasons, so 1003 is the first count refused.
  run.rows.n_sims = 1002;
  count_reserve(run);
  EXPECT_EQ(reserved, 4u) << "two rows for each season with its one game";
  run.rows.n_sims = 1003;
  EXPECT_THROW(count_reserve(run), EngineError);
  run.rows.n_sims = 2000000000;
  // The statuses are left empty, so a check of their length would fail first if it ran before the
  // one on n_sims. These calls use compute() because count_reserve sizes the statuses by n_sims,
  // which must not happen with two billion or -1.
  run.status.clear();
  EXPECT_EQ(standings_error(run), "n_sims may exceed the number of games by at most 1000");
  run.rows.n_sims = -1;
  EXPECT_EQ(standings_error(run), "Invalid number of seasons");
}

// A season of 3000 copies of one schedule: every team plays 51000 games,
// and the strengths of victory and schedule sum opponents' records to
// beyond 2^31. Every count grows 3000-fold and every strength 3000^2-fold,
// so every percentage, rank and label is the schedule's own.
TEST(ComputeStandings, AScheduleRepeatedManyTimesRanksAsTheScheduleItself) {
  StandingsRun once = full_seasons(1);
  StandingsRun repeated;
  repeated.rows.has_scores = true;
  repeated.status = {1};
  const GameRows& schedule = once.rows;
  const std::size_t copies = 3000;
  for (auto* column :
       {&repeated.rows.sim, &repeated.rows.type, &repeated.rows.away, &repeated.rows.home}) {
    column->reserve(copies * schedule.sim.size());
  }
  for (std::size_t k = 0; k < copies; ++k) {
    // Generic, so that it serves columns of different element types. The copies keep season id 1,
    // which puts all the games into a single season.
    const auto append = [](auto& to, const auto& from) {
      to.insert(to.end(), from.begin(), from.end());
    };
    append(repeated.rows.sim, schedule.sim);
    append(repeated.rows.type, schedule.type);
    append(repeated.rows.away, schedule.away);
    append(repeated.rows.home, schedule.home);
    append(repeated.rows.result, schedule.result);
    append(repeated.rows.away_score, schedule.away_score);
    append(repeated.rows.home_score, schedule.home_score);
  }
  const StandingsRows a = once.compute();
  const StandingsRows b = repeated.compute();
  // The loop below indexes both results by the rows of a, so the team lists have to match first.
  ASSERT_EQ(b.team, a.team);
  for (std::size_t i = 0; i < a.team.size(); ++i) {
    EXPECT_EQ(b.games[i], 3000 * a.games[i]);
    // 46341 is the smallest whole number whose square exceeds 2^31, and the strengths grow with
    // the square of the games played.
    EXPECT_GT(b.games[i], 46341) << "strengths pass 2^31";
  }
  // Exact comparison of doubles works here because scaling leaves the quotient unchanged: 10/17
  // and 30000/51000 round to the same double.
  EXPECT_EQ(b.win_pct, a.win_pct);
  EXPECT_EQ(b.sov, a.sov);
  EXPECT_EQ(b.sos, a.sos);
  for (auto column :
       {&StandingsRows::div_rank, &StandingsRows::div_label, &StandingsRows::conf_rank,
        &StandingsRows::conf_label, &StandingsRows::draft_rank, &StandingsRows::draft_label}) {
    EXPECT_EQ(b.*column, a.*column);
  }
}

TEST(StandingsRows, ReserveBeyondAVectorFails) {
  StandingsRows rows;
  // Cast to size_t, -1 is the largest possible size, beyond max_size() of any vector, so reserve
  // throws before it allocates.
  EXPECT_THROW(rows.reserve(static_cast<std::size_t>(-1)), std::length_error);
}

}  // namespace
}  // namespace gridstat
