#include "season/season_data.h"

#include <algorithm>

namespace gridstat {
namespace {

void add_side(SeasonData& s, const League& league, const Game& g, bool home, bool use_scores) {
  const int t = home ? g.home : g.away;
  const int o = home ? g.away : g.home;
  const double margin = home ? g.result : -g.result;
  const double points = use_scores ? (home ? g.home_score : g.away_score) : 3.0;
  const int value = margin > 0 ? 2 : (margin == 0 ? 1 : 0);
  s.games[t] += 1;
  s.half_wins[t] += value;
  s.wins[t] += margin > 0;
  s.losses[t] += margin < 0;
  s.ties[t] += margin == 0;
  if (league.team_division[g.home] == league.team_division[g.away]) {
    s.division_games[t] += 1;
    s.division_half_wins[t] += value;
  }
  if (league.team_conference[g.home] == league.team_conference[g.away]) {
    s.conference_games[t] += 1;
    s.conference_half_wins[t] += value;
    s.conference_net_points[t] += margin;
  }
  s.points_for[t] += points;
  s.points_against[t] += points - margin;
  s.games_vs[t][o] += 1;
  s.half_wins_vs[t][o] += value;
  s.net_points_vs[t][o] += margin;
}

void add_exit(SeasonData& s, const Game& g) {
  s.exit[g.away] = std::max(s.exit[g.away], g.type);
  s.exit[g.home] = std::max(s.exit[g.home], g.type);
  if (g.type == kFinal) s.exit[g.result > 0 ? g.home : g.away] = 5;
}

void add_strengths(SeasonData& s, const Game& g) {
  const int h = g.home;
  const int a = g.away;
  s.schedule_half_wins[h] += s.half_wins[a];
  s.schedule_games[h] += s.games[a];
  s.schedule_half_wins[a] += s.half_wins[h];
  s.schedule_games[a] += s.games[h];
  if (g.result > 0) {
    s.victory_half_wins[h] += s.half_wins[a];
    s.victory_games[h] += s.games[a];
  } else if (g.result < 0) {
    s.victory_half_wins[a] += s.half_wins[h];
    s.victory_games[a] += s.games[h];
  }
}

// Combined rank of points for and points against among the teams of `list`;
// equal values share the better rank.
void write_points_ranks(const SeasonData& s, std::span<const int> list, TeamArray<int>& ranks) {
  for (int t : list) {
    int rank_for = 1;
    int rank_against = 1;
    for (int u : list) {
      rank_for += s.points_for[u] > s.points_for[t];
      rank_against += s.points_against[u] < s.points_against[t];
    }
    ranks[t] = rank_for + rank_against;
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
  *this = SeasonData();
  regular_season_done = done;
  for (const Game& g : season_games) {
    if (g.type != kRegularSeason) {
      add_exit(*this, g);
      continue;
    }
    add_side(*this, league, g, true, use_scores);
    add_side(*this, league, g, false, use_scores);
  }
  for (const Game& g : season_games) {
    if (g.type == kRegularSeason) add_strengths(*this, g);
  }
  add_points_ranks(*this, league);
}

bool SeasonData::all_played() const {
  for (int g : games) {
    if (g < 1) return false;
  }
  return true;
}

}  // namespace gridstat
