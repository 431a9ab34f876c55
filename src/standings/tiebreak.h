#pragma once

// The standings engine's tie-breaking and rankings: the steps and their
// values, the three procedures, pick_first and the random order, the rank
// results and their labels, and the division, conference and draft rankings.

#include "standings/pick_first.h"
#include "standings/rank_conferences.h"
#include "standings/rank_divisions.h"
#include "standings/rank_draft.h"
#include "standings/rank_result.h"
#include "standings/record_order.h"
#include "standings/step.h"
#include "standings/step_values.h"
#include "standings/tie_procedure.h"
#include "standings/tie_value.h"
