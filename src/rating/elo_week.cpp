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
struct Passes {
  explicit Passes(std::size_t n) : away_rows(n), home_rows(n), gap(n), shift(n) {}
  std::vector<int> away_rows, home_rows;  // -1 when the team has no rating row
  std::vector<double> gap;                // the home team's rating advantage d
  std::vector<double> shift;              // the home team's rating change
};

void rate_games(const EloGames& games, const EloTeams& teams, EloWeek& week, Passes& passes) {
  const TeamLookup lookup(teams.season, teams.team);
  for (std::size_t i = 0; i < games.season.size(); ++i) {
    passes.away_rows[i] = lookup.row(games.season[i], games.away[i]);
    passes.home_rows[i] = lookup.row(games.season[i], games.home[i]);
    week.away_elo[i] = rating(teams, passes.away_rows[i]);
    week.home_elo[i] = rating(teams, passes.home_rows[i]);
    passes.gap[i] = rating_difference(games, i, week.home_elo[i], week.away_elo[i]);
  }
}

// The draws get a loop of their own: they form one long dependent chain
// inside the generator, and the arithmetic of the other passes overlaps
// better without them.
void play_games(const EloGames& games, EloWeek& week, const Passes& passes, RandomSource& random) {
  for (std::size_t i = 0; i < games.season.size(); ++i) {
    const double d = passes.gap[i];
    const bool simulate = games.result[i] == kNaInteger && !std::isnan(d);
    week.result[i] = simulate ? drawn_margin(random.normal(), d) : games.result[i];
  }
}

void settle_games(const EloWeek& week, Passes& passes) {
  const MarginLogs margin_log;
  for (std::size_t i = 0; i < week.result.size(); ++i) {
    const double d = passes.gap[i];
    passes.shift[i] = home_shift(week.result[i], d, expected_home_score(d), margin_log);
  }
}

// The rating rows collect their changes in place: away entries in game
// order, then home entries, the last write winning.
void update_ratings(const EloTeams& teams, EloWeek& week, const Passes& passes) {
  week.elo.assign(teams.elo.size(), 0.0);
  const std::size_t n = passes.shift.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (passes.away_rows[i] >= 0) week.elo[passes.away_rows[i]] = -passes.shift[i];
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (passes.home_rows[i] >= 0) week.elo[passes.home_rows[i]] = passes.shift[i];
  }
  for (std::size_t row = 0; row < teams.elo.size(); ++row) {
    const double delta = week.elo[row];
    week.elo[row] = (std::isnan(delta) ? 0.0 : delta) + teams.elo[row];
  }
}

}  // namespace

// The week runs in passes over all games instead of game by game, so that the
// independent arithmetic of each pass is not held up by the generator.
EloWeek simulate_elo_week(const EloGames& games, const EloTeams& teams, RandomSource& random) {
  const std::size_t n = games.season.size();
  EloWeek week;
  week.result.resize(n);
  week.away_elo.resize(n);
  week.home_elo.resize(n);
  Passes passes(n);
  rate_games(games, teams, week, passes);
  play_games(games, week, passes, random);
  settle_games(week, passes);
  update_ratings(teams, week, passes);
  return week;
}

}  // namespace gridstat
