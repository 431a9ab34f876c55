/*
 * Runs the clinching status analysis for R: it reads the played and remaining games, the league
 * and the options, hands them to compute_clinching_status, and returns the rows as one named list.
 * Columns of different lengths sit side by side in that list: status rows, scenario rows and two
 * single counts. When group checks are asked for, the analysis runs inside with_r_random,
 * otherwise directly.
 */
#include "clinching/clinching_status.h"
#include "host/call_frame.h"
#include "host/host_columns.h"
#include "host/r_random.h"
#include "host/routines.h"

namespace gridstat::host {
namespace {

// R's generator is loaded only when the group checks draw from it.
StatusRows run_clinching(const GamesInput& played, const GamesInput& open, const League& league,
                         StatusOptions& options) {
  const auto analyse = [&] {
    return compute_clinching_status(played, open, league, options, interrupt_callback());
  };
  if (options.group_checks <= 0) return analyse();
  return with_r_random([&](RandomSource& random) {
    // The random source is lent for the length of this callback, so the analysis has to run inside
    // it. The options keep a bare pointer, which must not be used after the callback returns.
    options.random = &random;
    return analyse();
  });
}

}  // namespace

SEXP clinching_status_cpp(SEXP games, SEXP remaining, SEXP seeds, SEXP goals, bool scenarios,
                          bool search, bool self_check, int group_checks) {
  const GamesInput played = read_games(games);
  const GamesInput open = read_games(remaining);
  const League league = read_league(games);
  StatusOptions options;
  options.seeds = read_integers(seeds);
  const auto goal_flags = read_logicals(goals);
  if (goal_flags.size() != kGoals) throw EngineError("Need one flag per goal");
  for (int g = 0; g < kGoals; ++g) options.goals[g] = goal_flags[g] == 1;
  options.scenarios = scenarios;
  options.search = search;
  options.self_check = self_check;
  options.group_checks = group_checks;
  const StatusRows rows = run_clinching(played, open, league, options);

  // clinching_tables looks these entries up by name and throws when one is missing, so a name
  // changed here must change there too.
  return result_list({
      {"sim", write_missing_integers(rows.sim)},
      {"team", write_missing_integers(rows.team)},
      {"wins", write_missing_integers(rows.wins)},
      {"losses", write_missing_integers(rows.losses)},
      {"ties", write_missing_integers(rows.ties)},
      {"games_left", write_missing_integers(rows.games_left)},
      {"div_status", write_missing_integers(rows.status[0])},
      {"playoffs_status", write_missing_integers(rows.status[1])},
      {"seed1_status", write_missing_integers(rows.status[2])},
      {"scenario_sim", write_missing_integers(rows.scenario_sim)},
      {"scenario_team", write_missing_integers(rows.scenario_team)},
      {"scenario_goal", write_missing_integers(rows.scenario_goal)},
      {"scenario_proves", write_missing_integers(rows.scenario_proves)},
      {"scenario_coin_toss", write_missing_integers(rows.scenario_coin_toss)},
      {"scenario_result", write_integers(rows.scenario_result)},
      {"group_checks", write_integers({&rows.group_checks, 1})},
      {"group_checks_incomplete", write_integers({&rows.group_checks_incomplete, 1})},
  });
}

}  // namespace gridstat::host
