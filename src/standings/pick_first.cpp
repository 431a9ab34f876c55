#include "standings/pick_first.h"

#include <array>
#include <utility>

#include "standings/rank_result.h"
#include "standings/step_values.h"

namespace gridstat {
namespace {

// The interconference procedure looks for the team that would lose the
// comparison, so it turns every value around.
void negate(std::array<TieValue, kTeams>& values, int count) {
  for (int i = 0; i < count; ++i) {
    values[i].num = -values[i].num;
    values[i].secondary = -values[i].secondary;
  }
}

// The teams of the group whose value equals the best value, in group order.
TeamSet best_teams(const TeamSet& group, const std::array<TieValue, kTeams>& values) {
  TieValue best = values[0];
  for (int i = 1; i < group.size(); ++i) {
    if (better(values[i], best)) best = values[i];
  }
  TeamSet survivors;
  for (int i = 0; i < group.size(); ++i) {
    if (values[i] == best) survivors.add(group[i]);
  }
  return survivors;
}

}  // namespace

Pick pick_first(const SeasonData& season, const TeamSet& group, TieProcedure procedure, int depth,
                RandomSource& random) {
  const auto steps = procedure_steps(procedure);
  TeamSet current = group;
  std::array<TieValue, kTeams> values;
  for (std::size_t i = 0; i < steps.size();) {
    const ProcedureStep entry = steps[i++];
    if (entry.depth > depth) continue;
    if (!step_values(season, current, entry.step, procedure, values)) continue;
    if (procedure == TieProcedure::kInterconference) negate(values, current.size());
    const TeamSet survivors = best_teams(current, values);
    if (survivors.size() == 1) {
      return {survivors[0], 10 * static_cast<int>(entry.step) + current.size()};
    }
    // A strict reduction starts the procedure again with the smaller group,
    // whose common opponents and head-to-head games may differ.
    if (survivors.size() < current.size()) {
      current = survivors;
      i = 0;
    }
  }
  return {current[random.uniform_index(current.size())], kCoinTossLabel};
}

void shuffle_teams(TeamSet& teams, RandomSource& random) {
  for (int i = teams.size() - 1; i >= 1; --i)
    std::swap(teams[i], teams[random.uniform_index(i + 1)]);
}

}  // namespace gridstat
