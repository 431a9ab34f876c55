#pragma once

#include <span>

#include "season/engine_error.h"
#include "standings/step.h"

namespace gridstat {

// The league's three tie-breaking procedures.
enum class TieProcedure : int {
  kDivision = 0,         // ties within a division
  kWildCard = 1,         // ties in the conference ranking and seeding
  kInterconference = 2,  // draft ties between teams of different conferences
};

// One entry of a procedure: the step and the smallest tie-breaking depth that
// applies it. Depth 1 holds the record steps, depth 2 adds the strengths of
// victory and schedule, depth 3 the points steps.
struct ProcedureStep {
  Step step;
  int depth;
};

// The entries of the three procedures, read through procedure_steps.
inline constexpr ProcedureStep kDivisionProcedure[] = {
    {Step::kHeadToHead, 1},           {Step::kDivisionRecord, 1},
    {Step::kCommonGames, 1},          {Step::kConferenceRecord, 1},
    {Step::kStrengthOfVictory, 2},    {Step::kStrengthOfSchedule, 2},
    {Step::kConferencePointsRank, 3}, {Step::kLeaguePointsRank, 3},
    {Step::kCommonNetPoints, 3},      {Step::kNetPoints, 3},
};

// Conference record comes before common games here, unlike within a division.
inline constexpr ProcedureStep kWildCardProcedure[] = {
    {Step::kHeadToHeadSweep, 1},    {Step::kConferenceRecord, 1},
    {Step::kCommonGames, 1},        {Step::kStrengthOfVictory, 2},
    {Step::kStrengthOfSchedule, 2}, {Step::kConferencePointsRank, 3},
    {Step::kLeaguePointsRank, 3},   {Step::kConferenceNetPoints, 3},
    {Step::kNetPoints, 3},
};

inline constexpr ProcedureStep kInterconferenceProcedure[] = {
    {Step::kHeadToHeadSweep, 1},  {Step::kCommonGames, 1}, {Step::kStrengthOfVictory, 2},
    {Step::kLeaguePointsRank, 3}, {Step::kNetPoints, 3},
};

// The procedure's steps in the order they are tried.
constexpr std::span<const ProcedureStep> procedure_steps(TieProcedure procedure) {
  switch (procedure) {
    case TieProcedure::kDivision:
      return kDivisionProcedure;
    case TieProcedure::kWildCard:
      return kWildCardProcedure;
    case TieProcedure::kInterconference:
      return kInterconferenceProcedure;
  }
  return {};
}

// Depth 0 settles every tie by a random draw, depth 3 runs every step; a
// depth outside 0..3 has no meaning and throws EngineError.
inline void check_depth(int depth) {
  if (depth < 0 || depth > 3) throw EngineError("Invalid tiebreaking depth");
}

}  // namespace gridstat
