#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <vector>

#include "rating/team_lookup.h"

namespace gridstat {
namespace {

constexpr int kIntMax = std::numeric_limits<int>::max();

struct Rows {
  std::vector<int> seasons, teams;

  Rows& add(int season, int team) {
    seasons.push_back(season);
    teams.push_back(team);
    return *this;
  }

  // The first usable row of the pair, by a plain scan.
  int first_row(int season, int team) const {
    if (season == kNaInteger || team < 0) return -1;
    for (std::size_t i = 0; i < seasons.size(); ++i) {
      if (seasons[i] == season && teams[i] == team) return static_cast<int>(i);
    }
    return -1;
  }
};

void expect_scan_answers(const Rows& rows, const TeamLookup& lookup,
                         const std::vector<int>& seasons, const std::vector<int>& teams) {
  for (int s : seasons) {
    for (int t : teams) {
      ASSERT_EQ(lookup.row(s, t), rows.first_row(s, t)) << "season " << s << " team " << t;
    }
  }
}

// Rows with duplicates, NA seasons and negative teams, and queries inside and
// around the ranges they cover.
TEST(TeamLookup, TableAndHashMapGiveTheFirstUsableRow) {
  std::mt19937 gen(7);
  Rows rows;
  for (int i = 0; i < 600; ++i) {
    const int season = gen() % 10 == 0 ? kNaInteger : static_cast<int>(gen() % 12) - 3;
    const int team = static_cast<int>(gen() % 40) - 4;
    rows.add(season, team);
  }
  std::vector<int> seasons{kNaInteger, kNaInteger + 1, kIntMax};
  for (int s = -6; s <= 12; ++s) seasons.push_back(s);
  std::vector<int> teams{kIntMax};
  for (int t = -5; t <= 40; ++t) teams.push_back(t);

  const TeamLookup table(rows.seasons, rows.teams, TeamLookup::Storage::kDense);
  const TeamLookup map(rows.seasons, rows.teams, TeamLookup::Storage::kHash);
  ASSERT_TRUE(table.dense());
  ASSERT_FALSE(map.dense());
  expect_scan_answers(rows, table, seasons, teams);
  expect_scan_answers(rows, map, seasons, teams);
}

TEST(TeamLookup, ExtremeKeysTakeTheHashMap) {
  Rows rows;
  rows.add(kNaInteger + 1, kIntMax).add(kIntMax, 0).add(kIntMax, kIntMax).add(kNaInteger + 1, 3);
  const TeamLookup lookup(rows.seasons, rows.teams);
  EXPECT_FALSE(lookup.dense());
  expect_scan_answers(rows, lookup, {kNaInteger, kNaInteger + 1, -1, 0, kIntMax - 1, kIntMax},
                      {-1, 0, 3, kIntMax - 1, kIntMax});
}

TEST(TeamLookup, NoUsableRowFindsNothing) {
  Rows rows;
  rows.add(kNaInteger, 0).add(1, -1);
  for (auto storage : {TeamLookup::Storage::kAutomatic, TeamLookup::Storage::kHash}) {
    const TeamLookup lookup(rows.seasons, rows.teams, storage);
    expect_scan_answers(rows, lookup, {kNaInteger, 0, 1}, {-1, 0, 1});
  }
  const TeamLookup empty({}, {});
  EXPECT_EQ(empty.row(1, 0), -1);
}

// The table may hold up to 4 cells per row plus 1024.
TEST(TeamLookup, TableWithinTheBoundHashMapBeyond) {
  for (int top_team : {1031, 1032}) {
    Rows rows;
    rows.add(1, 0).add(1, top_team);
    const TeamLookup lookup(rows.seasons, rows.teams);
    EXPECT_EQ(lookup.dense(), top_team + 1 <= 4 * 2 + 1024) << top_team;
    EXPECT_EQ(lookup.row(1, top_team), 1);
  }
  Rows seasons;
  seasons.add(5, 0).add(5 + 1031, 0);
  EXPECT_TRUE(TeamLookup(seasons.seasons, seasons.teams).dense());
  seasons.seasons[1] = 5 + 1032;
  EXPECT_FALSE(TeamLookup(seasons.seasons, seasons.teams).dense());
}

}  // namespace
}  // namespace gridstat
