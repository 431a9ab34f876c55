#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "rating/elo_week.h"
#include "support/error_message.h"

namespace gridstat {
namespace {

constexpr int kNa = kNaInteger;

// Returns chosen normal draws in order and fails the test on any draw beyond
// them or on any coin toss.
class ScriptedNormals final : public RandomSource {
 public:
  explicit ScriptedNormals(std::vector<double> draws) : draws_(std::move(draws)) {}

  int uniform_index(int) override { throw std::logic_error("the week tossed a coin"); }
  double normal() override {
    if (used_ == draws_.size()) throw std::logic_error("the week drew more normals than scripted");
    return draws_[used_++];
  }
  std::size_t used() const { return used_; }

 private:
  std::vector<double> draws_;
  std::size_t used_ = 0;
};

struct GameOptions {
  double home_adjust = 0;
  int home_field = 0;
  int amplify = 0;
};

// Owns the columns of a week and hands them to the engine as views.
struct Week {
  std::vector<int> season, away, home, home_field, amplify, result;
  std::vector<double> home_adjust;
  std::vector<int> team_season, team;
  std::vector<double> elo;

  Week& game(int s, int away_team, int home_team, int margin = kNa, GameOptions options = {}) {
    season.push_back(s);
    away.push_back(away_team);
    home.push_back(home_team);
    result.push_back(margin);
    home_adjust.push_back(options.home_adjust);
    home_field.push_back(options.home_field);
    amplify.push_back(options.amplify);
    return *this;
  }
  Week& rating(int s, int t, double value) {
    team_season.push_back(s);
    team.push_back(t);
    elo.push_back(value);
    return *this;
  }

  EloWeek play(RandomSource& random) const {
    const EloGames games{season, away, home, home_adjust, home_field, amplify, result};
    const EloTeams teams{team_season, team, elo};
    return simulate_elo_week(games, teams, random);
  }
  EloWeek play() const {
    ScriptedNormals none({});
    return play(none);
  }
  EloWeek play(const EloModel& model, RandomSource& random) const {
    const EloGames games{season, away, home, home_adjust, home_field, amplify, result};
    const EloTeams teams{team_season, team, elo};
    EloWeek week{std::vector<int>(season.size()), std::vector<double>(elo.size()),
                 std::vector<double>(season.size()), std::vector<double>(season.size())};
    simulate_elo_week(games, teams, model, random,
                      {week.result, week.elo, week.away_elo, week.home_elo});
    return week;
  }
};

struct Example {
  const char* name;
  double home_elo;
  GameOptions options;
  int margin;
  double shift;  // the home team's change
};

TEST(SimulateEloWeek, WorkedExamples) {
  const Example examples[] = {
      {"equal, home wins by 7", 1500, {}, 7, 20.7944},
      {"home field, home wins by 7", 1500, {0, 1, 0}, 7, 17.7529},
      {"adjusted, home field, amplified, away wins by 3", 1600, {7, 1, 1}, -3, -23.3452},
      {"tie between equals", 1500, {}, 0, 0.0},
      {"tie with the home team 100 ahead", 1600, {}, 0, -4.27177},
  };
  for (const Example& e : examples) {
    Week week;
    week.rating(1, 0, 1500).rating(1, 1, e.home_elo).game(1, 0, 1, e.margin, e.options);
    const EloWeek out = week.play();
    EXPECT_EQ(out.result, (std::vector<int>{e.margin})) << e.name;
    EXPECT_NEAR(out.elo[1], e.home_elo + e.shift, 1e-4) << e.name;
    EXPECT_NEAR(out.elo[0], 1500 - e.shift, 1e-4) << e.name;
    EXPECT_EQ(out.away_elo, (std::vector<double>{1500})) << e.name;
    EXPECT_EQ(out.home_elo, (std::vector<double>{e.home_elo})) << e.name;
  }
}

// Each weight of the model against the worked example it changes: equal
// ratings and a home win by 7 move the home team by 10 ln 8 with the
// defaults, and the margin drawn from z = 1 is 13 plus the expected margin.
TEST(SimulateEloWeek, ModelWeights) {
  struct Weights {
    const char* name;
    EloModel model;
    GameOptions options;
    double shift;
    int drawn;
  };
  const double p45 = 1 / (std::pow(10.0, -45.0 / 400) + 1);
  const Weights cases[] = {
      {"defaults", {}, {0, 1, 0}, (1 - p45) * std::log(8.0) * 2.2 / (0.045 + 2.2) * 20, 15},
      {"no home field", {.home_field = 0}, {0, 1, 0}, 10 * std::log(8.0), 13},
      {"update factor 40", {.k = 40}, {}, 20 * std::log(8.0), 13},
      {"margin spread 7", {.margin_sd = 7}, {}, 10 * std::log(8.0), 7},
      {"10 rating points a point", {.elo_per_point = 10}, {0, 1, 0}, 17.7529, 18},
      {"amplified twice",
       {.amplify = 2},
       {0, 1, 1},
       (1 - 1 / (std::pow(10.0, -90.0 / 400) + 1)) * std::log(8.0) * 2.2 / (0.09 + 2.2) * 20,
       17},
  };
  for (const Weights& c : cases) {
    Week played;
    played.rating(1, 0, 1500).rating(1, 1, 1500).game(1, 0, 1, 7, c.options);
    ScriptedNormals none({});
    EXPECT_NEAR(played.play(c.model, none).elo[1], 1500 + c.shift, 1e-4) << c.name;
    Week open;
    open.rating(1, 0, 1500).rating(1, 1, 1500).game(1, 0, 1, kNa, c.options);
    ScriptedNormals one({1.0});
    EXPECT_EQ(open.play(c.model, one).result, (std::vector<int>{c.drawn})) << c.name;
  }
}

// The default weights are the week itself, bit for bit.
TEST(SimulateEloWeek, DefaultModelIsTheWeek) {
  Week week;
  for (int t = 0; t < 6; ++t) week.rating(2, t, 1400 + 37.5 * t);
  week.game(2, 0, 1, kNa, {3.5, 1, 0}).game(2, 2, 3, -9, {0, 1, 1}).game(2, 4, 5, kNa, {-2, 0, 1});
  ScriptedNormals first({0.7, -1.3});
  ScriptedNormals second({0.7, -1.3});
  const EloWeek plain = week.play(first);
  const EloWeek modelled = week.play(EloModel{}, second);
  EXPECT_EQ(plain.result, modelled.result);
  for (std::size_t row = 0; row < plain.elo.size(); ++row) {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(plain.elo[row]),
              std::bit_cast<std::uint64_t>(modelled.elo[row]));
  }
}

struct Draw {
  double z;
  double home_elo;
  int margin;
};

// Drawn margins are rounded away from zero, so only an exact 0 is a tie, up
// to the ends of the int range.
TEST(SimulateEloWeek, DrawnMarginsRoundAwayFromZero) {
  const Draw draws[] = {
      {0.2 / 13, 1500, 1},
      {-0.2 / 13, 1500, -1},
      {0.0, 1500, 0},
      {2.0, 1500, 26},
      {-2.0, 1500, -26},
      {0.0, 1545, 2},   // expected margin 1.8
      {0.0, 1450, -2},  // expected margin -2
      {0.0, 1500 + 2147483646.5 * 25, 2147483647},
      {0.0, 1500 - 2147483646.5 * 25, -2147483647},
  };
  for (const Draw& draw : draws) {
    Week week;
    week.rating(1, 0, 1500).rating(1, 1, draw.home_elo).game(1, 0, 1);
    ScriptedNormals random({draw.z});
    const EloWeek out = week.play(random);
    EXPECT_EQ(out.result, (std::vector<int>{draw.margin})) << draw.z << " " << draw.home_elo;
    EXPECT_EQ(random.used(), 1u);
  }
}

struct Unplayable {
  const char* name;
  double home_elo;
  double away_elo;
  GameOptions options;
  int margin;
  const char* message;
};

// Numbers the model cannot play are refused, naming the rating row or game,
// instead of leaving the game silently unplayed; a NaN rating stays a
// missing one.
TEST(SimulateEloWeek, RefusesNumbersTheModelCannotPlay) {
  const char* infinite = "Rating row 3 is infinite";
  const char* adjustment = "Game 2 has a home adjustment that is not finite";
  const char* far_apart = "Game 2 has ratings too far apart to play";
  const Unplayable cases[] = {
      {"infinite rating", INFINITY, 1500, {}, 3, infinite},
      {"minus infinite rating", -INFINITY, 1500, {}, kNa, infinite},
      {"infinite adjustment", 1500, 1500, {INFINITY}, 3, adjustment},
      {"NaN adjustment", 1500, 1500, {NAN}, kNa, adjustment},
      {"margin beyond the int range", 1500 + 2147483647.5 * 25, 1500, {}, kNa, far_apart},
      {"huge finite rating", 1e300, 1500, {}, kNa, far_apart},
      {"difference overflowing", -1.7e308, 1.7e308, {1e308}, 3, far_apart},
  };
  for (const Unplayable& c : cases) {
    Week week;
    week.rating(1, 0, 1500).rating(1, 1, 1500).rating(1, 2, c.home_elo).rating(1, 3, c.away_elo);
    week.game(1, 0, 1, 3).game(1, 3, 2, c.margin, c.options);
    ScriptedNormals random({0.0});
    EXPECT_EQ(testing::error_message([&] { week.play(random); }), c.message) << c.name;
  }
  Week missing;
  missing.rating(1, 0, NAN).rating(1, 1, 1500).game(1, 0, 1);
  EXPECT_EQ(testing::error_message([&] { missing.play(); }), "");
}

// The home team's change as the model writes it, from the rating difference
// d, the margin r and the divisor's winner difference floored at `lowest`.
double model_shift(double d, int r, double lowest = -INFINITY) {
  const double p = 1 / (std::pow(10.0, -d / 400) + 1);
  const double winner = r > 0 ? d : -d;
  const double divisor = r == 0 ? 1 : std::max(winner, lowest) * 0.001 + 2.2;
  const double score = r > 0 ? 1 : (r < 0 ? 0 : 0.5);
  return (score - p) * (std::log(std::max(std::abs(r), 1) + 1.0) * 2.2 / divisor * 20);
}

// Up to a winner 2000 points behind every update is the model's own, bit for
// bit, whichever side wins.
TEST(SimulateEloWeek, OrdinaryGapsKeepTheModelsUpdateExactly) {
  for (double gap = -2000; gap <= 2000; gap += 62.5) {
    for (int margin : {-200, -17, -7, -1, 0, 1, 3, 8, 45}) {
      Week week;
      week.rating(1, 0, 1500).rating(1, 1, 1500 + gap).game(1, 0, 1, margin);
      const EloWeek out = week.play();
      const double shift = model_shift(gap, margin);
      EXPECT_EQ(out.elo[1], shift + (1500 + gap)) << gap << " " << margin;
      EXPECT_EQ(out.elo[0], -shift + 1500) << gap << " " << margin;
    }
  }
}

struct Upset {
  const char* name;
  double home_elo;
  double away_elo;
  GameOptions options;
  int margin;
};

// Where the divisor would reach zero or turn negative, the winner still
// gains and the loser still loses, by the update of a winner 2000 behind.
TEST(SimulateEloWeek, UpsetsBeyondTheGapLimitMoveRatingsTheRightWay) {
  const Upset upsets[] = {
      {"away winner 2000.5 behind", 3500.5, 1500, {}, -1},
      {"away winner 2200 behind, divisor zero", 3655, 1500, {0, 1, 0}, -7},
      {"away winner 2245 behind, divisor negative", 3700, 1500, {0, 1, 0}, -7},
      {"amplified 1790-point gap", 3290, 1500, {0, 1, 1}, -3},
      {"home winner 2500 behind", 1500, 4000, {}, 10},
      {"home winner a million behind", 1500, 1e6, {}, 1},
  };
  for (const Upset& u : upsets) {
    Week week;
    week.rating(1, 0, u.away_elo).rating(1, 1, u.home_elo).game(1, 0, 1, u.margin, u.options);
    const EloWeek out = week.play();
    const double shift = out.elo[1] - u.home_elo;
    EXPECT_TRUE(std::isfinite(out.elo[0]) && std::isfinite(out.elo[1])) << u.name;
    EXPECT_EQ(shift > 0, u.margin > 0) << u.name;
    EXPECT_EQ(out.elo[0] - u.away_elo<0, u.margin> 0) << u.name;
    double d = u.options.home_adjust / 7 * 25 + (u.home_elo - u.away_elo);
    if (u.options.home_field != 0) d = d + 45;
    if (u.options.amplify != 0) d = d * 1.2;
    EXPECT_EQ(out.elo[1], model_shift(d, u.margin, -2000) + u.home_elo) << u.name;
  }
}

TEST(SimulateEloWeek, DrawsOnlyForUnplayedGamesInGameOrder) {
  Week week;
  for (int t = 0; t < 8; ++t) week.rating(3, t, 1500);
  week.game(3, 0, 1, 5).game(3, 2, 3).game(3, 4, 5, -4).game(3, 6, 7);
  ScriptedNormals random({1.0, -1.0});
  const EloWeek out = week.play(random);
  EXPECT_EQ(out.result, (std::vector<int>{5, 13, -4, -13}));
  EXPECT_EQ(random.used(), 2u);
}

TEST(SimulateEloWeek, MissingTeamDrawsNothingAndMovesNoRating) {
  Week week;
  week.rating(1, 1, 1500).rating(1, 2, 1500).rating(1, 3, 1500);
  week.game(1, 0, 1)      // away team 0 has no row
      .game(1, -1, 2, 3)  // missing away team, given result
      .game(kNa, 3, 1)    // missing season
      .game(1, 2, 3);     // the only game that draws
  ScriptedNormals random({0.5});
  const EloWeek out = week.play(random);
  EXPECT_EQ(out.result, (std::vector<int>{kNa, 3, kNa, 7}));
  EXPECT_EQ(random.used(), 1u);
  EXPECT_TRUE(std::isnan(out.away_elo[0]));
  EXPECT_EQ(out.home_elo[0], 1500);
  EXPECT_TRUE(std::isnan(out.away_elo[1]));
  EXPECT_TRUE(std::isnan(out.away_elo[2]) && std::isnan(out.home_elo[2]));
  EXPECT_EQ(out.elo[0], 1500);
  // Team 2 lost away in the last game, but its home entry in the second game
  // is written after every away entry, and its NaN update counts as 0.
  EXPECT_EQ(out.elo[1], 1500);
  EXPECT_NEAR(out.elo[2], 1520.7944, 1e-4);
}

TEST(SimulateEloWeek, NaNRatingLeavesTheGameUnplayed) {
  Week week;
  week.rating(1, 0, NAN).rating(1, 1, 1500).game(1, 0, 1);
  const EloWeek out = week.play();
  EXPECT_EQ(out.result, (std::vector<int>{kNa}));
  EXPECT_TRUE(std::isnan(out.elo[0]));
  EXPECT_EQ(out.elo[1], 1500);
}

TEST(SimulateEloWeek, FirstOfDuplicateRowsIsUsedAndMoved) {
  Week week;
  week.rating(1, 0, 1500).rating(1, 1, 1500).rating(1, 0, 1700).game(1, 0, 1, 7);
  const EloWeek out = week.play();
  EXPECT_EQ(out.away_elo[0], 1500);
  EXPECT_NEAR(out.elo[0], 1479.2056, 1e-4);
  EXPECT_NEAR(out.elo[1], 1520.7944, 1e-4);
  EXPECT_EQ(out.elo[2], 1700);
}

// Every game is rated from the input ratings; a team in several games keeps
// the update written last, home entries after all away entries.
TEST(SimulateEloWeek, LastWrittenUpdateWins) {
  Week week;
  for (int t = 0; t < 4; ++t) week.rating(1, t, 1500);
  week.game(1, 1, 0, 7)     // team 0 wins at home
      .game(1, 2, 1, -7)    // team 2 wins away
      .game(1, 0, 3, 7)     // team 0 loses away, team 3 wins at home
      .game(1, 3, 2, kNa);  // drawn as a tie
  ScriptedNormals random({0.0});
  const EloWeek out = week.play(random);
  EXPECT_EQ(out.result[3], 0);
  EXPECT_EQ(out.home_elo[1], 1500) << "ratings do not change between games";
  EXPECT_NEAR(out.elo[0], 1520.7944, 1e-4);
  EXPECT_NEAR(out.elo[1], 1479.2056, 1e-4);
  // Team 2 keeps its home tie over its away win, team 3 its home win over its
  // away tie.
  EXPECT_EQ(out.elo[2], 1500);
  EXPECT_NEAR(out.elo[3], 1520.7944, 1e-4);
}

TEST(SimulateEloWeek, UnplayableGameWipesAnEarlierUpdate) {
  Week week;
  week.rating(1, 0, 1500).rating(1, 1, 1500);
  week.game(1, 0, 1, 7).game(1, 0, 5);  // team 5 has no row
  const EloWeek out = week.play();
  EXPECT_EQ(out.elo[0], 1500) << "the NaN update of the second game counts as 0";
  EXPECT_NEAR(out.elo[1], 1520.7944, 1e-4);
}

TEST(SimulateEloWeek, AmplifyScalesAdjustmentAndHomeField) {
  Week plain, amplified;
  for (Week* week : {&plain, &amplified}) week->rating(1, 0, 1500).rating(1, 1, 1500);
  plain.game(1, 0, 1, kNa, {7, 1, 0});
  amplified.game(1, 0, 1, kNa, {7, 1, 1});
  ScriptedNormals a({0.0}), b({0.0});
  EXPECT_EQ(plain.play(a).result[0], 3);      // (25 + 45) / 25 = 2.8
  EXPECT_EQ(amplified.play(b).result[0], 4);  // 2.8 * 1.2 = 3.36
}

TEST(SimulateEloWeek, EmptyWeekKeepsEveryRating) {
  Week week;
  week.rating(1, 0, 1500).rating(kNa, 0, 1400).rating(2, -1, NAN);
  const EloWeek out = week.play();
  EXPECT_TRUE(out.result.empty() && out.away_elo.empty() && out.home_elo.empty());
  EXPECT_EQ(out.elo[0], 1500);
  EXPECT_EQ(out.elo[1], 1400);
  EXPECT_TRUE(std::isnan(out.elo[2]));
}

// The same week keyed by compact and by sparse seasons takes the table and
// the season map, and both must play it alike.
TEST(SimulateEloWeek, SparseSeasonsPlayLikeCompactOnes) {
  auto build = [](int stride) {
    Week week;
    for (int s = 0; s < 50; ++s) {
      for (int t = 0; t < 32; ++t) week.rating(s * stride + 1, t, 1400 + 7 * ((s * 31 + t) % 29));
      for (int g = 0; g < 16; ++g) {
        week.game(s * stride + 1, (g * 5 + s) % 32, (g * 5 + s + 16) % 32,
                  g % 3 == 0 ? g - 8 : kNa);
      }
    }
    return week;
  };
  std::vector<double> draws;
  for (int i = 0; i < 50 * 16; ++i) draws.push_back(std::sin(i * 1.3));
  const Week compact = build(1), sparse = build(1000003);
  ASSERT_EQ(TeamLookup(compact.team_season, compact.team).storage(), TeamLookup::Storage::kTable);
  ASSERT_EQ(TeamLookup(sparse.team_season, sparse.team).storage(), TeamLookup::Storage::kSeasonMap);
  ScriptedNormals a(draws), b(draws);
  const EloWeek x = compact.play(a), y = sparse.play(b);
  EXPECT_EQ(x.result, y.result);
  EXPECT_EQ(x.elo, y.elo);
  EXPECT_EQ(x.away_elo, y.away_elo);
  EXPECT_EQ(x.home_elo, y.home_elo);
  EXPECT_EQ(a.used(), b.used());
  EXPECT_GT(a.used(), 0u);
}

// Written into caller-owned columns, a rating without a row and a NaN rating
// both come out as the caller's own NaN, found ratings as they are.
TEST(SimulateEloWeek, MissingRatingsTakeTheCallersNaN) {
  Week week;
  week.rating(1, 0, NAN).rating(1, 1, 1500);
  week.game(1, 0, 1, 3).game(1, 1, 2, 3);
  const EloGames games{week.season,     week.away,    week.home,  week.home_adjust,
                       week.home_field, week.amplify, week.result};
  const EloTeams teams{week.team_season, week.team, week.elo};
  const double marked = std::bit_cast<double>(std::uint64_t{0x7FF00000000007A2});
  std::vector<int> result(2);
  std::vector<double> elo(2), away(2), home(2);
  ScriptedNormals none({});
  simulate_elo_week(games, teams, none, {result, elo, away, home, marked});
  const auto bits = [](double x) { return std::bit_cast<std::uint64_t>(x); };
  EXPECT_EQ(bits(away[0]), bits(marked));
  EXPECT_EQ(away[1], 1500);
  EXPECT_EQ(bits(home[1]), bits(marked));
  EXPECT_EQ(home[0], 1500);
  EXPECT_TRUE(std::isnan(elo[0]));
  EXPECT_EQ(elo[1], 1500);
}

// Rows are found per stretch of games of one season; games that hop between
// seasons, an NA season among them, must still get their own season's rows.
TEST(SimulateEloWeek, GamesHoppingBetweenSeasonsUseTheirOwnRatings) {
  Week week;
  week.rating(1, 0, 1500).rating(1, 1, 1510).rating(7, 0, 1700).rating(7, 1, 1710);
  week.game(1, 0, 1, 3).game(7, 0, 1, 3).game(kNa, 0, 1, 3).game(7, 1, 0, 3).game(1, 1, 0, 3);
  const EloWeek out = week.play();
  EXPECT_EQ(out.away_elo[0], 1500);
  EXPECT_EQ(out.away_elo[1], 1700);
  EXPECT_TRUE(std::isnan(out.away_elo[2]));
  EXPECT_EQ(out.away_elo[3], 1710);
  EXPECT_EQ(out.home_elo[3], 1700);
  EXPECT_EQ(out.home_elo[4], 1500);
}

}  // namespace
}  // namespace gridstat
