#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <string>
#include <vector>

#include "clinching/lending_rounds.h"

namespace gridstat {
namespace {

constexpr int kNever = std::numeric_limits<int>::max();

// Open answers that settle on a try lent at least what they need, a try
// spending what it is lent up to that; each try recorded.
struct Lender {
  std::vector<int> needs;
  std::vector<int> lent;
  int pool = 0;
  int most = 0;
  std::vector<std::vector<int>> loans;  // per answer, in the order lent

  std::vector<bool> settled() {
    loans.assign(needs.size(), {});
    lend_in_rounds(lent, pool, most, [&](std::size_t i, int checks) {
      EXPECT_LE(checks, pool) << "answer " << i;
      loans[i].push_back(checks);
      const bool open = needs[i] > checks;
      pool -= open ? checks : needs[i];
      return open;
    });
    std::vector<bool> out;
    for (std::size_t i = 0; i < needs.size(); ++i) {
      out.push_back(!loans[i].empty() && loans[i].back() >= needs[i]);
    }
    return out;
  }
};

// What each answer's loans grow by: twice the last one each time, never over
// the most one try may draw on, and no try after the answer settled.
void expect_doubling(const Lender& lender, const std::vector<int>& first, const std::string& name) {
  for (std::size_t i = 0; i < lender.loans.size(); ++i) {
    int last = first[i];
    for (std::size_t k = 0; k < lender.loans[i].size(); ++k) {
      const int loan = lender.loans[i][k];
      EXPECT_EQ(loan, 2 * last) << name << ", answer " << i;
      EXPECT_LE(loan, lender.most) << name << ", answer " << i;
      if (k + 1 < lender.loans[i].size()) {
        EXPECT_LT(loan, lender.needs[i]) << name << ", answer " << i;
      }
      last = loan;
    }
  }
}

TEST(LendingRounds, CheapAnswersSettleWhateverTheirPlaceInTheQueue) {
  struct Case {
    std::string name;
    std::vector<int> needs;
    std::vector<int> lent;
    int pool;
    std::vector<bool> settled;
  };
  const Case cases[] = {
      // Lent the most at once, the dear answers ahead would drain the pool.
      {"cheap behind dear",
       {kNever, kNever, kNever, 15000},
       {10000, 10000, 10000, 10000},
       4 * 20000,
       {false, false, false, true}},
      // A loan the pool cannot hold waits; the answers behind it still get theirs.
      {"skips what the pool cannot hold", {kNever, 12000}, {20000, 5000}, 30000, {false, true}},
      {"second round", {30000, kNever, 18000}, {10000, 10000, 10000}, 100000, {true, false, true}},
      {"short try was enough or was not starved", {5000, kNever}, {0, 0}, 100000, {false, false}},
      {"nothing beyond the most", {kNever, 50000}, {10000, 10000}, 1000000, {false, false}},
  };
  for (const Case& c : cases) {
    Lender lender{c.needs, c.lent, c.pool, 40000, {}};
    EXPECT_EQ(lender.settled(), c.settled) << c.name;
    expect_doubling(lender, c.lent, c.name);
    EXPECT_GE(lender.pool, 0) << c.name;
  }
}

// The rounds end when no answer can be lent more: every answer still open
// was lent the most, or its next loan is more than the pool holds.
TEST(LendingRounds, EndWhenNoAnswerCanBeLentMore) {
  const int pools[] = {0, 15000, 45000, 200000};
  for (const int pool : pools) {
    Lender lender{{kNever, kNever, 25000}, {10000, 5000, 10000}, pool, 40000, {}};
    const std::vector<bool> settled = lender.settled();
    for (std::size_t i = 0; i < settled.size(); ++i) {
      if (settled[i]) continue;
      const int last = lender.loans[i].empty() ? lender.lent[i] : lender.loans[i].back();
      EXPECT_TRUE(2 * last > lender.most || 2 * last > lender.pool)
          << "pool " << pool << ", answer " << i;
      EXPECT_EQ(lender.lent[i], last) << "pool " << pool << ", answer " << i;
    }
  }
}

}  // namespace
}  // namespace gridstat
