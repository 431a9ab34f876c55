#include "rating/elo_week.h"

#include <algorithm>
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

double rating(const EloTeams& teams, int row) {
  return row < 0 ? kNaN : teams.elo[row];
}

// The home team's rating advantage; NaN when either rating is missing.
double rating_difference(const EloGames& games, std::size_t i, double home, double away) {
  const double gap = home - away;
  // 25/7 rating points per unit of adjustment, divided first as the model does.
  double d = games.home_adjust[i] / 7 * 25 + gap;
  if (games.home_field[i] != 0) d = d + kHomeFieldBonus;
  if (games.amplify[i] != 0) d = d * kAmplify;
  return d;
}

double expected_home_score(double d) {
  return 1 / (std::pow(10.0, -d / 400) + 1);
}

// Every fraction is rounded away from zero, so only an exact 0 is a tie. A
// margin outside the int range (huge or infinite ratings) is not a result.
int drawn_margin(double z, double d) {
  const double x = z * kMarginSd + d / kRatingPerPoint;
  const double r = x >= 0 ? std::ceil(x) : std::floor(x);
  if (!(std::fabs(r) < 2147483648.0)) return kNaInteger;
  return static_cast<int>(r);
}

// The home team's rating change for a game with margin r. The divisor damps
// the change when the favourite wins and boosts it for an upset.
double home_shift(int r, double d, double p) {
  if (r == kNaInteger) return kNaN;
  double score = 0.5;
  double divisor = 1;
  if (r > 0) {
    score = 1;
    divisor = 0.001 * d + 2.2;
  } else if (r < 0) {
    score = 0;
    divisor = (-d) * 0.001 + 2.2;
  }
  const double margin = std::max(std::abs(r), 1);
  const double multiplier = std::log(margin + 1) * 2.2 / divisor * kUpdateFactor;
  return (score - p) * multiplier;
}

}  // namespace

EloWeek simulate_elo_week(const EloGames& games, const EloTeams& teams, RandomSource& random) {
  const TeamLookup lookup(teams.season, teams.team);
  const std::size_t n = games.season.size();
  EloWeek week;
  week.result.resize(n);
  week.away_elo.resize(n);
  week.home_elo.resize(n);
  // Away updates are written in game order during the pass; home updates
  // must follow all of them, so they wait for a second pass.
  std::vector<double> delta(teams.elo.size(), 0.0);
  std::vector<int> home_rows(n);
  std::vector<double> home_shifts(n);
  for (std::size_t i = 0; i < n; ++i) {
    const int a = lookup.row(games.season[i], games.away[i]);
    const int h = lookup.row(games.season[i], games.home[i]);
    week.away_elo[i] = rating(teams, a);
    week.home_elo[i] = rating(teams, h);
    const double d = rating_difference(games, i, week.home_elo[i], week.away_elo[i]);
    const double p = expected_home_score(d);
    int r = games.result[i];
    if (r == kNaInteger && !std::isnan(d)) r = drawn_margin(random.normal(), d);
    week.result[i] = r;
    const double s = home_shift(r, d, p);
    if (a >= 0) delta[a] = -s;
    home_rows[i] = h;
    home_shifts[i] = s;
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (home_rows[i] >= 0) delta[home_rows[i]] = home_shifts[i];
  }
  week.elo.resize(teams.elo.size());
  for (std::size_t row = 0; row < teams.elo.size(); ++row) {
    week.elo[row] = (std::isnan(delta[row]) ? 0.0 : delta[row]) + teams.elo[row];
  }
  return week;
}

}  // namespace gridstat
