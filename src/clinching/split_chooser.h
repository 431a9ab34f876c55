#pragma once

#include "clinching/answer.h"
#include "clinching/team_status.h"

namespace gridstat {

// X's conference mates above, level with (X among them) and below X in a
// completion, and those of them ranked ahead of X there.
struct Split {
  unsigned above = 0;
  unsigned level = 0;
  unsigned below = 0;
  unsigned ahead = 0;
};

// Looks for a witness to reach among the few partitions near `nearest`
// most likely to hold one: the level mates ranked ahead of X pushed below
// it, and with them one or two mates from below that can end level raised
// to its record, where a bigger tie is what X wins. Each partition
// the flow allows is completed, filled and leaned by partition_witness; at
// most `runs` completions are ranked in all, each taken from `runs`.
Answer split_witness(TeamStatus& status, Goal goal, const Split& nearest, int& runs);

}  // namespace gridstat
