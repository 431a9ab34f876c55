#pragma once

#include "clinching/season.h"

namespace gridstat {

// What one team's analysis may spend on the answers its flow checks leave
// open. Every budget of the analysis is set here.
struct ProofBudgets {
  int scenarios = 32;  // witness runs of each proof step
  // The tie-group proof: flow checks of its search, partitions it may leave
  // unproved, retries with facts carried (also its leaning completions), and
  // partitions deferred to a final pass with every fact carried.
  int checks = 0;
  int partitions = 0;
  int retries = 0;
  int cases = 0;
  // Games fixed in turn to settle the partitions the tie proofs leave open.
  int branches = 0;
  // The first seed's tie-group search takes the rivals division by division.
  bool by_division = false;
  // The tie-group proof charges its checks for every piece of its work, its
  // tie proofs, retries, final pass, completions and branches, by the time
  // each takes beside a flow; otherwise for its flows and node proofs only.
  bool counts_all_work = false;
  // A completion tried for a witness is tried again with the games that move
  // no rival across X leaned to break X's ties the answer's way.
  bool lean_ties = true;
  // Checks the teams of one season share beyond their own, when not null:
  // each tie-group proof may draw on all of it and leaves the rest.
  int* pool = nullptr;

  // A single season may spend far more than each of many simulated ones, and
  // a team with few games left more than one with many.
  static ProofBudgets single_season();
  static ProofBudgets simulated_season(int games_left);
  // One of the many smaller seasons that the scenario search analyses.
  static ProofBudgets search_node();
  // The pool each of many simulated seasons starts with.
  static int season_pool(const clinching::Season& season);
  // Over many seasons, the checks each season adds to what the call keeps
  // for later tries at the answers left open, and the most one try may draw
  // on. Those tries are charged for all their work, a check standing for
  // about a flow's time.
  static int open_answers_share(const clinching::Season& season);
  // The checks of the short try every open answer gets first: the proofs
  // that settle an answer within it mostly need far fewer (with five games
  // left, half under 1000 and nine in ten under 3000), but of those its
  // checks leave open, with five or six games left, a third settle within
  // twice as many. A fresh proof on more checks does again all the last one
  // did, so one larger try settles those for less than a second try does.
  static constexpr int kShortTry = 10000;
  static constexpr int kMostPerOpenAnswer = 40000;
  // The tie proofs' work (TieProof::work) that a try charged for all its
  // work pays a check for: a propagation takes about 0.6 us (0.55 in a
  // retry carrying facts, 0.7 in a node proof), a check a flow's 3.5 us.
  static constexpr int kProofWorkPerCheck = 6;
  // Completions ranked by the first witness hunt of every answer left open,
  // paid by no pool: the rivals ranked ahead of X dethroned in a few runs
  // settle most of the answers any hunt settles.
  static constexpr int kQuickHuntRuns = 16;
  // Completions ranked by the second witness hunt of an answer left open, and the
  // checks each costs the open answers' pool: a ranking takes about as long
  // as four flows.
  static constexpr int kHuntRuns = 96;
  static constexpr int kChecksPerHuntRun = 4;
  // What the open answers' pool pays for a search of an answer left open:
  // eight times the checks its most evaluations cost with three games left
  // (an evaluation analyses a smaller season: about sixty flows), as each
  // season's share of the pool is eight times what it was when the later
  // proofs counted their flows only. A pool that holds that much has had
  // as many seasons with few games left to fill it as before, where the
  // search is cheap.
  static constexpr int kChecksPerSearch = 96000;
  // The later tries at an open answer: every piece of work charged, no count
  // caps, more witness runs, its checks all drawn from `pool`.
  static ProofBudgets open_answer(int* pool);
};

}  // namespace gridstat
