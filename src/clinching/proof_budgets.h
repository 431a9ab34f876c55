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
};

}  // namespace gridstat
