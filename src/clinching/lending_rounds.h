#pragma once

#include <cstddef>
#include <functional>
#include <span>

namespace gridstat {

// Lends the checks of a shared pool to answers that earlier tries left open,
// round by round: in each round every answer whose last try spent all it was
// lent, in the order given, is tried again on twice what it was lent, as long
// as that is at most `most` and the pool holds it. `lent[i]` is what answer
// i's last try was lent, 0 when more checks would not settle it; it ends as
// what its last try was lent, or 0. try_again(i, checks) tries answer i on
// that many checks, draws what it spent from `pool`, and returns whether it
// spent them all and left the answer open.
void lend_in_rounds(std::span<int> lent, const int& pool, int most,
                    const std::function<bool(std::size_t, int)>& try_again);

}  // namespace gridstat
