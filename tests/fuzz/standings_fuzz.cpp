// Standings of up to three seasons built from the fuzzer's bytes, with
// options that may lie outside their ranges. A refusal is an EngineError;
// anything else must be a table whose ranks are permutations.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_input.h"
#include "standings/rank_result.h"
#include "standings/standings_driver.h"

namespace gridstat::fuzz {
namespace {

// The ranks of `column` over the rows [first, last) whose `group` value is g
// are exactly 1..places.
bool ranks_are_places(std::size_t first, std::size_t last, const std::vector<int>& column,
                      const std::vector<int>& group, int g, int places) {
  // Rows holding kMissing are left out before sorting, so a row without a rank passes only if the
  // count still equals places. With places 4, ranks 2, 1, 4, 3 sort to 1..4 and hold, while 1, 1,
  // 3, 4 fail at p = 1.
  std::vector<int> ranks;
  for (std::size_t i = first; i < last; ++i) {
    if (group[i] == g && column[i] != kMissing) ranks.push_back(column[i]);
  }
  std::sort(ranks.begin(), ranks.end());
  // Must come before the loop, which indexes ranks up to places - 1.
  if (static_cast<int>(ranks.size()) != places) return false;
  for (int p = 0; p < places; ++p) {
    if (ranks[p] != p + 1) return false;
  }
  return true;
}

bool is_label(int label) { return label == kMissing || (label >= 12 && label <= 152); }

void check_season(const StandingsRows& rows, std::size_t first, std::size_t last,
                  const League& league, const StandingsOptions& options) {
  // Sized for the whole table so that row index i works unshifted; all stays zero, which makes
  // group 0 match every row.
  std::vector<int> division(rows.team.size()), conference(rows.team.size()), all(rows.team.size());
  for (std::size_t i = first; i < last; ++i) {
    division[i] = league.team_division[rows.team[i]];
    conference[i] = league.team_conference[rows.team[i]];
    require(rows.games[i] == rows.true_wins[i] + rows.losses[i] + rows.ties[i], "record sums");
    // A NaN fails these comparisons too, so it also stops the run.
    require(rows.sos[i] >= 0 && rows.sos[i] <= 1 && rows.sov[i] >= 0 && rows.sov[i] <= 1,
            "strengths are shares");
    require(is_label(rows.div_label[i]) && is_label(rows.conf_label[i]) &&
                is_label(rows.draft_label[i]),
            "labels");
  }
  // The rank counts below hold only when every team has a row.
  if (last - first != kTeams || options.ranking == 0) return;
  for (int d = 0; d < kDivisions; ++d) {
    require(ranks_are_places(first, last, rows.div_rank, division, d, kTeamsPerDivision),
            "division ranks 1..4");
  }
  if (options.ranking >= 2) {
    // Below ranking 3 exactly options.seeds rows per conference may carry a rank; with seeds 7, an
    // eighth ranked team fails the check.
    const int places = options.ranking == 3 ? kTeamsPerConference : options.seeds;
    for (int c = 0; c < kConferences; ++c) {
      require(ranks_are_places(first, last, rows.conf_rank, conference, c, places),
              "conference ranks 1..seeds");
    }
  }
  if (options.ranking == 3) {
    require(ranks_are_places(first, last, rows.draft_rank, all, 0, kTeams), "draft ranks 1..32");
  }
}

}  // namespace

void fuzz_one(FuzzBytes& in, testing::SeededRandom& random) {
  // The order of the reads from here on decides what a saved input means, so moving one changes
  // what it decodes to.
  const League league = league_of(in.in_range(0, 2));
  StandingsOptions options;
  options.ranking = in.in_range(-1, 4);
  options.depth = in.in_range(-1, 4);
  options.seeds = in.in_range(-1, 17);
  testing::GameRows rows;
  rows.n_sims = in.in_range(0, 3);
  rows.has_scores = in.flag();
  std::vector<int> status;
  for (int s = 1; s <= rows.n_sims; ++s) {
    status.push_back(in.byte() % 3 == 0 ? 0 : 1);
    add_season(in, rows, s, in.in_range(0, 17));
    add_extra_games(in, rows, s);
  }
  // Makes the status list one longer than n_sims.
  if (in.byte() == 0x5A) status.push_back(1);
  options.season_status = status;
  StandingsRows table;
  // Only EngineError counts as a refusal; any other exception leaves this function and ends the
  // run as a failure.
  try {
    table = compute_standings(rows.input(), league, options, random, [] {});
  } catch (const EngineError&) {
    return;
  }
  std::size_t first = 0;
  // Each pass takes one run of adjacent rows with equal sim; last moves at least one row, so the
  // loop ends.
  while (first < table.sim.size()) {
    std::size_t last = first;
    while (last < table.sim.size() && table.sim[last] == table.sim[first]) ++last;
    check_season(table, first, last, league, options);
    first = last;
  }
}

}  // namespace gridstat::fuzz
