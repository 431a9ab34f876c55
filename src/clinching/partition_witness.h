#pragma once

#include "clinching/answer.h"
#include "clinching/check.h"
#include "clinching/team_status.h"

namespace gridstat {

// Each open game's entry that breaks X's tie with `rivals` X's way when
// `for_x` (against it otherwise): the opponents the rivals beat (or, by
// schedule, played more than X did) lose, those X beat win.
Completion tie_leaning(const clinching::Check& check, unsigned rivals, bool by_schedule,
                       bool for_x);

// Every open game without X decided, its `preferred` entry first (then the
// other win, then a tie), while the partition stays feasible; false when
// the greedy choices lose it.
bool leaning_completion(TeamStatus& status, const clinching::Check& check,
                        const Completion& preferred, unsigned above, unsigned level, unsigned below,
                        Completion& out);

// Looks for a witness among completions that keep one partition of the
// rivals into above, level and below X. The flow that proves a partition
// feasible settles only the games among the rivals; the tie-breakers of the
// level teams also hang on the games of their opponents. Each completion
// tried leans every game towards breaking the tie one way (against the
// opponents one level rival beat or played more often than X, or for them),
// keeping the partition game by game. At most `runs` completions are played;
// `runs` is used up by every one of them.
Answer partition_witness(TeamStatus& status, const clinching::Check& check, Goal goal, bool reach,
                         unsigned above, unsigned level, unsigned below, int& runs);

}  // namespace gridstat
