/*
 * Answers an R call about a week's clinching scenarios: the R arguments become a WeekRequest,
 * week_scenarios solves it, and the result goes back as a list. The three game lists must each
 * hold exactly one season, and the goal and team flags become the request's goal switches and team
 * bit mask. The answer's terms and trees are flattened into columns, with the total query count
 * beside them.
 */
#include <vector>

#include "clinching/week_scenarios.h"
#include "host/call_frame.h"
#include "host/host_columns.h"
#include "host/routines.h"
#include "season/engine_error.h"

namespace gridstat::host {
namespace {

// The games of the only season of a season list.
std::vector<Game> single_season(SEXP season_list) {
  // The offsets bound the seasons, so a single season shows as two offsets. The games are copied
  // out because the grouping ends with this function.
  const GroupedGames grouped = group_games(read_games(season_list));
  if (grouped.offsets.size() != 2) throw EngineError("Need exactly one season");
  const auto games = grouped.season(1);
  return {games.begin(), games.end()};
}

// Writes a row for each game that a term constrains and none for a game left at kAnyResult. A term
// that constrains no game leaves no rows but still uses up its number.
cpp11::sexp term_columns(const WeekScenarios& answer) {
  std::vector<int> team, goal, kind, term, game, results;
  std::vector<int> count(kTeams * kGoals * 8, 0);
  for (const ScenarioTerm& t : answer.terms) {
    // Terms count from 1 within their team, goal and kind. Team 0, goal 1, kind 3 counts at (0 *
    // kGoals + 1) * 8 + 3 = 11, so a kind must stay within 0 to 7 or it would share a counter with
    // the next goal.
    const int index = ++count[(t.team * kGoals + static_cast<int>(t.goal)) * 8 + t.kind];
    for (std::size_t g = 0; g < t.cube.size(); ++g) {
      if (t.cube[g] == clinching::kAnyResult) continue;
      team.push_back(t.team);
      goal.push_back(static_cast<int>(t.goal));
      kind.push_back(t.kind);
      term.push_back(index);
      game.push_back(static_cast<int>(g) + 1);
      results.push_back(t.cube[g]);
    }
  }
  return result_list({{"team", write_integers(team)},
                      {"goal", write_integers(goal)},
                      {"kind", write_integers(kind)},
                      {"term", write_integers(term)},
                      {"game", write_integers(game)},
                      {"results", write_integers(results)}});
}

cpp11::sexp tree_columns(const WeekScenarios& answer) {
  std::vector<int> team, goal, status, queries, complete, first_terms, fewest;
  const auto seconds = new_doubles(answer.trees.size());
  const auto cover_seconds = new_doubles(answer.trees.size());
  for (std::size_t i = 0; i < answer.trees.size(); ++i) {
    const ScenarioTree& tree = answer.trees[i];
    team.push_back(tree.team);
    goal.push_back(static_cast<int>(tree.goal));
    status.push_back(tree.status);
    queries.push_back(tree.queries);
    complete.push_back(tree.complete ? 1 : 0);
    first_terms.push_back(tree.first_terms);
    fewest.push_back(tree.fewest ? 1 : 0);
    seconds.values[i] = tree.seconds;
    cover_seconds.values[i] = tree.cover_seconds;
  }
  return result_list({{"team", write_integers(team)},
                      {"goal", write_integers(goal)},
                      {"status", write_integers(status)},
                      {"queries", write_integers(queries)},
                      {"complete", write_integers(complete)},
                      {"seconds", seconds.vector},
                      {"first_terms", write_integers(first_terms)},
                      {"fewest", write_integers(fewest)},
                      {"cover_seconds", cover_seconds.vector}});
}

}  // namespace

SEXP clinching_scenarios_cpp(SEXP played, SEXP week, SEXP later, int seeds, SEXP goals,
                             SEXP teams, int query_limit) {
  const std::vector<Game> played_games = single_season(played);
  const std::vector<Game> week_games = single_season(week);
  const std::vector<Game> later_games = single_season(later);
  const League league = read_league(played);
  WeekRequest request{played_games, week_games, later_games, seeds, {}, 0u};
  const auto goal_flags = read_logicals(goals);
  const auto team_flags = read_logicals(teams);
  if (goal_flags.size() != kGoals || team_flags.size() != kTeams) {
    throw EngineError("Need one flag per goal and per team");
  }
  // A flag other than 1, NA included, leaves its goal or team out. Team t sets bit t, so flags for
  // teams 0 and 3 give 1 | 8 = 9.
  for (int g = 0; g < kGoals; ++g) request.goals[g] = goal_flags[g] == 1;
  for (int t = 0; t < kTeams; ++t) request.teams |= (team_flags[t] == 1 ? 1u : 0u) << t;
  request.query_limit = query_limit;
  const WeekScenarios answer = week_scenarios(request, league, interrupt_callback());
  cpp11::sexp queries(cpp11::safe[Rf_ScalarInteger](answer.queries));
  return result_list(
      {{"terms", term_columns(answer)}, {"trees", tree_columns(answer)}, {"queries", queries}});
}

}  // namespace gridstat::host
