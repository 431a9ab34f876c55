/*
 * Reads a season list and per-team columns from R, ranks the teams for the draft with ties drawn
 * from R's random generator, and returns ranks and labels as a named list.
 */
#include "host/routines.h"

#include <vector>

#include "host/call_frame.h"
#include "host/host_columns.h"
#include "host/r_random.h"
#include "standings/draft_ranks_driver.h"

namespace gridstat::host {
namespace {

// A rank column as the engine reads it: R's NA becomes kMissing.
std::vector<int> read_ranks(SEXP x) {
  // The span views R's own vector, so the missing values are replaced in a copy and the caller's
  // column keeps its NA.
  const auto column = read_integers(x);
  std::vector<int> ranks(column.begin(), column.end());
  for (int& r : ranks) {
    if (r == NA_INTEGER) r = kMissing;
  }
  return ranks;
}

}  // namespace

SEXP draft_ranks_cpp(SEXP season_list, SEXP sim, SEXP team, SEXP div_rank, SEXP conf_rank,
                     SEXP exit, int depth) {
  const GamesInput games = read_games(season_list);
  const League league = read_league(season_list);
  // Both converted copies are named locals so that they live until the engine call below has
  // returned.
  const std::vector<int> division_ranks = read_ranks(div_rank);
  const std::vector<int> conference_ranks = read_ranks(conf_rank);
  const TeamRanksInput teams{read_integers(sim), read_integers(team), division_ranks,
                             conference_ranks, read_integers(exit)};
  const DraftRanks ranks = with_r_random([&](RandomSource& random) {
    return compute_draft_ranks(games, league, teams, depth, random, interrupt_callback());
  });
  return result_list({{"draft_rank", write_missing_integers(ranks.draft_rank)},
                      {"draft_label", write_missing_integers(ranks.draft_label)}});
}

}  // namespace gridstat::host
