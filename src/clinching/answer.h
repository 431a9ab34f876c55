#pragma once

#include <algorithm>
#include <optional>
#include <vector>

namespace gridstat {

// One entry per open game of a season, in the order of its open games: the
// half-wins the home team takes (0 away win, 1 tie, 2 home win), or
// clinching::kFree while the game is undecided.
using Completion = std::vector<signed char>;

namespace clinching {
inline constexpr signed char kFree = -1;
}  // namespace clinching

// The completion with every undecided game given `value`.
inline Completion filled(Completion completion, signed char value) {
  std::replace(completion.begin(), completion.end(), clinching::kFree, value);
  return completion;
}

enum class Goal : int { kDivisionTitle = 0, kPlayoffBerth = 1, kFirstSeed = 2 };
inline constexpr int kGoals = 3;
inline constexpr Goal kAllGoals[kGoals] = {Goal::kDivisionTitle, Goal::kPlayoffBerth,
                                           Goal::kFirstSeed};

// The result of one question "can the team still reach (or miss) the goal?".
struct Answer {
  static constexpr unsigned char kOpen = 0;        // the effort allowed did not decide
  static constexpr unsigned char kWitness = 1;     // scenario shows it can happen
  static constexpr unsigned char kImpossible = 2;  // proved never to happen

  unsigned char kind = kOpen;
  std::optional<Completion> scenario;
  bool coin_toss = false;  // the scenario shows it only through a coin toss
};

}  // namespace gridstat
