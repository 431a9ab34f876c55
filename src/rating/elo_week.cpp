#include "rating/elo_week.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>

#include "season/engine_error.h"

namespace gridstat {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The divisor of the update falls with the winner's rating difference and
// reaches zero at a winner 2200 points behind, where the update would become
// infinite and then change sign. A winner more than 2000 points behind is
// rated as one 2000 behind: an upset moves ratings at most 11 times as far as
// an even game, and every smaller gap keeps the divisor exactly as it was.
constexpr double kLowestWinnerDifference = -2000;

// Messages name games and rating rows by their 1-based position, as the
// host's user counts them.
[[noreturn]] void fail_at(const char* what, std::size_t i, const char* problem) {
  throw EngineError(std::string(what) + " " + std::to_string(i + 1) + " " + problem);
}

double rating(const EloTeams& teams, int row) { return row < 0 ? kNaN : teams.elo[row]; }

// The home team's rating advantage; NaN when either rating is missing.
double rating_difference(const EloGames& games, std::size_t i, double home, double away,
                         const EloModel& model) {
  const double gap = home - away;
  // 25/7 rating points per unit of adjustment, divided first as the model does.
  double d = games.home_adjust[i] / 7 * 25 + gap;
  if (games.home_field[i] != 0) d = d + model.home_field;
  if (games.amplify[i] != 0) d = d * model.amplify;
  return d;
}

double expected_home_score(double d) { return 1 / (std::pow(10.0, -d / 400) + 1); }

// Every fraction is rounded away from zero, so only an exact 0 is a tie.
// Truncation moved one step outward off the integers rounds exactly like
// ceil and floor, without a branch on the sign. A margin outside the int
// range cannot be a result: the ratings of game i are too far apart.
int drawn_margin(double z, double d, std::size_t i, const EloModel& model) {
  const double x = z * model.margin_sd + d / model.elo_per_point;
  if (!(std::fabs(x) <= 2147483647.0)) fail_at("Game", i, "has ratings too far apart to play");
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
// the change when the favourite wins and boosts it for an upset. Home wins
// and losses come in no order a branch could predict, so the sign of the
// margin picks score and divisor by arithmetic that is exact: a half of 0, 1
// or 2, and a difference negated, which is bit for bit what the away
// winner's own difference gives.
double home_shift(int r, double d, double p, const MarginLogs& margin_log, double k) {
  if (r == kNaInteger) return kNaN;
  const int sign = (r > 0) - (r < 0);
  const double score = 0.5 * (sign + 1);
  const double winner = sign * d;
  const double floored = winner < kLowestWinnerDifference ? kLowestWinnerDifference : winner;
  const double divisor = sign == 0 ? 1.0 : 0.001 * floored + 2.2;
  const int margin = r == 0 ? 1 : std::abs(r);
  const double multiplier = margin_log(margin) * 2.2 / divisor * k;
  return (score - p) * multiplier;
}

// What the passes over the games hand on to each other, one entry per game.
// Every entry is written before it is read, so nothing is zeroed first.
struct Passes {
  explicit Passes(std::size_t n)
      : away_rows(std::make_unique_for_overwrite<int[]>(n)),
        home_rows(std::make_unique_for_overwrite<int[]>(n)),
        gap(std::make_unique_for_overwrite<double[]>(n)),
        expected(std::make_unique_for_overwrite<double[]>(n)) {}
  std::unique_ptr<int[]> away_rows, home_rows;  // -1 when the team has no rating row
  // The home team's rating advantage d, then, once the game is settled, the
  // home team's rating change.
  std::unique_ptr<double[]> gap;
  std::unique_ptr<double[]> expected;  // the home team's expected score p
};

bool needs_draw(int result, double d) { return result == kNaInteger && !std::isnan(d); }

// Infinite ratings and adjustments have no place in the model and would
// leave their games silently unplayed; a NaN rating is a missing one.
void check_numbers(const EloGames& games, const EloTeams& teams) {
  for (std::size_t row = 0; row < teams.elo.size(); ++row) {
    if (std::isinf(teams.elo[row])) fail_at("Rating row", row, "is infinite");
  }
  for (std::size_t i = 0; i < games.home_adjust.size(); ++i) {
    if (!std::isfinite(games.home_adjust[i])) {
      fail_at("Game", i, "has a home adjustment that is not finite");
    }
  }
}

// Games usually come grouped by season, so a season's rows are found once
// for each stretch of games of one season. Returns the number of games that
// need a draw.
std::size_t rate_games(const EloGames& games, const EloTeams& teams, const EloModel model,
                       const EloWeekColumns& out, Passes& passes) {
  const TeamLookup lookup(teams.season, teams.team);
  SeasonRatingRows rows = lookup.season(kNaInteger);
  int season = kNaInteger;
  std::size_t draws = 0;
  for (std::size_t i = 0; i < games.season.size(); ++i) {
    if (games.season[i] != season) {
      season = games.season[i];
      rows = lookup.season(season);
    }
    passes.away_rows[i] = rows.row(games.away[i]);
    passes.home_rows[i] = rows.row(games.home[i]);
    const double away = rating(teams, passes.away_rows[i]);
    const double home = rating(teams, passes.home_rows[i]);
    out.away_elo[i] = std::isnan(away) ? out.missing_rating : away;
    out.home_elo[i] = std::isnan(home) ? out.missing_rating : home;
    passes.gap[i] = rating_difference(games, i, home, away, model);
    // Finite ratings and adjustments give no difference only when their sum
    // overflows.
    if (std::isnan(passes.gap[i]) && !std::isnan(home) && !std::isnan(away)) {
      fail_at("Game", i, "has ratings too far apart to play");
    }
    draws += needs_draw(games.result[i], passes.gap[i]);
  }
  return draws;
}

// The games that need a draw take them in order from `draws`.
void play_games(const EloGames& games, const EloModel model, const EloWeekColumns& out,
                Passes& passes, std::span<const double> draws) {
  std::size_t next = 0;
  for (std::size_t i = 0; i < games.season.size(); ++i) {
    const double d = passes.gap[i];
    const int given = games.result[i];
    out.result[i] = needs_draw(given, d) ? drawn_margin(draws[next++], d, i, model) : given;
    passes.expected[i] = expected_home_score(d);
  }
}

double change(double delta) { return std::isnan(delta) ? 0.0 : delta; }

// A rating row ends at its input rating plus the change written to it last,
// no change when none is written: the rows start from a change of zero,
// away entries are written in game order as the games are settled, and the
// home entries follow in a pass of their own.
void settle_games(const EloTeams& teams, const double k, const EloWeekColumns& out,
                  Passes& passes) {
  for (std::size_t row = 0; row < teams.elo.size(); ++row) out.elo[row] = 0.0 + teams.elo[row];
  const MarginLogs margin_log;
  for (std::size_t i = 0; i < out.result.size(); ++i) {
    const double d = passes.gap[i];
    const double shift = home_shift(out.result[i], d, passes.expected[i], margin_log, k);
    passes.gap[i] = shift;
    const int row = passes.away_rows[i];
    if (row >= 0) out.elo[row] = change(-shift) + teams.elo[row];
  }
  for (std::size_t i = 0; i < out.result.size(); ++i) {
    const int row = passes.home_rows[i];
    if (row >= 0) out.elo[row] = change(passes.gap[i]) + teams.elo[row];
  }
}

}  // namespace

// The week runs in passes over all games instead of game by game, and the
// draws are taken all at once before the games are played: the generator
// is one long dependent chain, and the independent arithmetic of each pass
// runs faster without it in between.
// The model is taken by value into each pass, so that its weights stay in
// registers while the passes write their columns.
void simulate_elo_week(const EloGames& games, const EloTeams& teams, const EloModel& model,
                       RandomSource& random, const EloWeekColumns& out) {
  check_numbers(games, teams);
  Passes passes(games.season.size());
  const std::size_t count = rate_games(games, teams, model, out, passes);
  const auto draws = std::make_unique_for_overwrite<double[]>(count);
  random.normals({draws.get(), count});
  play_games(games, model, out, passes, {draws.get(), count});
  settle_games(teams, model.k, out, passes);
}

void simulate_elo_week(const EloGames& games, const EloTeams& teams, RandomSource& random,
                       const EloWeekColumns& out) {
  simulate_elo_week(games, teams, EloModel{}, random, out);
}

EloWeek simulate_elo_week(const EloGames& games, const EloTeams& teams, RandomSource& random) {
  const std::size_t n = games.season.size();
  EloWeek week;
  week.result.resize(n);
  week.elo.resize(teams.elo.size());
  week.away_elo.resize(n);
  week.home_elo.resize(n);
  simulate_elo_week(games, teams, random, {week.result, week.elo, week.away_elo, week.home_elo});
  return week;
}

}  // namespace gridstat
