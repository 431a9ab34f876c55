// Standings of up to three seasons built from the fuzzer's bytes, with
// options that may lie outside their ranges. A refusal is an EngineError;
// anything else must be a table whose ranks are permutations.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "fuzz_input.h"
#include "standings/rank_result.h"
#include "standings/standings_driver.h"
#include "support/standings_table.h"

namespace gridstat::fuzz {
namespace {

// The ranks of `column` over the rows [first, last) whose `group` value is g
// are exactly 1..places.
bool ranks_are_places(std::span<const StandingsRow> rows, int StandingsRow::*column,
                      const std::vector<int>& group, int g, int places) {
  std::vector<int> ranks;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (group[i] == g && rows[i].*column != kMissing) ranks.push_back(rows[i].*column);
  }
  std::sort(ranks.begin(), ranks.end());
  if (static_cast<int>(ranks.size()) != places) return false;
  for (int p = 0; p < places; ++p) {
    if (ranks[p] != p + 1) return false;
  }
  return true;
}

bool is_label(int label) { return label == kMissing || (label >= 12 && label <= 152); }

// One season's rows.
void check_season(std::span<const StandingsRow> rows, const League& league,
                  const StandingsOptions& options) {
  std::vector<int> division(rows.size()), conference(rows.size()), all(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const StandingsRow& row = rows[i];
    division[i] = league.team_division[row.team];
    conference[i] = league.team_conference[row.team];
    require(row.games == row.true_wins + row.losses + row.ties, "record sums");
    require(row.sos >= 0 && row.sos <= 1 && row.sov >= 0 && row.sov <= 1, "strengths are shares");
    require(is_label(row.div_label) && is_label(row.conf_label) && is_label(row.draft_label),
            "labels");
  }
  if (rows.size() != kTeams || options.ranking == 0) return;
  for (int d = 0; d < kDivisions; ++d) {
    require(ranks_are_places(rows, &StandingsRow::div_rank, division, d, kTeamsPerDivision),
            "division ranks 1..4");
  }
  if (options.ranking >= 2) {
    const int places = options.ranking == 3 ? kTeamsPerConference : options.seeds;
    for (int c = 0; c < kConferences; ++c) {
      require(ranks_are_places(rows, &StandingsRow::conf_rank, conference, c, places),
              "conference ranks 1..seeds");
    }
  }
  if (options.ranking == 3) {
    require(ranks_are_places(rows, &StandingsRow::draft_rank, all, 0, kTeams), "draft ranks 1..32");
  }
}

}  // namespace

void fuzz_one(FuzzBytes& in, testing::SeededRandom& random) {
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
  if (in.byte() == 0x5A) status.push_back(1);
  options.season_status = status;
  std::vector<StandingsRow> table;
  try {
    table = testing::standings_rows(rows.input(), league, options, random);
  } catch (const EngineError&) {
    return;
  }
  std::size_t first = 0;
  while (first < table.size()) {
    std::size_t last = first;
    while (last < table.size() && table[last].sim == table[first].sim) ++last;
    check_season(std::span(table).subspan(first, last - first), league, options);
    first = last;
  }
}

}  // namespace gridstat::fuzz
