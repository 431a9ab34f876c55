#include "standings/standings_driver.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "season/season_data.h"
#include "standings/rank_conferences.h"
#include "standings/rank_divisions.h"
#include "standings/rank_draft.h"
#include "standings/team_line.h"
#include "standings/tie_procedure.h"

namespace gridstat {
namespace {

constexpr int kInterruptEvery = 1000;

SeasonRanks rank_season(const SeasonData& season, const League& league,
                        const StandingsOptions& options, int seed_limit, RandomSource& random) {
  SeasonRanks ranks;
  if (options.ranking == 0 || !season.all_played()) return ranks;
  ranks.division = rank_divisions(season, league, options.depth, random);
  if (options.ranking > 1) {
    ranks.conference =
        rank_conferences(season, league, ranks.division.rank, seed_limit, options.depth, random);
  }
  if (options.ranking == 3) {
    ranks.draft = rank_draft(season, league, ranks.division.rank, ranks.conference.rank,
                             season.exit, options.depth, random);
  }
  return ranks;
}

void append_season(const StandingsOutput& output, int sim, const SeasonData& season,
                   const League& league, const SeasonRanks& ranks, int seed_limit) {
  const TeamSet listed = table_order(season, league, ranks.division.rank);
  if (listed.size() == 0) return;
  std::array<StandingsRow, kTeams> rows;
  for (int i = 0; i < listed.size(); ++i) {
    rows[i] = standings_row(sim, team_line(season, listed[i], ranks, seed_limit));
  }
  output.append(std::span<const StandingsRow>(rows.data(), listed.size()));
}

// Ranking levels, depths, seeds and statuses outside their ranges have no
// meaning; they are refused rather than ranked somehow. Conference ranks
// seed each conference's division winners first, so a division that spans
// both conferences would give two teams one seed.
void check_options(const StandingsOptions& options, const League& league) {
  if (options.ranking < 0 || options.ranking > 3) throw EngineError("Invalid ranking level");
  if (options.ranking >= 2 && !divisions_within_conferences(league)) {
    throw EngineError("Conference ranks need every division within one conference");
  }
  check_depth(options.depth);
  if (options.seeds < 0 || options.seeds > kTeamsPerConference) {
    throw EngineError("Invalid number of playoff seeds");
  }
  for (int status : options.season_status) {
    if (status != 0 && status != 1) throw EngineError("Invalid regular season status");
  }
}

// Room for every row the call can give: a row per team with games, so at
// most 32 and at most two per game in each season.
std::size_t row_bound(const SeasonRows& index) {
  std::size_t rows = 0;
  for (std::size_t s = 1; s < index.offsets.size(); ++s) {
    const auto games = static_cast<std::size_t>(index.offsets[s] - index.offsets[s - 1]);
    rows += std::min<std::size_t>(kTeams, 2 * games);
  }
  return rows;
}

}  // namespace

void write_standings(const GamesInput& games, const League& league, const StandingsOptions& options,
                     RandomSource& random, const std::function<void()>& check_interrupt,
                     const StandingsOutput& output) {
  check_league(league);
  check_season_count(games.n_sims, games.sim.size());
  // Seasons are read in place, one at a time: a copy of every game at once
  // would cost more than ranking them.
  const SeasonRows index = index_games(games);
  if (options.season_status.size() != static_cast<std::size_t>(games.n_sims)) {
    throw EngineError("Need one regular season status per season");
  }
  check_options(options, league);
  const int seed_limit = options.ranking == 3 ? kTeamsPerConference : options.seeds;
  output.reserve(row_bound(index));
  SeasonData season;
  for (int s = 1; s <= games.n_sims; ++s) {
    if (s % kInterruptEvery == 0) check_interrupt();
    season.build(index.season(games, s), league, games.has_scores,
                 options.season_status[s - 1] != 0);
    const SeasonRanks ranks = rank_season(season, league, options, seed_limit, random);
    append_season(output, s, season, league, ranks, seed_limit);
  }
}

}  // namespace gridstat
