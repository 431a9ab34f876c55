#include "season/season_data.h"

#include <gtest/gtest.h>

#include "support/full_season.h"
#include "support/game_rows.h"
#include "support/season_builder.h"

namespace gridstat {
namespace {

using testing::game;
using testing::playoff;
using testing::scored;
using testing::season_of;

TEST(SeasonData, ScoredWinCountsRecordPointsAndHeadToHead) {
  const SeasonData s = season_of({scored(7, 3, 17, 24)}, true);
  EXPECT_EQ(s.games[3], 1);
  EXPECT_EQ(s.half_wins[3], 2);
  EXPECT_EQ(s.wins[3], 1);
  EXPECT_EQ(s.points_for[3], 24.0);
  EXPECT_EQ(s.points_against[3], 17.0);
  EXPECT_EQ(s.half_wins[7], 0);
  EXPECT_EQ(s.losses[7], 1);
  EXPECT_EQ(s.points_for[7], 17.0);
  EXPECT_EQ(s.points_against[7], 24.0);
  EXPECT_EQ(s.net_points_vs[3][7], 7.0);
  EXPECT_EQ(s.net_points_vs[7][3], -7.0);
  // Teams 3 and 7 share a conference but not a division.
  EXPECT_EQ(s.division_games[3], 0);
  EXPECT_EQ(s.conference_games[3], 1);
  EXPECT_EQ(s.conference_net_points[7], -7.0);
  EXPECT_EQ(s.victory_half_wins[3], 0);
  EXPECT_EQ(s.victory_games[3], 1);
  EXPECT_EQ(s.schedule_games[7], 1);
}

TEST(SeasonData, WithoutScoresEverySideScoresThree) {
  const SeasonData s = season_of({scored(7, 3, 17, 24)}, false);
  EXPECT_EQ(s.points_for[3], 3.0);
  EXPECT_EQ(s.points_for[7], 3.0);
  EXPECT_EQ(s.points_against[3], -4.0);
  EXPECT_EQ(s.points_against[7], 10.0);
}

TEST(SeasonData, TieGivesHalfWinsAndNoStrengthOfVictory) {
  const SeasonData s = season_of({game(0, 1, 0.0), game(2, 0, -3.0)});
  EXPECT_EQ(s.ties[0], 1);
  EXPECT_EQ(s.ties[1], 1);
  EXPECT_EQ(s.half_wins[1], 1);
  EXPECT_EQ(s.victory_games[1], 0);
  EXPECT_EQ(s.division_half_wins[0], 1);
  // Strengths use the final records: team 2 beat team 0, which ends 0-1-1.
  EXPECT_EQ(s.victory_half_wins[2], 1);
  EXPECT_EQ(s.victory_games[2], 2);
  EXPECT_EQ(s.schedule_half_wins[0], 1 + 2);
  EXPECT_EQ(s.schedule_games[0], 1 + 1);
}

TEST(SeasonData, PlayoffGamesSetOnlyTheExitRound) {
  const SeasonData s = season_of({game(0, 1, 3.0), playoff(0, 1, 1, 3.0), playoff(2, 1, 2, -3.0),
                                  playoff(4, 5, 4, -3.0), playoff(6, 7, 4, 0.0)});
  EXPECT_EQ(s.exit[0], 1);
  EXPECT_EQ(s.exit[1], 2);
  EXPECT_EQ(s.exit[4], 5);
  EXPECT_EQ(s.exit[5], 4);
  EXPECT_EQ(s.exit[6], 5);  // a tied final goes to the away team
  EXPECT_EQ(s.exit[7], 4);
  EXPECT_EQ(s.games[1], 1);
  EXPECT_EQ(s.games[4], 0);
  EXPECT_EQ(s.games_vs[0][1], 1);
  EXPECT_EQ(s.points_for[2], 0.0);
}

TEST(SeasonData, PointsRanksSkipTeamsWithoutGames) {
  // Team 31 has no game; teams 0 and 16 score the same, so they share the rank.
  const SeasonData s = season_of({scored(0, 1, 20, 10), scored(16, 17, 20, 30)}, true);
  EXPECT_FALSE(s.all_played());
  EXPECT_EQ(s.league_points_rank[31], 0);
  EXPECT_EQ(s.conference_points_rank[31], 0);
  // Points for: 17 (30), then 0 and 16 (20), then 1 (10); points against:
  // 0 (10), then 1 and 17 (20), then 16 (30).
  EXPECT_EQ(s.league_points_rank[17], 1 + 2);
  EXPECT_EQ(s.league_points_rank[0], 2 + 1);
  EXPECT_EQ(s.league_points_rank[16], 2 + 4);
  EXPECT_EQ(s.league_points_rank[1], 4 + 2);
  EXPECT_EQ(s.conference_points_rank[0], 1 + 1);
  EXPECT_EQ(s.conference_points_rank[1], 2 + 2);
}

TEST(SeasonData, AllPlayedNeedsEveryTeam) {
  std::vector<Game> games;
  for (int t = 0; t < kTeams; t += 2) games.push_back(game(t, t + 1, 1.0));
  EXPECT_TRUE(season_of(games).all_played());
  games.pop_back();
  EXPECT_FALSE(season_of(games).all_played());
}

TEST(SeasonData, RebuildForgetsThePreviousSeason) {
  SeasonData s = season_of({game(0, 1, 3.0)}, false, false);
  s.build({}, testing::standard_league(), false, true);
  EXPECT_EQ(s.games[0], 0);
  EXPECT_EQ(s.games_vs[0][1], 0);
  EXPECT_TRUE(s.regular_season_done);
}

}  // namespace
}  // namespace gridstat

namespace gridstat {
namespace {

// Every field of a full season with ties against a plain count over the
// games, one team at a time.
TEST(SeasonData, FullSeasonMatchesAGameByGameCount) {
  testing::GameRows rows;
  testing::add_full_season(rows, 1, 17, 5);
  rows.add(1, 3, 9, 0.0);  // and a tie between two teams of one conference
  const GroupedGames grouped = group_games(rows.input());
  const League league = testing::standard_league();
  SeasonData s;
  s.build(grouped.season(1), league, false, true);
  for (int t = 0; t < kTeams; ++t) {
    int games = 0, wins = 0, losses = 0, ties = 0, division_games = 0, division_half_wins = 0;
    int conference_games = 0, conference_half_wins = 0;
    int victory_half_wins = 0, victory_games = 0, schedule_half_wins = 0, schedule_games = 0;
    double conference_net = 0.0, against = 0.0;
    for (const Game& g : grouped.games) {
      if (g.home != t && g.away != t) continue;
      const int o = g.home == t ? g.away : g.home;
      const double margin = g.home == t ? g.result : -g.result;
      const int value = margin > 0 ? 2 : (margin == 0 ? 1 : 0);
      ++games;
      wins += margin > 0;
      losses += margin < 0;
      ties += margin == 0;
      if (league.team_division[o] == league.team_division[t]) {
        ++division_games;
        division_half_wins += value;
      }
      if (league.team_conference[o] == league.team_conference[t]) {
        ++conference_games;
        conference_half_wins += value;
        conference_net += margin;
      }
      against += 3.0 - margin;
      schedule_half_wins += s.half_wins[o];
      schedule_games += s.games[o];
      if (margin > 0) {
        victory_half_wins += s.half_wins[o];
        victory_games += s.games[o];
      }
    }
    EXPECT_EQ(s.games[t], games) << t;
    EXPECT_EQ(s.wins[t], wins) << t;
    EXPECT_EQ(s.losses[t], losses) << t;
    EXPECT_EQ(s.ties[t], ties) << t;
    EXPECT_EQ(s.half_wins[t], 2 * wins + ties) << t;
    EXPECT_EQ(s.division_games[t], division_games) << t;
    EXPECT_EQ(s.division_half_wins[t], division_half_wins) << t;
    EXPECT_EQ(s.conference_games[t], conference_games) << t;
    EXPECT_EQ(s.conference_half_wins[t], conference_half_wins) << t;
    EXPECT_EQ(s.conference_net_points[t], conference_net) << t;
    EXPECT_EQ(s.points_for[t], 3.0 * games) << t;
    EXPECT_EQ(s.points_against[t], against) << t;
    EXPECT_EQ(s.victory_half_wins[t], victory_half_wins) << t;
    EXPECT_EQ(s.victory_games[t], victory_games) << t;
    EXPECT_EQ(s.schedule_half_wins[t], schedule_half_wins) << t;
    EXPECT_EQ(s.schedule_games[t], schedule_games) << t;
    for (int o = 0; o < kTeams; ++o) {
      EXPECT_EQ(s.games_vs[t][o], s.games_vs[o][t]);
      EXPECT_EQ(s.half_wins_vs[t][o] + s.half_wins_vs[o][t], 2 * s.games_vs[t][o]);
      EXPECT_EQ(s.net_points_vs[t][o], -s.net_points_vs[o][t]);
    }
  }
  EXPECT_GT(s.ties[3], 0);
}

// Both points ranks of a scored season with many equal totals, against a
// plain count over the teams with games; team 31 has none.
TEST(SeasonData, PointsRanksMatchAPlainCount) {
  testing::GameRows all;
  testing::add_full_season(all, 1, 17, 11);
  testing::GameRows rows;
  for (std::size_t i = 0; i < all.sim.size(); ++i) {
    if (all.away[i] != 31 && all.home[i] != 31)
      rows.add(1, all.away[i], all.home[i], all.result[i]);
  }
  rows.has_scores = true;
  const GroupedGames grouped = group_games(rows.input());
  const League league = testing::standard_league();
  SeasonData s;
  s.build(grouped.season(1), league, true, true);
  const auto rank_among = [&](int t, bool same_conference_only) {
    int rank = 2;
    for (int o = 0; o < kTeams; ++o) {
      if (s.games[o] == 0) continue;
      if (same_conference_only && league.team_conference[o] != league.team_conference[t]) continue;
      rank += s.points_for[o] > s.points_for[t];
      rank += s.points_against[o] < s.points_against[t];
    }
    return rank;
  };
  for (int t = 0; t < 31; ++t) {
    EXPECT_EQ(s.league_points_rank[t], rank_among(t, false)) << t;
    EXPECT_EQ(s.conference_points_rank[t], rank_among(t, true)) << t;
  }
  EXPECT_EQ(s.league_points_rank[31], 0);
  EXPECT_EQ(s.conference_points_rank[31], 0);
}

}  // namespace
}  // namespace gridstat

#include <cstddef>
#include <cstring>
#include <random>
#include <string>

#include "support/fixture_seasons.h"

namespace gridstat {
namespace {

// A season split into its played and open games.
struct SplitSeason {
  std::string name;
  std::vector<Game> played;
  std::vector<Game> open;
  bool use_scores = false;
};

// An example season played up to `week`, every later game open, playoff
// games included.
SplitSeason example_after(const std::string& name, int week, bool use_scores) {
  SplitSeason split{name + " after week " + std::to_string(week), {}, {}, use_scores};
  for (const testing::FixtureGame& g : testing::example_season(name).games) {
    (g.week <= week ? split.played : split.open).push_back(g.game);
  }
  return split;
}

// Few games: most teams have none, the played games hold a tie and a
// playoff game, and the open games are rematches of played ones besides new
// pairs. Team 0's margins 0.2, 0.3 and then 0.1 sum to another double when
// the open game is added first.
SplitSeason few_games() {
  return {"few games",
          {game(0, 1, 0.0), game(1, 0, 0.2), game(2, 0, 0.3), game(16, 5, -2.25),
           playoff(2, 3, 1, 7.0), game(20, 21, 1.0)},
          {game(1, 0, 0.1), game(5, 16, 0.0), game(1, 2, -1.0), game(30, 14, 2.0)}};
}

// The open games with results: "played" keeps the games' own margins, the
// others set every margin as a completion does (-1 away win, 0 tie, 1 home
// win), fixed or drawn with ties one time in four.
std::vector<Game> completed(std::vector<Game> open, const std::string& how, unsigned seed) {
  std::mt19937 engine(seed);
  for (Game& g : open) {
    if (how == "home wins") g.result = 1.0;
    if (how == "away wins") g.result = -1.0;
    if (how == "ties") g.result = 0.0;
    if (how != "random") continue;
    const int draw = std::uniform_int_distribution<int>(0, 3)(engine);
    g.result = draw == 0 ? 0.0 : (draw % 2 == 0 ? 1.0 : -1.0);
  }
  return open;
}

// The first byte at which two seasons' aggregates differ, -1 when none does:
// doubles are compared bit for bit.
std::ptrdiff_t first_difference(const SeasonData& a, const SeasonData& b) {
  const auto* x = reinterpret_cast<const unsigned char*>(&a);
  const auto* y = reinterpret_cast<const unsigned char*>(&b);
  for (std::size_t k = 0; k < offsetof(SeasonData, regular_season_done); ++k) {
    if (x[k] != y[k]) return static_cast<std::ptrdiff_t>(k);
  }
  if (a.regular_season_done != b.regular_season_done) {
    return static_cast<std::ptrdiff_t>(offsetof(SeasonData, regular_season_done));
  }
  return -1;
}

TEST(PlayedAggregates, CompletionAndExtensionGiveTheFullBuildBitForBit) {
  const League league = testing::fixture_league();
  const std::vector<SplitSeason> seasons = {
      example_after("season_a", 0, false),  example_after("season_a", 8, false),
      example_after("season_b", 16, true),  example_after("season 3", 12, false),
      example_after("season 7", 30, false), few_games(),
  };
  SeasonData incremental;  // reused, as the runner reuses its own
  for (const SplitSeason& season : seasons) {
    const PlayedAggregates played(season.played, league, season.use_scores);
    unsigned seed = 1;
    for (const std::string how : {"played", "home wins", "away wins", "ties", "random", "random"}) {
      const std::vector<Game> open = completed(season.open, how, ++seed);
      for (const bool done : {true, false}) {
        std::vector<Game> all = season.played;
        all.insert(all.end(), open.begin(), open.end());
        SeasonData full;
        full.build(all, league, season.use_scores, done);
        played.complete(open, done, incremental);
        EXPECT_EQ(first_difference(incremental, full), -1) << season.name << ", " << how;
        // Without the points ranks, every other byte the same.
        SeasonData unranked = full;
        unranked.conference_points_rank.fill(0);
        unranked.league_points_rank.fill(0);
        played.complete_records(open, done, incremental);
        EXPECT_EQ(first_difference(incremental, unranked), -1)
            << season.name << ", " << how << ", records";
        // Half the open games taken as played first, the rest completing.
        const auto half = std::span<const Game>(open).first(open.size() / 2);
        played.extended(half).complete(std::span<const Game>(open).subspan(half.size()), done,
                                       incremental);
        EXPECT_EQ(first_difference(incremental, full), -1)
            << season.name << ", " << how << ", extended";
      }
    }
  }
}

}  // namespace
}  // namespace gridstat
