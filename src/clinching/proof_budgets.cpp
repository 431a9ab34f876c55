#include "clinching/proof_budgets.h"

#include <limits>

namespace gridstat {

ProofBudgets ProofBudgets::single_season() {
  return {
      .checks = 20000, .partitions = std::numeric_limits<int>::max(), .retries = 128, .cases = 512};
}

ProofBudgets ProofBudgets::simulated_season(int games_left) {
  return {.checks = games_left <= 4 ? 2000 : 200, .partitions = 16, .retries = 4, .cases = 0};
}

ProofBudgets ProofBudgets::search_node() {
  return {.scenarios = 2, .checks = 30, .partitions = 2, .retries = 2, .cases = 0};
}

}  // namespace gridstat
