#include "standings/standings_driver.h"

#include "season/season_data.h"
#include "standings/rank_conferences.h"
#include "standings/rank_divisions.h"
#include "standings/rank_draft.h"
#include "standings/sort_teams.h"

namespace gridstat {
namespace {

constexpr int kInterruptEvery = 1000;

struct SeasonRanks {
  RankResult division;
  RankResult conference;
  RankResult draft;
};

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

double percentage(int half_wins, int games) {
  return games > 0 ? half_wins * 0.5 / games : 0.0;
}

void append_row(StandingsRows& rows, int sim, int t, const SeasonData& s, const SeasonRanks& r,
                int seed_limit) {
  rows.sim.push_back(sim);
  rows.team.push_back(t);
  rows.games.push_back(s.games[t]);
  rows.true_wins.push_back(s.wins[t]);
  rows.losses.push_back(s.losses[t]);
  rows.ties.push_back(s.ties[t]);
  rows.wins.push_back(s.half_wins[t] * 0.5);
  rows.pf.push_back(s.points_for[t]);
  rows.pa.push_back(s.points_against[t]);
  rows.win_pct.push_back(percentage(s.half_wins[t], s.games[t]));
  rows.div_pct.push_back(percentage(s.division_half_wins[t], s.division_games[t]));
  rows.conf_pct.push_back(percentage(s.conference_half_wins[t], s.conference_games[t]));
  rows.sov.push_back(percentage(s.victory_half_wins[t], s.victory_games[t]));
  rows.sos.push_back(percentage(s.schedule_half_wins[t], s.schedule_games[t]));
  rows.div_rank.push_back(r.division.rank[t]);
  rows.div_label.push_back(r.division.label[t]);
  // A tie group that starts within the seeds may run past them.
  const int conf_rank = r.conference.rank[t];
  rows.conf_rank.push_back(conf_rank > seed_limit ? kMissing : conf_rank);
  rows.conf_label.push_back(r.conference.label[t]);
  rows.exit.push_back(s.exit[t]);
  rows.draft_rank.push_back(r.draft.rank[t]);
  rows.draft_label.push_back(r.draft.label[t]);
}

void append_season(StandingsRows& rows, int sim, const SeasonData& season, const League& league,
                   const SeasonRanks& ranks, int seed_limit) {
  TeamSet listed;
  for (int t = 0; t < kTeams; ++t) {
    if (season.games[t] > 0) listed.add(t);
  }
  // Either every listed team has a division rank or none has, so this orders
  // by division and rank, or by division and team id.
  const auto& division_rank = ranks.division.rank;
  sort_teams(listed, [&](int a, int b) {
    if (league.team_division[a] != league.team_division[b]) {
      return league.team_division[a] < league.team_division[b];
    }
    return division_rank[a] < division_rank[b];
  });
  for (int t : listed) append_row(rows, sim, t, season, ranks, seed_limit);
}

}  // namespace

void StandingsRows::reserve(std::size_t n) {
  for (auto* column : {&sim, &team, &games, &true_wins, &losses, &ties, &div_rank, &div_label,
                       &conf_rank, &conf_label, &exit, &draft_rank, &draft_label}) {
    column->reserve(n);
  }
  for (auto* column : {&wins, &pf, &pa, &win_pct, &div_pct, &conf_pct, &sov, &sos}) {
    column->reserve(n);
  }
}

StandingsRows compute_standings(const GamesInput& games, const League& league,
                                const StandingsOptions& options, RandomSource& random,
                                const std::function<void()>& check_interrupt) {
  check_league(league);
  const GroupedGames grouped = group_games(games);
  if (options.season_status.size() != static_cast<std::size_t>(games.n_sims)) {
    throw EngineError("Need one regular season status per season");
  }
  const int seed_limit = options.ranking == 3 ? kTeamsPerConference : options.seeds;
  StandingsRows rows;
  rows.reserve(static_cast<std::size_t>(games.n_sims) * kTeams);
  SeasonData season;
  for (int s = 1; s <= games.n_sims; ++s) {
    if (s % kInterruptEvery == 0) check_interrupt();
    season.build(grouped.season(s), league, games.has_scores, options.season_status[s - 1] != 0);
    const SeasonRanks ranks = rank_season(season, league, options, seed_limit, random);
    append_season(rows, s, season, league, ranks, seed_limit);
  }
  return rows;
}

}  // namespace gridstat
