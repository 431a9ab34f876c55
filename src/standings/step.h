#pragma once

namespace gridstat {

// The comparisons a tie-breaking procedure can apply. The codes are fixed:
// rank labels (10 x step + group size) and the tie proofs carry them.
enum class Step : int {
  kHeadToHead = 1,
  kHeadToHeadSweep = 2,
  kDivisionRecord = 3,
  kCommonGames = 4,
  kConferenceRecord = 5,
  kStrengthOfVictory = 6,
  kStrengthOfSchedule = 7,
  kConferencePointsRank = 8,
  kLeaguePointsRank = 9,
  kCommonNetPoints = 10,
  kConferenceNetPoints = 11,
  kNetPoints = 12,
};

}  // namespace gridstat
