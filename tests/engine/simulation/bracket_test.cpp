#include "simulation/bracket.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rating/team_lookup.h"

namespace gridstat {
namespace {

// One season whose team 16c + k - 1 holds seed k of conference c, played
// out with the same margin in every game. Returns each round's games as
// "home-away" seeds (conference 1 seeds marked with a '), and the exits.
struct Played {
  std::vector<std::string> rounds;
  std::vector<int> exits = std::vector<int>(kTeams, 0);
};

Played play_out(int seeds, int margin) {
  Bracket bracket(1, seeds);
  for (int c = 0; c < 2; ++c) {
    for (int k = 1; k <= seeds; ++k) bracket.seed(0, c, k, 16 * c + k - 1);
  }
  auto name = [](int team) { return std::to_string(team % 16 + 1) + (team >= 16 ? "'" : ""); };
  Played played;
  while (bracket.round() <= Bracket::kRounds) {
    std::string round;
    for (const PlayoffGame& g : bracket.games()) {
      round += (round.empty() ? "" : " ") + name(g.home) + "-" + name(g.away);
    }
    played.rounds.push_back(round);
    bracket.finish_round(std::vector<int>(bracket.games().size(), margin), played.exits);
  }
  EXPECT_TRUE(bracket.games().empty());
  return played;
}

// The best seed left hosts the worst, the field is reseeded every round, a
// tie goes to the away team, and the final's better seed is at home,
// conference 0 on equal seeds.
TEST(Bracket, SeedsByesReseedingAndFinal) {
  struct Case {
    int seeds;
    int margin;
    std::vector<std::string> rounds;
  };
  const Case cases[] = {
      {7, 1, {"2-7 3-6 4-5 2'-7' 3'-6' 4'-5'", "1-4 2-3 1'-4' 2'-3'", "1-2 1'-2'", "1-1'"}},
      {7, 0, {"2-7 3-6 4-5 2'-7' 3'-6' 4'-5'", "1-7 5-6 1'-7' 5'-6'", "6-7 6'-7'", "7-7'"}},
      {5, -3, {"4-5 4'-5'", "1-5 2-3 1'-5' 2'-3'", "3-5 3'-5'", "5-5'"}},
      {8,
       2,
       {"1-8 2-7 3-6 4-5 1'-8' 2'-7' 3'-6' 4'-5'", "1-4 2-3 1'-4' 2'-3'", "1-2 1'-2'", "1-1'"}},
      {6, -1, {"3-6 4-5 3'-6' 4'-5'", "1-6 2-5 1'-6' 2'-5'", "5-6 5'-6'", "6-6'"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(play_out(c.seeds, c.margin).rounds, c.rounds) << c.seeds << " " << c.margin;
  }
}

TEST(Bracket, ExitsAreTheLastRoundPlayed) {
  const Played home_wins = play_out(7, 1);
  const std::vector<int> conference = {5, 3, 2, 2, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  std::vector<int> expected = conference;
  expected.insert(expected.end(), conference.begin(), conference.end());
  expected[16] = 4;
  EXPECT_EQ(home_wins.exits, expected);
  // The better seed of the final hosts it, conference 1's here.
  Bracket bracket(1, 5);
  for (int c = 0; c < 2; ++c) {
    for (int k = 1; k <= 5; ++k) bracket.seed(0, c, k, 16 * c + k - 1);
  }
  std::vector<int> exits(kTeams, 0);
  // Conference 0's seed 5 wins every round away, conference 1's seed 1 at home.
  bracket.finish_round(std::vector<int>{-1, 1}, exits);
  bracket.finish_round(std::vector<int>{-1, 1, 1, 1}, exits);
  bracket.finish_round(std::vector<int>{-1, 1}, exits);
  ASSERT_EQ(bracket.games().size(), 1u);
  EXPECT_EQ(bracket.games()[0].home, 16);
  EXPECT_EQ(bracket.games()[0].away, 4);
}

TEST(Bracket, RejectsMissingMarginsAndSeedCounts) {
  Bracket bracket(1, 7);
  for (int c = 0; c < 2; ++c) {
    for (int k = 1; k <= 7; ++k) bracket.seed(0, c, k, 16 * c + k - 1);
  }
  std::vector<int> exits(kTeams, 0);
  EXPECT_THROW(bracket.finish_round(std::vector<int>{1, 1}, exits), EngineError);
  EXPECT_THROW(bracket.finish_round(std::vector<int>{1, 1, kNaInteger, 1, 1, 1}, exits),
               EngineError);
  EXPECT_THROW(Bracket(1, 4), EngineError);
  EXPECT_THROW(Bracket(1, 9), EngineError);
  Bracket unseeded(1, 7);
  EXPECT_THROW(unseeded.games(), EngineError);
}

}  // namespace
}  // namespace gridstat
