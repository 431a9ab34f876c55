#include "standings/draft_ranks_driver.h"

#include <array>
#include <cstddef>
#include <limits>

#include "season/season_data.h"
#include "standings/rank_draft.h"
#include "standings/tie_procedure.h"

namespace gridstat {
namespace {

constexpr int kInterruptEvery = 1000;
constexpr int kNaExit = std::numeric_limits<int>::min();

// A rank is missing or one of the places of its group.
void check_rank_range(int rank, int places, const char* message) {
  if (rank != kMissing && (rank < 1 || rank > places)) throw EngineError(message);
}

// Exit rounds run from 0 (no playoffs) to 5 (champion); the host's NA, the
// smallest int, takes part as an exit before every round.
bool is_exit(int exit) { return (exit >= 0 && exit <= 5) || exit == kNaExit; }

void check_rows(const TeamRanksInput& teams, int n_sims) {
  const std::size_t n = teams.sim.size();
  if (teams.team.size() != n || teams.div_rank.size() != n || teams.conf_rank.size() != n ||
      teams.exit.size() != n) {
    throw EngineError("All team columns need the same length");
  }
  for (std::size_t i = 0; i < n; ++i) {
    if (teams.sim[i] < 1 || teams.sim[i] > n_sims) throw EngineError("Invalid season id");
    if (static_cast<unsigned>(teams.team[i]) >= static_cast<unsigned>(kTeams)) {
      throw EngineError("Invalid team id");
    }
    check_rank_range(teams.div_rank[i], kTeamsPerDivision, "Invalid division rank");
    check_rank_range(teams.conf_rank[i], kTeamsPerConference, "Invalid conference rank");
    if (!is_exit(teams.exit[i])) throw EngineError("Invalid playoff exit");
  }
}

// Row indices ordered by season, input order within a season (a stable
// counting sort); the rows of season s are order[offsets[s - 1]] up to
// order[offsets[s]].
struct RowsBySeason {
  std::vector<int> order;
  std::vector<int> offsets;
};

RowsBySeason rows_by_season(std::span<const int> sim, int n_sims) {
  RowsBySeason rows;
  rows.offsets.assign(static_cast<std::size_t>(n_sims) + 1, 0);
  for (int s : sim) ++rows.offsets[s];
  for (int s = 1; s <= n_sims; ++s) rows.offsets[s] += rows.offsets[s - 1];
  std::vector<int> next(rows.offsets.begin(), rows.offsets.end() - 1);
  rows.order.resize(sim.size());
  for (std::size_t i = 0; i < sim.size(); ++i) rows.order[next[sim[i] - 1]++] = static_cast<int>(i);
  return rows;
}

}  // namespace

DraftRanks compute_draft_ranks(const GamesInput& games, const League& league,
                               const TeamRanksInput& teams, int depth, RandomSource& random,
                               const std::function<void()>& check_interrupt) {
  check_league(league);
  check_season_count(games.n_sims, games.sim.size());
  // Seasons are read in place, one at a time: a copy of every game at once
  // would cost more than ranking them.
  const SeasonRows index = index_games(games);
  check_depth(depth);
  check_rows(teams, games.n_sims);
  const RowsBySeason rows = rows_by_season(teams.sim, games.n_sims);
  DraftRanks out{std::vector<int>(teams.sim.size(), kMissing),
                 std::vector<int>(teams.sim.size(), kMissing)};
  SeasonData season;
  for (int s = 1; s <= games.n_sims; ++s) {
    if (s % kInterruptEvery == 0) check_interrupt();
    season.build(index.season(games, s), league, games.has_scores, true);
    if (!season.all_played()) continue;
    const std::span<const int> season_rows(rows.order.data() + rows.offsets[s - 1],
                                           rows.order.data() + rows.offsets[s]);
    std::array<int, kTeams> division_ranks = missing_per_team();
    std::array<int, kTeams> conference_ranks = missing_per_team();
    std::array<int, kTeams> exits{};
    for (int i : season_rows) {
      division_ranks[teams.team[i]] = teams.div_rank[i];
      conference_ranks[teams.team[i]] = teams.conf_rank[i];
      exits[teams.team[i]] = teams.exit[i];
    }
    const RankResult r =
        rank_draft(season, league, division_ranks, conference_ranks, exits, depth, random);
    for (int i : season_rows) {
      out.draft_rank[i] = r.rank[teams.team[i]];
      out.draft_label[i] = r.label[teams.team[i]];
    }
  }
  return out;
}

}  // namespace gridstat
