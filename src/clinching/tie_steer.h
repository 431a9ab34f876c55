#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "clinching/answer.h"
#include "clinching/season.h"
#include "standings/step.h"

namespace gridstat {

// Moves of a completion that turn the tie-break step deciding X's place
// between X and one rival level with it, while every team of X's tie keeps
// its record and every other conference mate its side of X: the games the
// tie's records do not depend on, or the tied teams' own results moved
// between the games a step counts and those it does not.
class TieSteer {
 public:
  // A move: each of its first n games given its entry.
  struct Move {
    std::array<std::size_t, 3> game{};
    std::array<signed char, 3> entry{};
    std::size_t n = 2;
  };

  // `tied`: X's conference mates level with it in the completion.
  TieSteer(const clinching::Season& season, int x, unsigned tied, const Completion& completion);

  // The games between teams outside the tie re-decided so that X's
  // strength of victory (or schedule) gains on the rival's: a team X took
  // more half-wins from (or played more) than the rival wins, the other
  // loses. False when no game changes.
  bool lean(int rival, bool schedule, Completion& completion) const;

  // For each of the rival's (X's) pairs of games whose results, swapped,
  // take a win from (give a win to) the games the step counts for it: its
  // conference, its division or the opponents X and the rival share.
  void swaps(Step step, int team, int rival, std::vector<Move>& out) const;

  // For each open meeting of X and the rival that X does not win, X takes
  // it, gives a win back to an opponent outside the tie and the rival takes
  // one from another: head to head turns, both records kept.
  void meetings(int rival, std::vector<Move>& out) const;

  // How far the rival's value at the step is above X's (a share, or a
  // strength as a share of the most it can be); below zero X is ahead.
  double gap(Step step, int rival) const;

 private:
  double value(Step step, int team, int rival) const;
  bool keeps_side(int t, int half_wins) const;
  unsigned counted(Step step, int team, int rival) const;
  signed char result_of(std::size_t i, int t) const;
  signed char entry_for(std::size_t i, int t, int half_wins) const;

  const clinching::Season& season_;
  int x_;
  unsigned fixed_;  // X and the mates level with it
  const Completion& completion_;
  clinching::CompletedHalfWins done_;
};

}  // namespace gridstat
