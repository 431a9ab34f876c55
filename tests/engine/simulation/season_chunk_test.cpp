/*
 * Plays the same seasons twice from the same random seed, once through SeasonChunk and once
 * through the separate week, standings, bracket and draft routines, and requires identical rows,
 * margins, playoff games and counts. Chained is the reference: it keeps ratings, margins and one
 * random stream as members, and each stage reads what the stage before left there. Because both
 * sides draw from equal streams, the comparison also fixes the order of the draws: a draw added,
 * dropped or moved on one side shifts every later one.
 */
#include "simulation/season_chunk.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "rating/elo_week.h"
#include "standings/draft_ranks_driver.h"
#include "standings/standings_driver.h"
#include "support/full_season.h"
#include "support/game_rows.h"
#include "support/league_fixture.h"
#include "support/seeded_random.h"
#include "support/standings_table.h"

namespace gridstat {
namespace {

using testing::add_full_season;
using testing::column;
using testing::GameRows;
using testing::SeededRandom;
using testing::standard_league;

// A schedule of `weeks` weeks in which every team plays once a week, the
// first `played` weeks with their results; the rated games are every game,
// or only the open ones.
struct ScheduleRows {
  // rated_weeks holds offsets into rated: week w covers rated[rated_weeks[w]] up to but not
  // including rated[rated_weeks[w + 1]], so there is one entry more than there are weeks.
  std::vector<int> away, home, home_field, amplify, result, rated, rated_weeks;
  std::vector<double> home_adjust;

  Schedule view() const {
    return {away, home, home_adjust, home_field, amplify, result, rated, rated_weeks};
  }
};

ScheduleRows schedule_of(int weeks, int played, bool rate_played) {
  GameRows rows;
  add_full_season(rows, 1, weeks, 7);
  ScheduleRows schedule;
  schedule.rated_weeks.push_back(0);
  for (std::size_t g = 0; g < rows.away.size(); ++g) {
    // Rows are taken as 16 games a week in order, so game 40 falls in week 2, counting from 0.
    const int week = static_cast<int>(g) / 16;
    schedule.away.push_back(rows.away[g]);
    schedule.home.push_back(rows.home[g]);
    schedule.home_adjust.push_back(g % 5 == 0 ? 3.5 : 0.0);
    schedule.home_field.push_back(g % 7 != 0);
    schedule.amplify.push_back(0);
    const bool open = week >= played;
    schedule.result.push_back(open ? kNaInteger : static_cast<int>(rows.result[g]));
    if (open || rate_played) schedule.rated.push_back(static_cast<int>(g));
    // Closed after a week's last game even if none of its games is rated, which leaves an empty
    // week with two equal offsets. With 9 of 17 weeks played and only open games rated, the
    // offsets are ten zeros, then 16, 32 and so on to 128.
    if (g % 16 == 15) schedule.rated_weeks.push_back(static_cast<int>(schedule.rated.size()));
  }
  return schedule;
}

std::vector<double> spread_ratings() {
  std::vector<double> ratings;
  // 11 and 32 share no factor, so (t * 11) % 32 takes each value once and no two teams start
  // level: the ratings run from 1372 to 1620 in steps of 8.
  for (int t = 0; t < kTeams; ++t) ratings.push_back(1500 + 8 * ((t * 11) % 32 - 16));
  return ratings;
}

// What the chunk gives: its standings rows, margins, playoff games and counts.
struct ChunkRun {
  std::vector<StandingsRow> rows;
  std::vector<int> results;
  std::vector<PlayedGame> playoffs;
  SeasonCounts counts;
};

// Runs the four stages in the order the chunk needs, all on one random stream; ranks depend on the
// margins, the bracket on the ranks, and the draft on the playoff exits. The draft also fills the
// counts and hands over the finished lines season by season.
ChunkRun run_chunk(const ScheduleRows& schedule, const ChunkOptions& options, unsigned seed) {
  SeededRandom random(seed);
  SeasonChunk chunk(schedule.view(), standard_league(), options);
  chunk.play_regular_season(spread_ratings(), random);
  chunk.rank(random);
  chunk.play_playoffs(random);
  ChunkRun run;
  chunk.draft(random, run.counts, [&](int s, std::span<const TeamLine> lines) {
    // The chunk counts seasons from 0, the standings rows from 1.
    for (const TeamLine& line : lines) run.rows.push_back(standings_row(s + 1, line));
  });
  run.results.assign(chunk.results().begin(), chunk.results().end());
  run.playoffs.assign(chunk.playoff_games().begin(), chunk.playoff_games().end());
  return run;
}

// The same seasons through the week, standings and draft routines, each
// called for all seasons at once, as a caller of those routines chains them.
class Chained {
 public:
  // Lays out one rating per team for every season, season by season, and gives each season its own
  // copy of the schedule's results. The schedule is held by reference and must outlive this
  // object.
  Chained(const ScheduleRows& schedule, const ChunkOptions& options, unsigned seed)
      : schedule_(schedule), options_(options), random_(seed) {
    for (int s = 1; s <= options.seasons; ++s) {
      for (int t = 0; t < kTeams; ++t) {
        row_season_.push_back(s);
        row_team_.push_back(t);
      }
      const auto start = spread_ratings();
      elo_.insert(elo_.end(), start.begin(), start.end());
      run_.results.insert(run_.results.end(), schedule.result.begin(), schedule.result.end());
    }
  }

  // Meant for one call per object: ratings, margins and the random stream move on as it runs, and
  // a second call would append its playoff games to the first call's.
  ChunkRun run() {
    play_weeks();
    GameRows games;
    games.n_sims = options_.seasons;
    const std::size_t n = schedule_.away.size();
    for (int s = 0; s < options_.seasons; ++s) {
      for (std::size_t g = 0; g < n; ++g) {
        // Margins lie season after season, n games each. With 17 weeks n is 272, so game 5 of the
        // second season (s = 1) is at 277.
        games.add(s + 1, schedule_.away[g], schedule_.home[g], run_.results[s * n + g]);
      }
    }
    const std::vector<int> done(options_.seasons, 1);
    run_.rows = testing::standings_rows(games.input(), standard_league(),
                                        {2, kTeamsPerConference, options_.depth, done}, random_);
    play_playoffs();
    // The exits must be in the rows before the columns below are copied out, since the draft order
    // reads them.
    for (StandingsRow& row : run_.rows) row.exit = exits_[(row.sim - 1) * kTeams + row.team];
    const std::vector<int> sim = column(run_.rows, &StandingsRow::sim);
    const std::vector<int> team = column(run_.rows, &StandingsRow::team);
    const std::vector<int> div_rank = column(run_.rows, &StandingsRow::div_rank);
    const std::vector<int> conf_rank = column(run_.rows, &StandingsRow::conf_rank);
    const std::vector<int> exit = column(run_.rows, &StandingsRow::exit);
    const DraftRanks draft =
        compute_draft_ranks(games.input(), standard_league(),
                            {sim, team, div_rank, conf_rank, exit}, options_.depth, random_, [] {});
    for (std::size_t i = 0; i < run_.rows.size(); ++i) {
      run_.rows[i].draft_rank = draft.draft_rank[i];
      run_.rows[i].draft_label = draft.draft_label[i];
    }
    return run_;
  }

 private:
  struct Games {
    std::vector<int> season, away, home, home_field, amplify, result;
    std::vector<double> home_adjust;
  };

  // Simulates one batch of games for all seasons, stores the new ratings in elo_ for the next
  // batch and returns the margins in the order of the games. The default model goes through the
  // overload without a model argument, so the cases exercise both overloads.
  std::vector<int> play(const Games& g) {
    const EloGames games{g.season,     g.away,    g.home,  g.home_adjust,
                         g.home_field, g.amplify, g.result};
    const EloTeams teams{row_season_, row_team_, elo_};
    if (options_.model == EloModel{}) {
      const EloWeek week = simulate_elo_week(games, teams, random_);
      elo_ = week.elo;
      return week.result;
    }
    std::vector<int> result(g.season.size());
    // The new ratings get a buffer of their own because elo_ is an input of the same call.
    std::vector<double> elo(elo_.size()), away_elo(result.size()), home_elo(result.size());
    simulate_elo_week(games, teams, options_.model, random_, {result, elo, away_elo, home_elo});
    elo_ = elo;
    return result;
  }

  void play_weeks() {
    const std::size_t n = schedule_.away.size();
    const auto& weeks = schedule_.rated_weeks;
    for (std::size_t w = 0; w + 1 < weeks.size(); ++w) {
      // One batch holds this week's games of every season, season by season. Batching by season
      // instead would change the order of the draws.
      Games week;
      for (int s = 0; s < options_.seasons; ++s) {
        for (int k = weeks[w]; k < weeks[w + 1]; ++k) {
          const int g = schedule_.rated[k];
          week.season.push_back(s + 1);
          week.away.push_back(schedule_.away[g]);
          week.home.push_back(schedule_.home[g]);
          week.home_adjust.push_back(schedule_.home_adjust[g]);
          week.home_field.push_back(schedule_.home_field[g]);
          week.amplify.push_back(schedule_.amplify[g]);
          week.result.push_back(run_.results[s * n + g]);
        }
      }
      const std::vector<int> margins = play(week);
      // Walks seasons and games in the same nested order that filled the batch, so a running index
      // is enough to find each margin's place.
      std::size_t i = 0;
      for (int s = 0; s < options_.seasons; ++s) {
        for (int k = weeks[w]; k < weeks[w + 1]; ++k) {
          run_.results[s * n + schedule_.rated[k]] = margins[i++];
        }
      }
    }
  }

  void play_playoffs() {
    Bracket bracket(options_.seasons, options_.seeds);
    const League league = standard_league();
    for (const StandingsRow& row : run_.rows) {
      // Every season's seeds have to be in place before the first games() call, which throws on an
      // unseeded bracket.
      if (row.conf_rank <= options_.seeds) {
        bracket.seed(row.sim - 1, league.team_conference[row.team], row.conf_rank, row.team);
      }
    }
    exits_.assign(options_.seasons * kTeams, 0);
    for (int round = 1; round <= Bracket::kRounds; ++round) {
      Games games;
      for (const PlayoffGame& g : bracket.games()) {
        games.season.push_back(g.season + 1);
        games.away.push_back(g.away);
        games.home.push_back(g.home);
        games.home_adjust.push_back(0);
        // Only the final, the last round, is played without home field.
        games.home_field.push_back(round < Bracket::kRounds);
        games.amplify.push_back(1);
        games.result.push_back(kNaInteger);
      }
      const std::vector<int> margins = play(games);
      for (std::size_t i = 0; i < margins.size(); ++i) {
        // Recorded before finish_round moves the bracket on to the next round; the games carry
        // seasons from 1, a PlayedGame from 0.
        run_.playoffs.push_back(
            {games.season[i] - 1, round, games.away[i], games.home[i], margins[i]});
      }
      bracket.finish_round(margins, exits_);
    }
  }

  const ScheduleRows& schedule_;
  const ChunkOptions options_;
  SeededRandom random_;
  std::vector<int> row_season_, row_team_;
  std::vector<double> elo_;
  std::vector<int> exits_;
  ChunkRun run_;
};

void expect_same_rows(const std::vector<StandingsRow>& a, const std::vector<StandingsRow>& b) {
  for (const auto field : {&StandingsRow::sim, &StandingsRow::team, &StandingsRow::true_wins,
                           &StandingsRow::ties, &StandingsRow::div_rank, &StandingsRow::div_label,
                           &StandingsRow::conf_rank, &StandingsRow::conf_label, &StandingsRow::exit,
                           &StandingsRow::draft_rank, &StandingsRow::draft_label}) {
    EXPECT_EQ(column(a, field), column(b, field));
  }
  // A second loop because the member pointers in one braced list must share a type. These values
  // are compared exactly, with no tolerance.
  for (const auto field : {&StandingsRow::pa, &StandingsRow::sov, &StandingsRow::sos}) {
    EXPECT_EQ(column(a, field), column(b, field));
  }
}

// The counts of a table of all 32 teams of every season.
void expect_counts_of(const SeasonCounts& counts, const std::vector<StandingsRow>& rows,
                      int seeds) {
  SeasonCounts expected;
  for (const StandingsRow& row : rows) {
    const int t = row.team;
    // Seeds and picks count from 1 and their slots from 0, so seed 1 goes to slot 0, while an exit
    // is its own index.
    if (row.conf_rank <= seeds) ++expected.seed[t][row.conf_rank - 1];
    expected.division[t] += row.div_rank == 1;
    ++expected.exit[t][row.exit];
    ++expected.pick[t][row.draft_rank - 1];
    // Doubling keeps ties whole: 9.5 wins count as 19 half wins.
    expected.half_wins[t] += static_cast<int>(row.wins * 2);
  }
  EXPECT_EQ(counts.seed, expected.seed);
  EXPECT_EQ(counts.division, expected.division);
  EXPECT_EQ(counts.exit, expected.exit);
  EXPECT_EQ(counts.pick, expected.pick);
  EXPECT_EQ(counts.half_wins, expected.half_wins);
}

// One chunk gives what the routines give chained, draw for draw: from week 1
// or from mid-season with only the open games rated, with every seed count
// and at every depth (depth 0 tosses for every tie).
TEST(SeasonChunk, IsTheRoutinesChained) {
  struct Case {
    int played;
    bool rate_played;
    ChunkOptions options;
  };
  // The options are seasons, seeds, depth and model. The last case leaves a single week of 16
  // games open and is the one with a model of its own.
  const Case cases[] = {
      {0, true, {40, 7, 3, {}}},
      {9, false, {25, 5, 2, {}}},
      {9, true, {25, 8, 0, {}}},
      {16, false, {30, 6, 3, {.home_field = 20, .k = 32, .margin_sd = 11}}},
  };
  for (const Case& c : cases) {
    const ScheduleRows schedule = schedule_of(17, c.played, c.rate_played);
    const ChunkRun chunk = run_chunk(schedule, c.options, 11);
    Chained chained(schedule, c.options, 11);
    const ChunkRun expected = chained.run();
    expect_same_rows(chunk.rows, expected.rows);
    EXPECT_EQ(chunk.results, expected.results);
    EXPECT_EQ(chunk.playoffs, expected.playoffs);
    expect_counts_of(chunk.counts, expected.rows, c.options.seeds);
  }
}

}  // namespace
}  // namespace gridstat
