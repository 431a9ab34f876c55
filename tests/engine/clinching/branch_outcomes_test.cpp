#include "clinching/branch_outcomes.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace gridstat::clinching {
namespace {

// Five games in the week, two after it. A part of the week is written one
// word per game: "a" away win, "t" tie, "h" home win, "-" free.
constexpr std::size_t kWeek = 5;

Completion part_of(const std::string& words) {
  Completion part;
  std::istringstream in(words);
  for (std::string w; in >> w;) {
    part.push_back(w == "a" ? 0 : w == "t" ? 1 : w == "h" ? 2 : kFree);
  }
  return part;
}

// A completion with the week's games all away wins and later games l0, l1.
Completion later_games(signed char l0, signed char l1) {
  Completion c(kWeek, 0);
  c.push_back(l0);
  c.push_back(l1);
  return c;
}

// The ranking stand-in: later games (l0, l1) show the team reaching the goal
// when week game 1 + l0 ends as l1, and missing it unless game 3 does.
bool rule(bool reach, const Completion& c) {
  return reach ? c[1 + c[kWeek]] == c[kWeek + 1] : c[3] != c[kWeek + 1];
}

struct Counted {
  int calls = 0;
  BranchOutcomes::Shows shows() {
    return [this](bool reach, const Completion& c) {
      ++calls;
      return rule(reach, c);
    };
  }
};

// The recent later games of the cases, the last learnt first.
RecentLater recent_of(std::initializer_list<std::pair<int, int>> later) {
  RecentLater recent;
  for (auto [l0, l1] : later) {
    recent.learn(later_games(static_cast<signed char>(l0), static_cast<signed char>(l1)), true,
                 kWeek);
    recent.learn(later_games(static_cast<signed char>(l0), static_cast<signed char>(l1)), false,
                 kWeek);
  }
  return recent;
}

// What the outcomes of a part give under every kept completion, outcome by
// outcome.
BranchOutcomes::Tally brute_force(const Completion& part, const RecentLater& recent) {
  BranchOutcomes::Tally t;
  std::vector<Completion> outcomes{part};
  for (std::size_t g = 0; g < kWeek; ++g) {
    if (part[g] != kFree) continue;
    std::vector<Completion> next;
    for (const Completion& o : outcomes) {
      for (signed char r = 0; r <= 2; ++r) {
        next.push_back(o);
        next.back()[g] = r;
      }
    }
    outcomes = std::move(next);
  }
  for (const Completion& o : outcomes) {
    ++t.outcomes;
    bool reached = false;
    bool missed = false;
    for (bool reach : {true, false}) {
      for (const RecentLater::Entry& e : recent.side(reach)) {
        Completion c = e.completion;
        std::copy(o.begin(), o.end(), c.begin());
        (reach ? reached : missed) = (reach ? reached : missed) || rule(reach, c);
      }
    }
    t.reached += reached;
    t.missed += missed;
  }
  return t;
}

struct PartCase {
  std::string name;
  std::string branch;
  std::string part;
};

std::ostream& operator<<(std::ostream& os, const PartCase& c) { return os << c.name; }

class BranchOutcomesParts : public ::testing::TestWithParam<PartCase> {};

// Against every kept completion, a part's tally counts the outcomes that
// some completion shows on each side, split() gives the tallies of the
// parts a game's results leave, and all_shown() holds exactly when every
// outcome is shown; no outcome is ranked twice under one completion.
TEST_P(BranchOutcomesParts, TalliesMatchOutcomeByOutcome) {
  const RecentLater recent_before = recent_of({{0, 2}, {1, 0}, {2, 1}});
  RecentLater recent = recent_before;
  Counted counted;
  BranchOutcomes outcomes(part_of(GetParam().branch), recent, counted.shows());
  const Completion part = part_of(GetParam().part);
  const auto expected = brute_force(part, recent_before);
  const auto t = outcomes.tally(part, true, true, RecentLater::kKept);
  EXPECT_EQ(t.outcomes, expected.outcomes);
  EXPECT_EQ(t.reached, expected.reached);
  EXPECT_EQ(t.missed, expected.missed);
  EXPECT_EQ(outcomes.all_shown(part, true, false, RecentLater::kKept),
            expected.reached == expected.outcomes);
  EXPECT_EQ(outcomes.all_shown(part, false, true, RecentLater::kKept),
            expected.missed == expected.outcomes);
  const int calls = counted.calls;
  EXPECT_LE(calls, 2 * 3 * t.outcomes);
  for (std::size_t game = 0; game < kWeek; ++game) {
    if (part[game] != kFree) continue;
    const auto parts = outcomes.split(part, static_cast<int>(game), true, true, RecentLater::kKept);
    for (signed char r = 0; r <= 2; ++r) {
      Completion child = part;
      child[game] = r;
      const auto want = brute_force(child, recent_before);
      EXPECT_EQ(parts[r].outcomes, want.outcomes) << "game " << game;
      EXPECT_EQ(parts[r].reached, want.reached) << "game " << game;
      EXPECT_EQ(parts[r].missed, want.missed) << "game " << game;
    }
  }
  EXPECT_EQ(counted.calls, calls);
}

INSTANTIATE_TEST_SUITE_P(
    Parts, BranchOutcomesParts,
    ::testing::Values(PartCase{"whole_branch", "h - - - a", "h - - - a"},
                      PartCase{"one_game_fixed", "h - - - a", "h - t - a"},
                      PartCase{"one_outcome", "h - - - a", "h a h t a"},
                      PartCase{"four_free", "- - - - a", "- - - - a"},
                      PartCase{"first_and_last_fixed", "- - - - a", "t - - - a"}));

// The first `tries` completions alone are tried, and one that serves an
// outcome moves to the front: the next outcome is tried against it first.
TEST(BranchOutcomes, FirstTriesAreTheCompletionsThatServedLast) {
  // Game 1 + 2 never ends as a tie in the part, so the front completion
  // (2, 1) shows no outcome; (0, 2) shows those where game 1 is a home win.
  RecentLater recent = recent_of({{0, 2}, {2, 1}});
  Counted counted;
  const Completion part = part_of("h - - h a");
  BranchOutcomes outcomes(part_of("h - - - a"), recent, counted.shows());
  EXPECT_EQ(outcomes.tally(part, true, false, 1).reached, 0);
  const auto all = outcomes.tally(part, true, false, RecentLater::kKept);
  EXPECT_EQ(all.reached, 3);
  EXPECT_EQ(recent.side(true).front().completion[kWeek], 0);
  EXPECT_FALSE(outcomes.all_shown(part, true, false, RecentLater::kKept));
}

}  // namespace
}  // namespace gridstat::clinching
