#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <random>
#include <utility>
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

  // The first usable row of every pair.
  std::map<std::pair<int, int>, int> first_rows() const {
    std::map<std::pair<int, int>, int> first;
    for (std::size_t i = 0; i < seasons.size(); ++i) {
      if (seasons[i] != kNaInteger && teams[i] >= 0) {
        first.try_emplace({seasons[i], teams[i]}, static_cast<int>(i));
      }
    }
    return first;
  }
};

void expect_first_rows(const Rows& rows, const TeamLookup& lookup, const std::vector<int>& seasons,
                       const std::vector<int>& teams) {
  const auto first = rows.first_rows();
  for (int s : seasons) {
    for (int t : teams) {
      const auto found = first.find({s, t});
      const int expected = found == first.end() ? -1 : found->second;
      ASSERT_EQ(lookup.row(s, t), expected) << "season " << s << " team " << t;
    }
  }
}

using Storage = TeamLookup::Storage;
constexpr Storage kForcedStorages[] = {Storage::kTable, Storage::kSeasonMap, Storage::kPairMap};

// Rows with duplicates, NA seasons and negative teams, in no order of season,
// and queries inside and around the ranges they cover.
TEST(TeamLookup, EveryStorageGivesTheFirstUsableRow) {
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

  for (Storage storage : kForcedStorages) {
    const TeamLookup lookup(rows.seasons, rows.teams, storage);
    ASSERT_EQ(lookup.storage(), storage);
    expect_first_rows(rows, lookup, seasons, teams);
  }
}

// Rows laid out season by season with every team in order need no cells;
// layouts that come close but break the pattern somewhere must still find
// the first usable row of every pair.
TEST(TeamLookup, RowsLaidOutInRunsAndNearMisses) {
  struct Layout {
    const char* name;
    std::vector<int> seasons, teams;
  };
  const int na = kNaInteger;
  const std::vector<Layout> layouts{
      {"runs by one", {4, 4, 4, 5, 5, 5, 6, 6, 6}, {0, 1, 2, 0, 1, 2, 0, 1, 2}},
      {"one run", {9, 9, 9, 9}, {0, 1, 2, 3}},
      {"descending runs", {6, 6, 2, 2, 4, 4}, {0, 1, 0, 1, 0, 1}},
      {"a gap between seasons", {1, 1, 3, 3}, {0, 1, 0, 1}},
      {"a season in two runs", {1, 1, 2, 2, 1, 1, 3, 3}, {0, 1, 0, 1, 0, 1, 0, 1}},
      {"teams out of order", {1, 1, 2, 2}, {0, 1, 1, 0}},
      {"a short last run", {1, 1, 2, 2, 3}, {0, 1, 0, 1, 0}},
      {"a last run of another season", {1, 1, 1, 2, 2, 3}, {0, 1, 2, 0, 1, 0}},
      {"runs of two lengths", {1, 1, 2, 2, 2, 2}, {0, 1, 0, 1, 2, 3}},
      {"an NA season", {1, 1, na, na}, {0, 1, 0, 1}},
      {"a negative team", {1, 1, 2, 2}, {0, 1, -1, 1}},
      {"teams from one", {1, 1, 2, 2}, {1, 2, 1, 2}},
  };
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.name);
    Rows rows{layout.seasons, layout.teams};
    std::vector<int> seasons{na};
    for (int season = 0; season <= 10; ++season) seasons.push_back(season);
    for (Storage storage : kForcedStorages) {
      expect_first_rows(rows, TeamLookup(rows.seasons, rows.teams, storage), seasons,
                        {-1, 0, 1, 2, 3, 4});
    }
  }
}

// Many seasons share each stretch of pair slots, so entries are pushed past
// their home slot, often into the slot where an absent team of the same
// season would start its search. Left to itself the lookup gives these
// spread seasons a block each.
TEST(TeamLookup, CrowdedSeasonsProbePastEachOther) {
  Rows rows;
  for (int s = 0; s < 1000; ++s) {
    for (int t = 0; t < 32; t += 2) rows.add(s * 7919, t);
  }
  rows.add(7919, 4).add(0, 30);
  std::vector<int> seasons{-7919, 1};
  for (int s = 0; s <= 1000; ++s) seasons.push_back(s * 7919);
  std::vector<int> teams;
  for (int t = -1; t <= 33; ++t) teams.push_back(t);
  EXPECT_EQ(TeamLookup(rows.seasons, rows.teams).storage(), Storage::kSeasonMap);
  for (Storage storage : {Storage::kAutomatic, Storage::kPairMap}) {
    const TeamLookup lookup(rows.seasons, rows.teams, storage);
    expect_first_rows(rows, lookup, seasons, teams);
  }
}

TEST(TeamLookup, ExtremeKeysTakeThePairMap) {
  Rows rows;
  rows.add(kNaInteger + 1, kIntMax).add(kIntMax, 0).add(kIntMax, kIntMax).add(kNaInteger + 1, 3);
  const TeamLookup lookup(rows.seasons, rows.teams);
  EXPECT_EQ(lookup.storage(), Storage::kPairMap);
  expect_first_rows(rows, lookup, {kNaInteger, kNaInteger + 1, -1, 0, kIntMax - 1, kIntMax},
                    {-1, 0, 3, kIntMax - 1, kIntMax});
}

TEST(TeamLookup, NoUsableRowFindsNothing) {
  Rows rows;
  rows.add(kNaInteger, 0).add(1, -1);
  for (Storage storage : kForcedStorages) {
    const TeamLookup lookup(rows.seasons, rows.teams, storage);
    expect_first_rows(rows, lookup, {kNaInteger, 0, 1}, {-1, 0, 1});
  }
  const TeamLookup empty({}, {});
  EXPECT_EQ(empty.row(1, 0), -1);
}

// The table, and the season blocks after it, may hold up to 4 cells per row
// plus 1024.
TEST(TeamLookup, EachStorageWithinTheBoundTheNextBeyond) {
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

  // Two seasons far apart: two blocks of top_team + 1 cells each.
  for (int top_team : {515, 516}) {
    Rows rows;
    rows.add(1, 0).add(1000000, top_team);
    const TeamLookup lookup(rows.seasons, rows.teams);
    const Storage expected =
        2 * (top_team + 1) <= 4 * 2 + 1024 ? Storage::kSeasonMap : Storage::kPairMap;
    EXPECT_EQ(lookup.storage(), expected) << top_team;
    EXPECT_EQ(lookup.row(1000000, top_team), 1);
    EXPECT_EQ(lookup.row(1, top_team), -1);
  }
}

}  // namespace
}  // namespace gridstat
