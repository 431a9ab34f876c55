#include "season/season_data.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace gridstat {
namespace {

// Per game only what depends on the order of games or cannot be recovered
// from the head-to-head tables is counted: doubles are summed in game order.
// Results are random in simulated seasons, so nothing branches on them.
void add_side(SeasonData& s, TeamTable<int>& wins_vs, int t, int o, double margin, double points,
              bool same_conference) {
  const int tied = margin == 0;
  s.ties[t] += tied;
  wins_vs[t][o] += margin > 0;
  s.games_vs[t][o] += 1;
  s.half_wins_vs[t][o] += 2 * (margin > 0) + tied;
  s.net_points_vs[t][o] += margin;
  s.conference_net_points[t] += same_conference ? margin : 0.0;
  s.points_for[t] += points;
  s.points_against[t] += points - margin;
}

void add_regular_game(SeasonData& s, TeamTable<int>& wins_vs, const League& league, const Game& g,
                      bool use_scores) {
  const bool same_conference = league.team_conference[g.home] == league.team_conference[g.away];
  add_side(s, wins_vs, g.home, g.away, g.result, use_scores ? g.home_score : 3.0, same_conference);
  add_side(s, wins_vs, g.away, g.home, -g.result, use_scores ? g.away_score : 3.0, same_conference);
}

// Records overall, in the division and in the conference, summed from the
// head-to-head tables once per season instead of game by game.
void add_records(SeasonData& s, const League& league) {
  for (int t = 0; t < kTeams; ++t) {
    int games = 0;
    int half_wins = 0;
    int division_games = 0;
    int division_half_wins = 0;
    int conference_games = 0;
    int conference_half_wins = 0;
    // All-ones masks instead of conditions keep the loop free of branches.
    for (int o = 0; o < kTeams; ++o) {
      const int g = s.games_vs[t][o];
      const int h = s.half_wins_vs[t][o];
      const int same_division =
          -static_cast<int>(league.team_division[o] == league.team_division[t]);
      const int same_conference =
          -static_cast<int>(league.team_conference[o] == league.team_conference[t]);
      games += g;
      half_wins += h;
      division_games += g & same_division;
      division_half_wins += h & same_division;
      conference_games += g & same_conference;
      conference_half_wins += h & same_conference;
    }
    s.games[t] = games;
    s.half_wins[t] = half_wins;
    s.wins[t] = (half_wins - s.ties[t]) / 2;
    s.losses[t] = games - s.wins[t] - s.ties[t];
    s.division_games[t] = division_games;
    s.division_half_wins[t] = division_half_wins;
    s.conference_games[t] = conference_games;
    s.conference_half_wins[t] = conference_half_wins;
  }
}

void add_exit(SeasonData& s, const Game& g) {
  s.exit[g.away] = std::max(s.exit[g.away], g.type);
  s.exit[g.home] = std::max(s.exit[g.home], g.type);
  if (g.type == kFinal) s.exit[g.result > 0 ? g.home : g.away] = 5;
}

// Strengths of victory and schedule count an opponent once per game (won or
// played), so they are sums over the head-to-head tables weighted by the
// opponents' final records.
void add_strengths(SeasonData& s, const TeamTable<int>& wins_vs) {
  for (int t = 0; t < kTeams; ++t) {
    int victory_half_wins = 0;
    int victory_games = 0;
    int schedule_half_wins = 0;
    int schedule_games = 0;
    for (int o = 0; o < kTeams; ++o) {
      victory_half_wins += wins_vs[t][o] * s.half_wins[o];
      victory_games += wins_vs[t][o] * s.games[o];
      schedule_half_wins += s.games_vs[t][o] * s.half_wins[o];
      schedule_games += s.games_vs[t][o] * s.games[o];
    }
    s.victory_half_wins[t] = victory_half_wins;
    s.victory_games[t] = victory_games;
    s.schedule_half_wins[t] = schedule_half_wins;
    s.schedule_games[t] = schedule_games;
  }
}

// Combined rank of points for and points against among the teams of `list`;
// equal values share the better rank. The values are copied side by side
// first so that the counting loops run over plain arrays.
void write_points_ranks(const SeasonData& s, std::span<const int> list, TeamArray<int>& ranks) {
  std::array<double, kTeams> points_for;
  std::array<double, kTeams> points_against;
  const std::size_t n = list.size();
  for (std::size_t i = 0; i < n; ++i) {
    points_for[i] = s.points_for[list[i]];
    points_against[i] = s.points_against[list[i]];
  }
  for (std::size_t i = 0; i < n; ++i) {
    int rank_for = 1;
    int rank_against = 1;
    for (std::size_t j = 0; j < n; ++j) {
      rank_for += points_for[j] > points_for[i];
      rank_against += points_against[j] < points_against[i];
    }
    ranks[list[i]] = rank_for + rank_against;
  }
}

void add_points_ranks(SeasonData& s, const League& league) {
  std::array<int, kTeams> all{};
  std::array<std::array<int, kTeams>, kConferences> by_conference{};
  int n_all = 0;
  std::array<int, kConferences> n_conference{};
  for (int t = 0; t < kTeams; ++t) {
    if (s.games[t] == 0) continue;
    all[n_all++] = t;
    const int c = league.team_conference[t];
    by_conference[c][n_conference[c]++] = t;
  }
  write_points_ranks(s, std::span<const int>(all.data(), n_all), s.league_points_rank);
  for (int c = 0; c < kConferences; ++c) {
    write_points_ranks(s, std::span<const int>(by_conference[c].data(), n_conference[c]),
                       s.conference_points_rank);
  }
}

}  // namespace

void SeasonData::build(std::span<const Game> season_games, const League& league, bool use_scores,
                       bool done) {
  // Cleared in place: assigning a fresh SeasonData() would build a second
  // copy of the tables on the stack and copy it over, once per season.
  static_assert(std::is_trivially_copyable_v<SeasonData>);
  std::memset(static_cast<void*>(this), 0, sizeof *this);
  regular_season_done = done;
  TeamTable<int> wins_vs{};
  for (const Game& g : season_games) {
    if (g.type == kRegularSeason) {
      add_regular_game(*this, wins_vs, league, g, use_scores);
    } else {
      add_exit(*this, g);
    }
  }
  add_records(*this, league);
  add_strengths(*this, wins_vs);
  add_points_ranks(*this, league);
}

bool SeasonData::all_played() const {
  for (int g : games) {
    if (g < 1) return false;
  }
  return true;
}

}  // namespace gridstat
