// One rating week built from the fuzzer's bytes: games of a few seasons
// between a few teams, ratings and adjustments that may be missing,
// infinite or huge. A refusal is an EngineError; otherwise no finite rating
// turns infinite, no game with both ratings stays silently unplayed, and a
// team in one game only moves the way its result says.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_input.h"
#include "rating/elo_week.h"

namespace gridstat::fuzz {
namespace {

struct WeekColumns {
  std::vector<int> season, away, home, home_field, amplify, result;
  std::vector<double> home_adjust;
  std::vector<int> team_season, team;
  std::vector<double> elo;
};

int season_of(FuzzBytes& in) {
  const int s = in.in_range(0, 3);
  return s == 0 ? kNaInteger : s;
}

int result_of(FuzzBytes& in) {
  const std::uint8_t b = in.byte();
  if (b < 96) return kNaInteger;
  if (b == 255) return static_cast<std::int32_t>(in.word());
  return static_cast<int>(b % 41) - 20;
}

WeekColumns week_of(FuzzBytes& in) {
  WeekColumns w;
  const int rows = in.in_range(0, 24);
  for (int r = 0; r < rows; ++r) {
    w.team_season.push_back(season_of(in));
    w.team.push_back(in.in_range(-1, 7));
    w.elo.push_back(in.number(1500, in.flag() ? 300 : 3000));
  }
  const int games = in.in_range(0, 24);
  for (int g = 0; g < games; ++g) {
    w.season.push_back(season_of(in));
    w.away.push_back(in.in_range(-1, 7));
    w.home.push_back(in.in_range(-1, 7));
    w.home_adjust.push_back(in.byte() < 200 ? 0.0 : in.number(0, 14));
    w.home_field.push_back(in.in_range(0, 2) == 2 ? kNaInteger : in.in_range(0, 1));
    w.amplify.push_back(in.in_range(0, 1));
    w.result.push_back(result_of(in));
  }
  return w;
}

// Games each rating row takes part in.
std::vector<int> appearances(const WeekColumns& w, const TeamLookup& lookup) {
  std::vector<int> count(w.elo.size(), 0);
  for (std::size_t i = 0; i < w.season.size(); ++i) {
    for (int team : {w.away[i], w.home[i]}) {
      const int row = lookup.row(w.season[i], team);
      if (row >= 0) ++count[row];
    }
  }
  return count;
}

void check_week(const WeekColumns& w, const EloWeek& out) {
  const TeamLookup lookup(w.team_season, w.team);
  const std::vector<int> count = appearances(w, lookup);
  for (std::size_t row = 0; row < w.elo.size(); ++row) {
    require(std::isnan(w.elo[row]) || std::isfinite(out.elo[row]), "finite ratings stay finite");
  }
  for (std::size_t i = 0; i < w.season.size(); ++i) {
    const int a = lookup.row(w.season[i], w.away[i]);
    const int h = lookup.row(w.season[i], w.home[i]);
    const bool rated = a >= 0 && h >= 0 && !std::isnan(w.elo[a]) && !std::isnan(w.elo[h]);
    if (!rated) continue;
    require(out.result[i] != kNaInteger, "a rated game gets a result");
    if (a == h || count[a] != 1 || count[h] != 1 || out.result[i] == 0) continue;
    const double home_change = out.elo[h] - w.elo[h];
    const double away_change = out.elo[a] - w.elo[a];
    if (out.result[i] > 0) {
      require(home_change >= 0 && away_change <= 0, "a home win moves ratings the right way");
    } else {
      require(home_change <= 0 && away_change >= 0, "an away win moves ratings the right way");
    }
  }
}

}  // namespace

void fuzz_one(FuzzBytes& in, testing::SeededRandom& random) {
  const WeekColumns w = week_of(in);
  const EloGames games{w.season, w.away, w.home, w.home_adjust, w.home_field, w.amplify, w.result};
  const EloTeams teams{w.team_season, w.team, w.elo};
  EloWeek out;
  try {
    out = simulate_elo_week(games, teams, random);
  } catch (const EngineError&) {
    return;
  }
  check_week(w, out);
}

}  // namespace gridstat::fuzz
