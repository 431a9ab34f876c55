#include "clinching/lending_rounds.h"

namespace gridstat {

// A try lent no more than the last one would end as it did, and an answer
// that needs many times what the others do draws no more than twice its last
// loan before each answer behind it has had its turn at the same: the answers
// that settle for little settle first, whatever their place in the order.
void lend_in_rounds(std::span<int> lent, const int& pool, int most,
                    const std::function<bool(std::size_t, int)>& try_again) {
  for (bool lent_more = true; lent_more;) {
    lent_more = false;
    for (std::size_t i = 0; i < lent.size(); ++i) {
      if (lent[i] <= 0 || lent[i] > most / 2 || 2 * lent[i] > pool) continue;
      const int checks = 2 * lent[i];
      lent[i] = try_again(i, checks) ? checks : 0;
      lent_more = true;
    }
  }
}

}  // namespace gridstat
