#include "rating/elo_week.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace gridstat {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

constexpr double kHomeFieldBonus = 45;
constexpr double kAmplify = 1.2;
constexpr double kMarginSd = 13;
constexpr double kRatingPerPoint = 25;
constexpr double kUpdateFactor = 20;

double rating(const EloTeams& teams, int row) { return row < 0 ? kNaN : teams.elo[row]; }

// The home team's rating advantage; NaN when either rating is missing.
double rating_difference(const EloGames& games, std::size_t i, double home, double away) {
  const double gap = home - away;
  // 25/7 rating points per unit of adjustment, divided first as the model does.
  double d = games.home_adjust[i] / 7 * 25 + gap;
  if (games.home_field[i] != 0) d = d + kHomeFieldBonus;
  if (games.amplify[i] != 0) d = d * kAmplify;
  return d;
}

double expected_home_score(double d) { return 1 / (std::pow(10.0, -d / 400) + 1); }

// Every fraction is rounded away from zero, so only an exact 0 is a tie. A
// margin outside the int range (huge or infinite ratings) is not a result.
// Within range, truncation moved one step outward off the integers rounds
// exactly like ceil and floor, without a branch on the sign.
int drawn_margin(double z, double d) {
  const double x = z * kMarginSd + d / kRatingPerPoint;
  if (!(std::fabs(x) <= 2147483647.0)) return kNaInteger;
  const int t = static_cast<int>(x);
  return t + (x > t) - (x < t);
}

// ln(m + 1) for the common small margins m, from the same log as the rest.
class MarginLogs {
 public:
  MarginLogs() {
    for (int m = 1; m < kCached; ++m) logs_[m] = std::log(m + 1.0);
  }
  double operator()(int m) const { return m < kCached ? logs_[m] : std::log(m + 1.0); }

 private:
  static constexpr int kCached = 128;
  std::array<double, kCached> logs_{};
};

// The home team's rating change for a game with margin r. The divisor damps
// the change when the favourite wins and boosts it for an upset; negating the
// product keeps it bit for bit what the away winner's own difference gives.
double home_shift(int r, double d, double p, const MarginLogs& margin_log) {
  if (r == kNaInteger) return kNaN;
  const double slope = 0.001 * d;
  const double score = r > 0 ? 1.0 : r < 0 ? 0.0 : 0.5;
  const double divisor = r > 0 ? slope + 2.2 : r < 0 ? -slope + 2.2 : 1.0;
  const int margin = r == 0 ? 1 : std::abs(r);
  const double multiplier = margin_log(margin) * 2.2 / divisor * kUpdateFactor;
  return (score - p) * multiplier;
}

// What the passes over the games hand on to each other, one entry per game.
// Every column is filled by appending, so none is zeroed first.
struct Passes {
  explicit Passes(std::size_t n) {
    away_rows.reserve(n);
    home_rows.reserve(n);
    gap.reserve(n);
    shift.reserve(n);
  }
  std::vector<int> away_rows, home_rows;  // -1 when the team has no rating row
  std::vector<double> gap;                // the home team's rating advantage d
  std::vector<double> shift;              // the home team's rating change
};

void rate_games(const EloGames& games, const EloTeams& teams, EloWeek& week, Passes& passes) {
  const TeamLookup lookup(teams.season, teams.team);
  for (std::size_t i = 0; i < games.season.size(); ++i) {
    const int away_row = lookup.row(games.season[i], games.away[i]);
    const int home_row = lookup.row(games.season[i], games.home[i]);
    const double away_elo = rating(teams, away_row);
    const double home_elo = rating(teams, home_row);
    passes.away_rows.push_back(away_row);
    passes.home_rows.push_back(home_row);
    week.away_elo.push_back(away_elo);
    week.home_elo.push_back(home_elo);
    passes.gap.push_back(rating_difference(games, i, home_elo, away_elo));
  }
}

// The draws get a loop of their own: they form one long dependent chain
// inside the generator, and the arithmetic of the other passes overlaps
// better without them.
void play_games(const EloGames& games, EloWeek& week, const Passes& passes, RandomSource& random) {
  for (std::size_t i = 0; i < games.season.size(); ++i) {
    const double d = passes.gap[i];
    const bool simulate = games.result[i] == kNaInteger && !std::isnan(d);
    week.result.push_back(simulate ? drawn_margin(random.normal(), d) : games.result[i]);
  }
}

void settle_games(const EloWeek& week, Passes& passes) {
  const MarginLogs margin_log;
  for (std::size_t i = 0; i < week.result.size(); ++i) {
    const double d = passes.gap[i];
    passes.shift.push_back(home_shift(week.result[i], d, expected_home_score(d), margin_log));
  }
}

// A NaN change counts as none.
double updated(double elo, double delta) { return (std::isnan(delta) ? 0.0 : delta) + elo; }

// Every rating row takes the change of the last game that writes it: away
// entries in game order, then home entries. Only the last write counts, so
// each write stores its finished rating; rows no game writes add a change of
// 0, which turns a rating of -0 into +0.
void update_ratings(const EloTeams& teams, EloWeek& week, const Passes& passes) {
  week.elo.reserve(teams.elo.size());
  for (const double elo : teams.elo) week.elo.push_back(updated(elo, 0.0));
  const std::size_t n = passes.shift.size();
  for (std::size_t i = 0; i < n; ++i) {
    const int row = passes.away_rows[i];
    if (row >= 0) week.elo[row] = updated(teams.elo[row], -passes.shift[i]);
  }
  for (std::size_t i = 0; i < n; ++i) {
    const int row = passes.home_rows[i];
    if (row >= 0) week.elo[row] = updated(teams.elo[row], passes.shift[i]);
  }
}

}  // namespace

// The week runs in passes over all games instead of game by game, so that the
// independent arithmetic of each pass is not held up by the generator.
EloWeek simulate_elo_week(const EloGames& games, const EloTeams& teams, RandomSource& random) {
  const std::size_t n = games.season.size();
  EloWeek week;
  week.result.reserve(n);
  week.away_elo.reserve(n);
  week.home_elo.reserve(n);
  Passes passes(n);
  rate_games(games, teams, week, passes);
  play_games(games, week, passes, random);
  settle_games(week, passes);
  update_ratings(teams, week, passes);
  return week;
}

}  // namespace gridstat
