/*
 * Keeps each tie-breaking procedure as a constant table whose order is the order of the steps, and
 * hands out views of these tables without copying.
 */
#include "standings/tie_procedure.h"

#include "season/engine_error.h"

namespace gridstat {
namespace {

// Depths never fall along a table, so a depth limit always keeps a leading run: here depth 1 keeps
// four steps, depth 2 six and depth 3 all ten.
constexpr ProcedureStep kDivisionSteps[] = {
    {Step::kHeadToHead, 1},           {Step::kDivisionRecord, 1},
    {Step::kCommonGames, 1},          {Step::kConferenceRecord, 1},
    {Step::kStrengthOfVictory, 2},    {Step::kStrengthOfSchedule, 2},
    {Step::kConferencePointsRank, 3}, {Step::kLeaguePointsRank, 3},
    {Step::kCommonNetPoints, 3},      {Step::kNetPoints, 3},
};

// Conference record comes before common games here, unlike within a division.
constexpr ProcedureStep kWildCardSteps[] = {
    {Step::kHeadToHeadSweep, 1},    {Step::kConferenceRecord, 1},
    {Step::kCommonGames, 1},        {Step::kStrengthOfVictory, 2},
    {Step::kStrengthOfSchedule, 2}, {Step::kConferencePointsRank, 3},
    {Step::kLeaguePointsRank, 3},   {Step::kConferenceNetPoints, 3},
    {Step::kNetPoints, 3},
};

// The teams share no conference, so no conference step appears, and depth 2 adds only strength of
// victory.
constexpr ProcedureStep kInterconferenceSteps[] = {
    {Step::kHeadToHeadSweep, 1},  {Step::kCommonGames, 1}, {Step::kStrengthOfVictory, 2},
    {Step::kLeaguePointsRank, 3}, {Step::kNetPoints, 3},
};

}  // namespace

std::span<const ProcedureStep> procedure_steps(TieProcedure procedure) {
  switch (procedure) {
    case TieProcedure::kDivision:
      return kDivisionSteps;
    case TieProcedure::kWildCard:
      return kWildCardSteps;
    case TieProcedure::kInterconference:
      return kInterconferenceSteps;
  }
  // Reached only by a value cast from outside the enumerators, which gets no steps.
  return {};
}

void check_depth(int depth) {
  if (depth < 0 || depth > 3) throw EngineError("Invalid tiebreaking depth");
}

}  // namespace gridstat
