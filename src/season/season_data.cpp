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
    s.division_games[t] = division_games;
    s.division_half_wins[t] = division_half_wins;
    s.conference_games[t] = conference_games;
    s.conference_half_wins[t] = conference_half_wins;
  }
}

// One side's result added to the records that add_records sums, for a game
// added to a season whose records are already summed.
void add_to_records(SeasonData& s, const League& league, int t, int o, double margin) {
  const int value = 2 * (margin > 0) + (margin == 0);
  const int same_division = league.team_division[o] == league.team_division[t];
  const int same_conference = league.team_conference[o] == league.team_conference[t];
  s.games[t] += 1;
  s.half_wins[t] += value;
  s.division_games[t] += same_division;
  s.division_half_wins[t] += value * same_division;
  s.conference_games[t] += same_conference;
  s.conference_half_wins[t] += value * same_conference;
}

void set_wins_and_losses(SeasonData& s) {
  for (int t = 0; t < kTeams; ++t) {
    s.wins[t] = (s.half_wins[t] - s.ties[t]) / 2;
    s.losses[t] = s.games[t] - s.wins[t] - s.ties[t];
  }
}

void add_exit(SeasonData& s, const Game& g) {
  s.exit[g.away] = std::max(s.exit[g.away], g.type);
  s.exit[g.home] = std::max(s.exit[g.home], g.type);
  if (g.type == kFinal) s.exit[g.result > 0 ? g.home : g.away] = 5;
}

// Strengths of victory and schedule weigh each game by the opponent's final
// record, so they take a second pass over the games once every record is
// complete. A tie (decided 0) adds to nobody's strength of victory.
void add_strength(SeasonData& s, int home, int away, int winner, int decided) {
  s.schedule_half_wins[home] += s.half_wins[away];
  s.schedule_games[home] += s.games[away];
  s.schedule_half_wins[away] += s.half_wins[home];
  s.schedule_games[away] += s.games[home];
  const int loser = home + away - winner;
  s.victory_half_wins[winner] += decided * s.half_wins[loser];
  s.victory_games[winner] += decided * s.games[loser];
}

// The winner is looked up rather than branched on; a tie names the away side.
int winner_of(const Game& g) {
  const std::array<int, 2> sides{g.away, g.home};
  return sides[g.result > 0];
}

void add_strength(SeasonData& s, const Game& g) {
  add_strength(s, g.home, g.away, winner_of(g), g.result != 0);
}

template <class Games>
void add_strengths(SeasonData& s, const Games& season_games) {
  for (std::size_t k = 0; k < season_games.size(); ++k) {
    const Game g = season_games[k];
    if (g.type == kRegularSeason) add_strength(s, g);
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

void add_game(SeasonData& s, const League& league, const Game& g, bool use_scores) {
  if (g.type == kRegularSeason) {
    add_regular_game(s, league, g, use_scores);
  } else {
    add_exit(s, g);
  }
}

// Everything but the strengths and the points ranks. Both kinds of game
// lists (stored games and views of the input) give their games by position.
template <class Games>
void sum_games(SeasonData& s, const Games& season_games, const League& league, bool use_scores,
               bool done) {
  // Cleared in place: assigning a fresh SeasonData() would build a second
  // copy of the tables on the stack and copy it over, once per season.
  static_assert(std::is_trivially_copyable_v<SeasonData>);
  std::memset(static_cast<void*>(&s), 0, sizeof s);
  s.regular_season_done = done;
  for (std::size_t k = 0; k < season_games.size(); ++k) {
    add_game(s, league, season_games[k], use_scores);
  }
  add_records(s, league);
  set_wins_and_losses(s);
}

template <class Games>
void build_season(SeasonData& s, const Games& season_games, const League& league, bool use_scores,
                  bool done) {
  sum_games(s, season_games, league, use_scores, done);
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

PlayedAggregates::PlayedAggregates(std::span<const Game> played, const League& league,
                                   bool use_scores)
    : league_(&league), use_scores_(use_scores) {
  sum_games(sums_, played, league, use_scores, true);
  for (const Game& g : played) {
    if (g.type != kRegularSeason) continue;
    meetings_.push_back({static_cast<std::uint8_t>(g.home), static_cast<std::uint8_t>(g.away),
                         static_cast<std::uint8_t>(winner_of(g)),
                         static_cast<std::uint8_t>(g.result != 0)});
  }
}

PlayedAggregates PlayedAggregates::extended(std::span<const Game> more) const {
  PlayedAggregates out = *this;
  for (const Game& g : more) {
    add_game(out.sums_, *league_, g, use_scores_);
    if (g.type != kRegularSeason) continue;
    add_to_records(out.sums_, *league_, g.home, g.away, g.result);
    add_to_records(out.sums_, *league_, g.away, g.home, -g.result);
    out.meetings_.push_back({static_cast<std::uint8_t>(g.home), static_cast<std::uint8_t>(g.away),
                             static_cast<std::uint8_t>(winner_of(g)),
                             static_cast<std::uint8_t>(g.result != 0)});
  }
  set_wins_and_losses(out.sums_);
  return out;
}

void PlayedAggregates::complete(std::span<const Game> open, bool done, SeasonData& out) const {
  complete_records(open, done, out);
  add_points_ranks(out, *league_);
}

void PlayedAggregates::complete_records(std::span<const Game> open, bool done,
                                        SeasonData& out) const {
  out = sums_;
  out.regular_season_done = done;
  for (const Game& g : open) {
    add_game(out, *league_, g, use_scores_);
    if (g.type != kRegularSeason) continue;
    add_to_records(out, *league_, g.home, g.away, g.result);
    add_to_records(out, *league_, g.away, g.home, -g.result);
  }
  set_wins_and_losses(out);
  for (const Meeting& m : meetings_) add_strength(out, m.home, m.away, m.winner, m.decided);
  add_strengths(out, open);
}

}  // namespace gridstat
