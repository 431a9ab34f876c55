// Draft ranks of up to two seasons built from the fuzzer's bytes, with team
// rows whose ranks come from the standings, from the bytes within range, or
// from raw bytes. A refusal is an EngineError; every answered complete
// season must give its 32 teams the picks 1..32.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_input.h"
#include "standings/draft_ranks_driver.h"
#include "standings/standings_driver.h"

namespace gridstat::fuzz {
namespace {

struct TeamRows {
  std::vector<int> sim, team, div_rank, conf_rank, exit;

  void add(int s, int t, int div, int conf, int out) {
    sim.push_back(s);
    team.push_back(t);
    div_rank.push_back(div);
    conf_rank.push_back(conf);
    exit.push_back(out);
  }
};

// Every team of every season, ranked as the standings rank it or with
// ranks drawn from the bytes. A league whose divisions straddle the
// conferences has division ranks only, so its conference ranks come from
// the bytes.
TeamRows team_rows(FuzzBytes& in, const testing::GameRows& games, const League& league,
                   testing::SeededRandom& random) {
  TeamRows rows;
  const std::vector<int> status(static_cast<std::size_t>(games.n_sims), 1);
  const int ranking = divisions_within_conferences(league) ? 3 : 1;
  const StandingsRows table =
      compute_standings(games.input(), league, {ranking, 16, 3, status}, random, [] {});
  for (std::size_t i = 0; i < table.sim.size(); ++i) {
    const int conf_rank = ranking == 3 ? table.conf_rank[i] : in.in_range(1, 16);
    switch (in.byte() % 8) {
      case 0:
        break;  // the team has no row
      case 1:
        rows.add(table.sim[i], table.team[i], in.in_range(1, 4), in.in_range(1, 16),
                 in.in_range(0, 5));
        break;
      case 2:
        rows.add(table.sim[i], table.team[i], in.in_range(-2, 6), in.in_range(-2, 18),
                 in.in_range(-2, 7));
        break;
      default:
        rows.add(table.sim[i], table.team[i], table.div_rank[i], conf_rank, table.exit[i]);
    }
  }
  return rows;
}

}  // namespace

void fuzz_one(FuzzBytes& in, testing::SeededRandom& random) {
  const League league = league_of(in.in_range(0, 2));
  const int depth = in.in_range(-1, 4);
  testing::GameRows games;
  games.n_sims = in.in_range(1, 2);
  games.has_scores = in.flag();
  for (int s = 1; s <= games.n_sims; ++s) {
    add_season(in, games, s, in.in_range(1, 17));
    add_extra_games(in, games, s);
  }
  TeamRows rows;
  try {
    rows = team_rows(in, games, league, random);
  } catch (const EngineError&) {
    return;  // the games themselves are refused
  }
  DraftRanks out;
  try {
    out = compute_draft_ranks(games.input(), league,
                              {rows.sim, rows.team, rows.div_rank, rows.conf_rank, rows.exit},
                              depth, random, [] {});
  } catch (const EngineError&) {
    return;
  }
  require(out.draft_rank.size() == rows.sim.size(), "one answer per row");
  for (int s = 1; s <= games.n_sims; ++s) {
    std::array<int, kTeams> pick{};
    for (std::size_t i = 0; i < rows.sim.size(); ++i) {
      if (rows.sim[i] == s && out.draft_rank[i] != kMissing) pick[rows.team[i]] = out.draft_rank[i];
    }
    if (std::count(pick.begin(), pick.end(), 0) == kTeams) continue;
    std::sort(pick.begin(), pick.end());
    for (int p = 0; p < kTeams; ++p) require(pick[p] == p + 1, "draft picks 1..32");
  }
}

}  // namespace gridstat::fuzz
