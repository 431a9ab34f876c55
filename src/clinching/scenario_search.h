#pragma once

#include <functional>
#include <span>

#include "clinching/answer.h"
#include "clinching/season.h"
#include "flow/max_flow.h"
#include "season/games_input.h"

namespace gridstat {

// Settles an answer the proofs left open by brute force: fixes the open games
// one at a time and analyses the smaller season in which the fixed games
// count as played, up to a fixed number of node evaluations.
class ScenarioSearch {
 public:
  static constexpr int kEvaluations = 199;

  struct SearchStep {
    Answer answer;
    std::size_t next = 0;  // the open game to branch on next, when more
    bool more = false;
  };

  ScenarioSearch(const clinching::Season& season, int team, Goal goal, MaxFlow& flow,
                 bool self_check, const std::function<void()>& interrupt);

  // The index within open of the game to branch on: conference rivals that
  // can end level with X first, X's own games last.
  std::size_t choose(const clinching::Season& season, std::span<const Game> open, bool reach) const;
  SearchStep evaluate(bool reach);
  Answer search(std::size_t index, bool reach);

  const clinching::Season* season;
  int team;
  Goal goal;
  MaxFlow* flow;
  bool self_check;
  const std::function<void()>* interrupt;
  Completion completion;  // the results fixed so far, kFree elsewhere
  int evaluations = 1;
};

// The search's answer for one goal and direction.
Answer search_answer(const clinching::Season& season, int team, Goal goal, bool reach,
                     MaxFlow& flow, bool self_check, const std::function<void()>& interrupt);

}  // namespace gridstat
