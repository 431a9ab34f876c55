/*
 * Checks how columns of game rows become games per season. group_games copies them into one list
 * sorted by season, while index_games leaves the columns in place and keeps season offsets plus,
 * where needed, row numbers. The first table feeds broken rows to group_games and pins both the
 * error text and the order of the tests. Later tests compare the two ways of reading a season,
 * probe the limits on games and seasons, and show that margins may be derived from scores.
 */
#include "season/games_input.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "support/game_rows.h"

namespace gridstat {
namespace {

using testing::GameRows;

// The smallest int marks a missing value. It lies below the valid range of season, team and type
// ids, so the range tests must refuse it without a special case.
const int kNa = std::numeric_limits<int>::min();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Turns the outcome into text so that one table can hold good and bad input: "" means group_games
// returned, anything else is the message of the exception it threw.
std::string grouping_error(const GameRows& rows) {
  try {
    group_games(rows.input());
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

struct RowsCase {
  const char* name;
  std::function<void(GameRows&)> build;
  const char* message;  // "" when the input is valid

  friend void PrintTo(const RowsCase& c, std::ostream* os) { *os << c.name; }
};

class GroupGamesValidation : public ::testing::TestWithParam<RowsCase> {};

// Cases that leave n_sims alone rely on the default of one season: season 1 is accepted and season
// 2 is already an invalid id.
TEST_P(GroupGamesValidation, ReportsTheFirstFailingTest) {
  GameRows rows;
  GetParam().build(rows);
  EXPECT_EQ(grouping_error(rows), GetParam().message);
}

const char* kNegativeSeasons = "Invalid number of seasons";

// Cases with two faults fix the order of the tests within a row: season id, then teams, then type,
// then result. The negative season count comes before all of these.
INSTANTIATE_TEST_SUITE_P(
    Cases, GroupGamesValidation,
    ::testing::Values(
        RowsCase{"empty_three_seasons", [](GameRows& r) { r.n_sims = 3; }, ""},
        RowsCase{"tie_is_valid", [](GameRows& r) { r.add(1, 0, 1, 0.0); }, ""},
        RowsCase{"nan_score_accepted",
                 [](GameRows& r) {
                   r.add(1, 0, 1, 3.0);
                   r.has_scores = true;
                   // Only the margin must be a number. Here it is 3.0, so the NaN score passes,
                   // whereas a NaN margin gives "Missing game result" in a case below.
                   r.away_score[0] = kNaN;
                 },
                 ""},
        RowsCase{"short_type",
                 [](GameRows& r) {
                   r.add(1, 0, 1, 3.0);
                   r.type.clear();
                 },
                 "All game columns need the same length"},
        RowsCase{"short_score_with_scores",
                 [](GameRows& r) {
                   r.add(1, 0, 1, 3.0);
                   r.has_scores = true;
                   r.home_score.clear();
                 },
                 "All game columns need the same length"},
        RowsCase{"short_score_without_scores",
                 [](GameRows& r) {
                   r.add(1, 0, 1, 3.0);
                   // has_scores is still false, so the length of the score columns doesn't matter.
                   // The case above clears the same column with the flag set and is refused.
                   r.home_score.clear();
                 },
                 ""},
        RowsCase{"season_zero_of_zero",
                 [](GameRows& r) {
                   // Zero is a valid count, but it leaves no valid id in 1..n_sims, so the error
                   // names the season id and not the number of seasons.
                   r.n_sims = 0;
                   r.add(1, 0, 1, 3.0);
                 },
                 "Invalid season id"},
        RowsCase{"season_na", [](GameRows& r) { r.add(kNa, 0, 1, 3.0); }, "Invalid season id"},
        RowsCase{"season_before_team", [](GameRows& r) { r.add(2, 40, 1, 3.0); },
                 "Invalid season id"},
        RowsCase{"away_out_of_range", [](GameRows& r) { r.add(1, 32, 1, 3.0); }, "Invalid team id"},
        RowsCase{"home_na", [](GameRows& r) { r.add(1, 0, kNa, 3.0); }, "Invalid team id"},
        RowsCase{"home_equals_away_before_type", [](GameRows& r) { r.add(1, 5, 5, 3.0, 9); },
                 "Invalid team id"},
        RowsCase{"type_five", [](GameRows& r) { r.add(1, 0, 1, 3.0, 5); }, "Invalid game type"},
        RowsCase{"type_negative", [](GameRows& r) { r.add(1, 0, 1, 3.0, -1); },
                 "Invalid game type"},
        RowsCase{"type_before_result", [](GameRows& r) { r.add(1, 0, 1, kNaN, kNa); },
                 "Invalid game type"},
        RowsCase{"nan_result", [](GameRows& r) { r.add(1, 0, 1, kNaN); }, "Missing game result"},
        RowsCase{"first_bad_row_wins",
                 [](GameRows& r) {
                   // The first row fails only the last test, on its result, and the second fails
                   // the first test, on its season. Getting the first row's message shows that a
                   // row passes through all tests before the next row is looked at.
                   r.add(1, 0, 1, kNaN);
                   r.add(7, 0, 1, 3.0);
                 },
                 "Missing game result"},
        RowsCase{"negative_n_sims_no_games", [](GameRows& r) { r.n_sims = -1; }, kNegativeSeasons},
        RowsCase{"minus_two_n_sims_with_game",
                 [](GameRows& r) {
                   // Season 1 is out of range here too, so this also checks that the count is
                   // tested before any row.
                   r.n_sims = -2;
                   r.add(1, 0, 1, 3.0);
                 },
                 kNegativeSeasons},
        RowsCase{"minus_one_n_sims_with_game",
                 [](GameRows& r) {
                   // Offsets hold n_sims + 1 entries, so -1 would ask for a length of 0 where -2
                   // asks for a negative one. Both must stop at the count test.
                   r.n_sims = -1;
                   r.add(1, 0, 1, 3.0);
                 },
                 kNegativeSeasons},
        RowsCase{"na_n_sims", [](GameRows& r) { r.n_sims = kNa; }, kNegativeSeasons}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GroupGames, SortsStablyBySeason) {
  GameRows rows;
  rows.n_sims = 3;
  // The margins 1 to 4 are distinct and follow the input order, so they identify the rows after
  // sorting.
  rows.add(2, 0, 1, 1.0).add(1, 2, 3, 2.0).add(2, 4, 5, 3.0).add(2, 6, 7, 4.0);
  const GroupedGames grouped = group_games(rows.input());
  // Season s takes the games from offsets[s - 1] up to, but not including, offsets[s]: one game
  // for season 1, three for season 2, and none for season 3, whose two offsets are equal.
  EXPECT_EQ(grouped.offsets, (std::vector<int>{0, 1, 4, 4}));
  std::vector<double> order;
  for (const Game& g : grouped.games) order.push_back(g.result);
  // Season 1's only game moves to the front, and season 2 keeps its input order 1, 3, 4. An
  // unstable sort could swap those.
  EXPECT_EQ(order, (std::vector<double>{2.0, 1.0, 3.0, 4.0}));
  EXPECT_EQ(grouped.season(2).size(), 3u);
  EXPECT_TRUE(grouped.season(3).empty());
}

TEST(GroupGames, CopiesScoresOnlyWhenTheyAreUsed) {
  GameRows rows;
  rows.add(1, 3, 7, 7.0, 2);
  rows.away_score[0] = 17.0;
  rows.home_score[0] = 24.0;
  // The score columns are already filled, but has_scores is false, so both scores must read 0. The
  // game is copied out because the grouped result is a temporary.
  const Game without = group_games(rows.input()).games[0];
  EXPECT_EQ(without.away_score, 0.0);
  EXPECT_EQ(without.home_score, 0.0);
  rows.has_scores = true;
  const Game with = group_games(rows.input()).games[0];
  EXPECT_EQ(with.away, 3);
  EXPECT_EQ(with.home, 7);
  EXPECT_EQ(with.type, 2);
  EXPECT_EQ(with.away_score, 17.0);
  EXPECT_EQ(with.home_score, 24.0);
}

TEST(GroupGames, EmptyInputGivesEmptySeasons) {
  GameRows rows;
  rows.n_sims = 3;
  const GroupedGames grouped = group_games(rows.input());
  // There is one offset more than there are seasons even without games, so season(s) can be looked
  // up for every s in 1..3.
  EXPECT_EQ(grouped.offsets, (std::vector<int>{0, 0, 0, 0}));
  EXPECT_TRUE(grouped.games.empty());
}

}  // namespace
}  // namespace gridstat

namespace gridstat {
namespace {

// Reads one season's margins through the index. The index doesn't carry the columns, so the same
// input goes to index_games and again to season().
std::vector<double> season_results(const GameRows& rows, int s) {
  const GamesInput input = rows.input();
  const SeasonRows index = index_games(input);
  const SeasonGames season = index.season(input, s);
  std::vector<double> results;
  for (std::size_t k = 0; k < season.size(); ++k) results.push_back(season[k].result);
  return results;
}

TEST(IndexGames, ViewsEachSeasonAsGroupGamesStoresIt) {
  GameRows rows;
  rows.n_sims = 3;
  rows.has_scores = true;
  rows.add(2, 0, 1, 1.0).add(1, 2, 3, 2.0).add(2, 4, 5, 3.0, 1).add(2, 6, 7, 4.0);
  rows.away_score[2] = 17.0;
  const SeasonRows index = index_games(rows.input());
  EXPECT_EQ(index.offsets, (std::vector<int>{0, 1, 4, 4}));
  // Entries are input row numbers in season order: row 1 is the only game of season 1, then rows
  // 0, 2 and 3 follow for season 2.
  EXPECT_EQ(index.rows, (std::vector<int>{1, 0, 2, 3}));
  EXPECT_EQ(season_results(rows, 1), (std::vector<double>{2.0}));
  EXPECT_EQ(season_results(rows, 2), (std::vector<double>{1.0, 3.0, 4.0}));
  EXPECT_TRUE(season_results(rows, 3).empty());
  const GamesInput input = rows.input();
  const GroupedGames grouped = group_games(input);
  const SeasonGames season = index.season(input, 2);
  ASSERT_EQ(season.size(), 3u);
  // Season 2 starts at offset 1, so its game [1] is grouped.games[2]. Both are input row 2, the
  // one with type 1 and away score 17.
  EXPECT_EQ(season[1].type, grouped.games[2].type);
  EXPECT_EQ(season[1].away_score, 17.0);
  EXPECT_EQ(season[1].home, 5);
}

TEST(IndexGames, InputInSeasonOrderNeedsNoRowIndex) {
  GameRows rows;
  rows.n_sims = 2;
  rows.add(1, 0, 1, 1.0).add(1, 2, 3, 2.0).add(2, 4, 5, 3.0);
  // Without a row index, a game's position is its row number: season 2 starts at offset 2, which
  // is row 2.
  EXPECT_TRUE(index_games(rows.input()).rows.empty());
  EXPECT_EQ(season_results(rows, 1), (std::vector<double>{1.0, 2.0}));
  EXPECT_EQ(season_results(rows, 2), (std::vector<double>{3.0}));
}

}  // namespace
}  // namespace gridstat

namespace gridstat {
namespace {

// Rows are counted with int and half-wins are twice the games, so a call may
// hold at most 2^31 - 1 game rows and a season at most 2^30 - 1 games. The
// call's columns are mapped, never touched: only their lengths are read.
TEST(IndexGames, RefusesMoreGamesThanItsCountsHold) {
  const std::size_t rows = kMaxGames + 1;
  // An anonymous mapping without reserved swap takes only address space until a page is read, so
  // 2^31 doubles, 16 GiB, need no such memory. The int columns share the same pages.
  void* pages = mmap(nullptr, rows * sizeof(double), PROT_READ,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  ASSERT_NE(pages, MAP_FAILED);
  const std::span<const int> ints(static_cast<const int*>(pages), rows);
  const std::span<const double> doubles(static_cast<const double*>(pages), rows);
  const GamesInput input{ints, ints, ints, ints, doubles, {}, {}, false, 1};
  // EXPECT_THROW checks only the type and drops the exception, so the inner catch compares the
  // text first and rethrows.
  EXPECT_THROW(
      {
        try {
          index_games(input);
        } catch (const EngineError& e) {
          EXPECT_STREQ(e.what(), "Too many games in one call");
          throw;
        }
      },
      EngineError);
  munmap(pages, rows * sizeof(double));

  const int most = kMaxSeasonGames;
  // The differences between neighbours are the season sizes: 0, most, 0, most. The last offset, 2
  // * most = 2^31 - 2, still fits an int.
  EXPECT_NO_THROW(check_season_sizes(std::vector<int>{0, 0, most, most, 2 * most}));
  try {
    // The second season holds most + 6 - 5 = most + 1 games, one too many.
    check_season_sizes(std::vector<int>{0, 5, most + 6});
    ADD_FAILURE() << "no error";
  } catch (const EngineError& e) {
    EXPECT_STREQ(e.what(), "Too many games in one season");
  }
}

// A call may name seasons without games, but at most 1000 more than its
// game rows; a negative count is never one.
TEST(CheckSeasonCount, AllowsAFewSeasonsBeyondTheGames) {
  EXPECT_NO_THROW(check_season_count(0, 0));
  EXPECT_NO_THROW(check_season_count(1000, 0));
  EXPECT_NO_THROW(check_season_count(2000, 1000));
  const char* far = "n_sims may exceed the number of games by at most 1000";
  // The first two pairs are one season past the limit: 1001 - 0 and 2001 - 1000 are both 1001.
  const std::pair<int, std::size_t> refused[] = {{1001, 0}, {2001, 1000}, {2147483647, 5}};
  for (const auto& [n_sims, rows] : refused) {
    try {
      check_season_count(n_sims, rows);
      ADD_FAILURE() << n_sims << " seasons, " << rows << " rows";
    } catch (const EngineError& e) {
      EXPECT_STREQ(e.what(), far);
    }
  }
  EXPECT_THROW(check_season_count(-1, 5), EngineError);
}

}  // namespace
}  // namespace gridstat

namespace gridstat {
namespace {

// The same two games given with margins and double scores, with double
// scores alone, and with whole-number scores alone: every form is read as
// the same games.
struct ScoreForm {
  const char* name;
  std::function<GamesInput(const GameRows&, const std::vector<int>&, const std::vector<int>&)>
      input;

  friend void PrintTo(const ScoreForm& f, std::ostream* os) { *os << f.name; }
};

class ScoresReadInPlace : public ::testing::TestWithParam<ScoreForm> {};

TEST_P(ScoresReadInPlace, GiveTheGamesOfMarginsAndScores) {
  GameRows rows;
  rows.has_scores = true;
  // Margins are home minus away, matching the scores below: 24 - 17 = 7 and 21 - 24 = -3.
  rows.add(1, 3, 7, 7.0).add(1, 4, 9, -3.0, 2);
  rows.away_score = {17.0, 24.0};
  rows.home_score = {24.0, 21.0};
  const std::vector<int> away_points{17, 24};
  const std::vector<int> home_points{24, 21};
  const GroupedGames expected = group_games(rows.input());
  const GroupedGames got = group_games(GetParam().input(rows, away_points, home_points));
  ASSERT_EQ(got.games.size(), expected.games.size());
  for (std::size_t k = 0; k < got.games.size(); ++k) {
    EXPECT_EQ(got.games[k].away, expected.games[k].away);
    EXPECT_EQ(got.games[k].type, expected.games[k].type);
    EXPECT_EQ(got.games[k].result, expected.games[k].result);
    EXPECT_EQ(got.games[k].away_score, expected.games[k].away_score);
    EXPECT_EQ(got.games[k].home_score, expected.games[k].home_score);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ScoresReadInPlace,
    ::testing::Values(
        ScoreForm{"double_scores_without_margins",
                  [](const GameRows& r, const std::vector<int>&, const std::vector<int>&) {
                    GamesInput input = r.input();
                    // An empty margin column asks for margins computed from the scores, which
                    // has_scores, set by the test, allows.
                    input.result = {};
                    return input;
                  }},
        ScoreForm{"whole_scores_without_margins",
                  [](const GameRows& r, const std::vector<int>& away, const std::vector<int>& home) {
                    GamesInput input = r.input();
                    input.result = {};
                    // The double scores are emptied so that the whole-number points are the only
                    // source of scores and margins.
                    input.away_score = input.home_score = {};
                    input.away_points = away;
                    input.home_points = home;
                    return input;
                  }},
        ScoreForm{"whole_scores_beside_margins",
                  [](const GameRows& r, const std::vector<int>& away, const std::vector<int>& home) {
                    GamesInput input = r.input();
                    input.away_score = input.home_score = {};
                    input.away_points = away;
                    input.home_points = home;
                    return input;
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

// Margins may be left out only where scores give them, and whole-number
// scores need a value for every game.
TEST(ScoresReadInPlace, NeedEveryColumnTheyStandFor) {
  GameRows rows;
  rows.add(1, 3, 7, 7.0);
  const std::vector<int> points{17};
  GamesInput without_margins = rows.input();
  // has_scores is false at first, so nothing can supply the margin and the call is refused.
  // Setting the flag lets the score columns filled by add supply it.
  without_margins.result = {};
  EXPECT_THROW(group_games(without_margins), EngineError);
  without_margins.has_scores = true;
  EXPECT_NO_THROW(group_games(without_margins));
  GamesInput short_points = rows.input();
  short_points.has_scores = true;
  // Only the away points are set. The home points stay empty for one game, which counts as a
  // column of the wrong length.
  short_points.away_points = points;
  EXPECT_THROW(group_games(short_points), EngineError);
}

}  // namespace
}  // namespace gridstat
