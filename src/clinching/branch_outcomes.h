#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "clinching/answer.h"

namespace gridstat::clinching {

// Completions of the week and the later games that showed the team reaching
// (missing) a goal, the one that served last first, each numbered in the
// order learnt; a few are kept per side.
class RecentLater {
 public:
  static constexpr std::size_t kKept = 16;

  struct Entry {
    std::uint32_t number;
    Completion completion;
  };
  // `week` games lead each completion; one whose later games are already
  // kept only moves to the front.
  void learn(const Completion& completion, bool reach, std::size_t week);
  // The entry at `index` of the side served: it moves to the front.
  void served(bool reach, std::size_t index);
  const std::vector<Entry>& side(bool reach) const { return sides_[reach ? 0 : 1]; }

 private:
  std::vector<Entry> sides_[2];
  std::uint32_t next_ = 0;
};

// The outcomes of a branch of the week with few free games, each marked
// once the later games of some recent completion show the team reaching
// (missing) the goal after it: ranking one outcome costs far less than
// analysing a branch, so the analysis need only be asked about parts of
// the branch where no outcome is shown on a side it could settle.
class BranchOutcomes {
 public:
  static constexpr int kMaxFree = 5;
  // The recent completions an outcome is first tried against.
  static constexpr std::size_t kFirstTries = 2;
  // Whether the completion (week, then later games) shows the team
  // reaching (missing) the goal in some coin-toss branch.
  using Shows = std::function<bool(bool reach, const Completion&)>;

  // The outcomes of a part of the branch and how many of them are shown
  // on each side.
  struct Tally {
    int outcomes = 0;
    int reached = 0;
    int missed = 0;
  };

  BranchOutcomes(const Completion& branch, RecentLater& recent, Shows shows);

  // The part of the branch `decided` fixes, each outcome tried on the
  // sides asked for against the first `tries` recent completions.
  Tally tally(const Completion& decided, bool reach, bool miss, std::size_t tries);
  // Whether every outcome of the part is shown on the sides asked for, each
  // tried against the first `tries` recent completions; stops at the first
  // that is not.
  bool all_shown(const Completion& decided, bool reach, bool miss, std::size_t tries);
  // Per result of the free game, the tally of the part it leaves.
  std::array<Tally, 3> split(const Completion& decided, int game, bool reach, bool miss,
                             std::size_t tries);

 private:
  // The recent completions an outcome was tried against, by number.
  static constexpr std::size_t kTried = 24;
  struct Marks {
    bool shown = false;
    std::uint8_t count = 0;
    std::array<std::uint32_t, kTried> tried{};
    bool has(std::uint32_t number) const;
    void add(std::uint32_t number);
  };

  bool shown(std::size_t outcome, bool reach, std::size_t tries);
  template <typename Visit>
  bool visit(const Completion& decided, Visit&& each);

  Completion branch_;
  std::vector<std::size_t> free_;  // the branch's free games
  RecentLater& recent_;
  Shows shows_;
  std::vector<Marks> marks_[2];  // per side, per outcome
  Completion probe_;
};

}  // namespace gridstat::clinching
