#include "clinching/proof_budgets.h"

#include <algorithm>
#include <limits>

namespace gridstat {

ProofBudgets ProofBudgets::single_season() {
  return {.checks = 100000,
          .partitions = std::numeric_limits<int>::max(),
          .retries = 128,
          .cases = 4096,
          .branches = 50000};
}

// Over many seasons every answer keeps room to defer the partitions it does
// not prove at once, so that the final pass can still prove them all. The
// first seed's search goes division by division there, which its node proofs
// settle more of within the budget; a single season, whose searches run far
// longer, finds its witnesses sooner in ascending ids.
ProofBudgets ProofBudgets::simulated_season(int games_left) {
  return {.checks = games_left <= 4 ? 2000 : 200,
          .partitions = 512,
          .retries = 4,
          .cases = 512,
          .branches = 10000,
          .by_division = true};
}

// Eight times the season's own pool: the answers left open are few when
// few games are left, and each then costs less. The later tries are charged
// for all their work, the tie proofs that make most of it included, so the
// pool that buys them as much time as when their checks counted flows
// alone is several times larger; and it pays for the short try of every
// answer left open with five or six games left, which spends less in all
// than larger tries at some of them would.
int ProofBudgets::open_answers_share(const clinching::Season& season) {
  return 8 * season_pool(season);
}

// Every piece of the tie-group proof's work is charged to the checks lent,
// so no count caps its partitions, retries or deferred cases: an answer
// that needs many cheap ones gets them, and one that needs a few dear ones
// ends when its checks do, not on a cap that more checks would not lift.
// The first seed's search goes in ascending ids again, the order the first
// pass did not take.
ProofBudgets ProofBudgets::open_answer(int* pool) {
  constexpr int kNoCap = std::numeric_limits<int>::max();
  return {.checks = 0,
          .partitions = kNoCap,
          .retries = kNoCap,
          .cases = kNoCap,
          .branches = kNoCap,
          .counts_all_work = true,
          .pool = pool};
}

ProofBudgets ProofBudgets::search_node() {
  return {.scenarios = 2, .checks = 30, .partitions = 2, .retries = 2, .cases = 0};
}

// For the few answers that need far more than the others. The partitions of
// a tie and the flows that test them grow fast with the games left, so the
// pool shrinks to a quarter with every game each team has left: 6250 checks
// with two games left, 97 with five.
int ProofBudgets::season_pool(const clinching::Season& season) {
  int teams = 0;
  int games_left = 0;
  for (int t = 0; t < kTeams; ++t) {
    if (season.total_games[t] < 1) continue;
    ++teams;
    games_left += season.remaining_games[t];
  }
  if (games_left == 0) return 0;
  constexpr int kPoolChecks = 100000;
  return kPoolChecks >> (2 * std::min(games_left / teams, 8));
}

}  // namespace gridstat
