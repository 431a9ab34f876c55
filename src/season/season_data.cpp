#include "season/season_data.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <type_traits>

namespace gridstat {
namespace {

// Per game only what depends on the order of games or cannot be recovered
// from the head-to-head tables is counted: doubles are summed in game order.
// Results are random in simulated seasons, so nothing branches on them.
void add_side(SeasonData& s, int t, int o, double margin, double points, double conference_margin) {
  const int tied = margin == 0;
  s.ties[t] += tied;
  s.games_vs[t][o] += 1;
  s.half_wins_vs[t][o] += 2 * (margin > 0) + tied;
  s.net_points_vs[t][o] += margin;
  s.conference_net_points[t] += conference_margin;
  s.points_for[t] += points;
  s.points_against[t] += points - margin;
}

void add_regular_game(SeasonData& s, const League& league, const Game& g, bool use_scores) {
  // Outside the conference the margin counts as 0.0, selected by index: a
  // condition here would be mispredicted all along the schedule.
  const std::size_t same_conference =
      league.team_conference[g.home] == league.team_conference[g.away];
  const std::array<double, 2> home_margins{0.0, g.result};
  const std::array<double, 2> away_margins{0.0, -g.result};
  add_side(s, g.home, g.away, g.result, use_scores ? g.home_score : 3.0,
           home_margins[same_conference]);
  add_side(s, g.away, g.home, -g.result, use_scores ? g.away_score : 3.0,
           away_margins[same_conference]);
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

// Strengths of victory and schedule weigh each game by the opponent's final
// record, so they take a second pass over the games once every record is
// complete. The winner is looked up rather than branched on, and a tie adds
// to nobody's strength of victory.
template <class Games>
void add_strengths(SeasonData& s, const Games& season_games) {
  for (std::size_t k = 0; k < season_games.size(); ++k) {
    const Game g = season_games[k];
    if (g.type != kRegularSeason) continue;
    s.schedule_half_wins[g.home] += s.half_wins[g.away];
    s.schedule_games[g.home] += s.games[g.away];
    s.schedule_half_wins[g.away] += s.half_wins[g.home];
    s.schedule_games[g.away] += s.games[g.home];
    const std::array<int, 2> sides{g.away, g.home};
    const std::size_t home_won = g.result > 0;
    const int winner = sides[home_won];
    const int loser = sides[1 - home_won];
    const int decided = g.result != 0;
    s.victory_half_wins[winner] += decided * s.half_wins[loser];
    s.victory_games[winner] += decided * s.games[loser];
  }
}

// Points for and against of the teams with games of one conference, side by
// side in id order.
struct ConferencePoints {
  std::array<double, kTeams> points_for;
  std::array<double, kTeams> points_against;
  int count = 0;
};

// How many of the conference's teams score more than points_for, plus how
// many concede less than points_against.
int better_points(const ConferencePoints& teams, double points_for, double points_against) {
  int better = 0;
  for (int i = 0; i < teams.count; ++i) {
    better += (teams.points_for[i] > points_for) + (teams.points_against[i] < points_against);
  }
  return better;
}

// Combined ranks of points for and points against, among the teams with
// games of the own conference and among all of them; equal values share the
// better rank. Counted per conference, so that every pair of teams is
// compared once.
void add_points_ranks(SeasonData& s, const League& league) {
  std::array<ConferencePoints, kConferences> conferences;
  for (int t = 0; t < kTeams; ++t) {
    if (s.games[t] == 0) continue;
    ConferencePoints& teams = conferences[league.team_conference[t]];
    teams.points_for[teams.count] = s.points_for[t];
    teams.points_against[teams.count] = s.points_against[t];
    ++teams.count;
  }
  for (int t = 0; t < kTeams; ++t) {
    if (s.games[t] == 0) continue;
    std::array<int, kConferences> better;
    for (int c = 0; c < kConferences; ++c) {
      better[c] = better_points(conferences[c], s.points_for[t], s.points_against[t]);
    }
    s.conference_points_rank[t] = 2 + better[league.team_conference[t]];
    s.league_points_rank[t] = 2 + std::accumulate(better.begin(), better.end(), 0);
  }
}

// Both kinds of game lists (stored games and views of the input) give their
// games by position.
template <class Games>
void build_season(SeasonData& s, const Games& season_games, const League& league, bool use_scores,
                  bool done) {
  // Cleared in place: assigning a fresh SeasonData() would build a second
  // copy of the tables on the stack and copy it over, once per season.
  static_assert(std::is_trivially_copyable_v<SeasonData>);
  std::memset(static_cast<void*>(&s), 0, sizeof s);
  s.regular_season_done = done;
  for (std::size_t k = 0; k < season_games.size(); ++k) {
    const Game g = season_games[k];
    if (g.type == kRegularSeason) {
      add_regular_game(s, league, g, use_scores);
    } else {
      add_exit(s, g);
    }
  }
  add_records(s, league);
  add_strengths(s, season_games);
  add_points_ranks(s, league);
}

}  // namespace

void SeasonData::build(std::span<const Game> season_games, const League& league, bool use_scores,
                       bool done) {
  build_season(*this, season_games, league, use_scores, done);
}

void SeasonData::build(const SeasonGames& season_games, const League& league, bool use_scores,
                       bool done) {
  build_season(*this, season_games, league, use_scores, done);
}

bool SeasonData::all_played() const {
  for (int g : games) {
    if (g < 1) return false;
  }
  return true;
}

}  // namespace gridstat
