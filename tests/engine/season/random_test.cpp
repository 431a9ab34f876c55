/*
 * Checks two helpers of the season code: a small ordered list of teams, and a toss source that
 * replays given outcomes. The source records each outcome with its number of options and returns 0
 * once the script is used up.
 */
#include <gtest/gtest.h>

#include <vector>

#include "season/scripted_tosses.h"
#include "season/team_set.h"

namespace gridstat {
namespace {

TEST(TeamSet, EraseKeepsOrderAndIgnoresAbsentTeams) {
  TeamSet set;
  for (int t : {9, 4, 7, 4}) set.add(t);
  // add keeps duplicates, so the list is 9, 4, 7, 4. erase removes only the first 4 and closes the
  // gap.
  set.erase(4);
  EXPECT_EQ(std::vector<int>(set.begin(), set.end()), (std::vector<int>{9, 7, 4}));
  set.erase(12);
  EXPECT_EQ(set.count, 3);
  set.erase(4);
  set.erase(9);
  EXPECT_EQ(std::vector<int>(set.begin(), set.end()), (std::vector<int>{7}));
}

TEST(ScriptedTosses, EmptyScriptPicksTheFirstOptionAndRecordsSizes) {
  ScriptedTosses tosses({});
  EXPECT_EQ(tosses.uniform_index(3), 0);
  EXPECT_EQ(tosses.uniform_index(2), 0);
  EXPECT_EQ(tosses.outcomes, (std::vector<int>{0, 0}));
  EXPECT_EQ(tosses.sizes, (std::vector<int>{3, 2}));
}

TEST(ScriptedTosses, ReplaysTheScriptThenFallsToZero) {
  const std::vector<int> script{1};
  ScriptedTosses tosses(script);
  EXPECT_EQ(tosses.uniform_index(2), 1);
  EXPECT_EQ(tosses.uniform_index(3), 0);
  EXPECT_EQ(tosses.sizes, (std::vector<int>{2, 3}));
}

TEST(ScriptedTosses, RejectsOutcomesOutsideTheOptions) {
  // With two options only 0 and 1 are valid, so these are the nearest values outside.
  for (int r : {2, -1}) {
    const std::vector<int> script{r};
    ScriptedTosses tosses(script);
    try {
      tosses.uniform_index(2);
      ADD_FAILURE() << "outcome " << r << " accepted";
    } catch (const EngineError& e) {
      EXPECT_STREQ(e.what(), "Coin toss sequence doesn't fit the procedures");
    }
    // The range test comes before recording, so a refused outcome leaves no trace.
    EXPECT_TRUE(tosses.outcomes.empty());
  }
}

TEST(ScriptedTosses, DrawsNoNormalNumbers) {
  ScriptedTosses tosses({});
  try {
    tosses.normal();
    FAIL() << "no error";
  } catch (const EngineError& e) {
    EXPECT_STREQ(e.what(), "The standings procedures don't draw normal numbers");
  }
}

}  // namespace
}  // namespace gridstat
