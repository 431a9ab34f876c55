/*
 * Runs a chunk of seasons side by side over one table of margins, `results_`, which starts as a
 * copy of the schedule's results per season. The margins come from the rating week or from
 * set_results; rank turns them into division and conference ranks and seeds the bracket,
 * finish_round takes it through one round and updates the exits, and draft combines ranks and
 * exits into lines and counts. The order matters, because each step reads what earlier ones left
 * in the members; play_playoffs also continues from the ratings that play_regular_season stored.
 */
#include "simulation/season_chunk.h"

#include <algorithm>
#include <utility>

#include "rating/elo_week.h"
#include "standings/rank_conferences.h"
#include "standings/rank_divisions.h"
#include "standings/rank_draft.h"

namespace gridstat {
namespace {

// Aggregates are kept from the ranking to the draft for this many seasons of
// a chunk, some 20 kB each; the seasons of a larger chunk are built again
// for the draft, so that its memory stays bounded.
constexpr int kKeptSeasons = 1024;

// Later code indexes the columns and the per-team arrays without checking, so ids, week boundaries
// and game indices are tested here once, before a season is played.
void check_schedule(const Schedule& schedule) {
  const std::size_t n = schedule.away.size();
  if (schedule.home.size() != n || schedule.home_adjust.size() != n ||
      schedule.home_field.size() != n || schedule.amplify.size() != n ||
      schedule.result.size() != n) {
    throw EngineError("All game columns need the same length");
  }
  TeamArray<int> games{};
  for (std::size_t g = 0; g < n; ++g) {
    const int away = schedule.away[g];
    const int home = schedule.home[g];
    // The cast turns a negative id into a huge one, so a single comparison rejects both ends; it
    // has to come before `games` is indexed.
    if (static_cast<unsigned>(away) >= kTeams || static_cast<unsigned>(home) >= kTeams ||
        away == home) {
      throw EngineError("Invalid team id");
    }
    ++games[away];
    ++games[home];
  }
  for (int g : games) {
    if (g == 0) throw EngineError("Every team needs a regular-season game");
  }
  const auto& weeks = schedule.rated_weeks;
  // Boundaries that start at 0, do not fall and end at the rated count keep each week's slice
  // inside `rated`. With 30 rated games, {0, 16, 30} gives weeks of 16 and 14; two equal
  // neighbours pass as a week without games.
  if (weeks.empty() || weeks.front() != 0 ||
      static_cast<std::size_t>(weeks.back()) != schedule.rated.size()) {
    throw EngineError("Weeks must cover the rated games");
  }
  for (std::size_t w = 1; w < weeks.size(); ++w) {
    if (weeks[w] < weeks[w - 1]) throw EngineError("Weeks must cover the rated games");
  }
  for (int g : schedule.rated) {
    if (static_cast<std::size_t>(g) >= n) throw EngineError("Invalid game index");
  }
}

// Plays games of every season of the chunk through the rating week, all
// games of a call rated from the same ratings, which then move on: one row
// per season and team, season after season, as the week's lookup finds them
// without a table.
class EloPlayer {
 public:
  // `ratings` must already hold its row per season and team, because `next_` takes its size here.
  // It is kept by reference, so the caller's vector holds the moved ratings after each play.
  EloPlayer(int seasons, const EloModel& model, std::vector<double>& ratings)
      : model_(model), ratings_(ratings), next_(ratings.size()) {
    row_season_.reserve(ratings.size());
    row_team_.reserve(ratings.size());
    for (int s = 1; s <= seasons; ++s) {
      for (int t = 0; t < kTeams; ++t) {
        row_season_.push_back(s);
        row_team_.push_back(t);
      }
    }
  }

  void clear() {
    for (auto* column : {&season_, &away_, &home_, &home_field_, &amplify_, &result_}) {
      column->clear();
    }
    home_adjust_.clear();
  }
  // `season` counts from 0 within the chunk.
  void add(int season, int away, int home, double home_adjust, int home_field, int amplify,
           int result) {
    season_.push_back(season + 1);
    away_.push_back(away);
    home_.push_back(home);
    home_adjust_.push_back(home_adjust);
    home_field_.push_back(home_field);
    amplify_.push_back(amplify);
    result_.push_back(result);
  }

  // The margins of the games added, given or drawn.
  std::span<const int> play(RandomSource& random) {
    const std::size_t n = season_.size();
    margins_.resize(n);
    away_elo_.resize(n);
    home_elo_.resize(n);
    const EloGames games{season_, away_, home_, home_adjust_, home_field_, amplify_, result_};
    const EloTeams teams{row_season_, row_team_, ratings_};
    simulate_elo_week(games, teams, model_, random, {margins_, next_, away_elo_, home_elo_});
    // The week reads the old ratings while the new ones go to `next_`; the swap hands the new ones
    // to the chunk without a copy and leaves the old buffer to be overwritten by the next call.
    std::swap(ratings_, next_);
    // This is a view of `margins_`, so the next play overwrites what it shows.
    return margins_;
  }

 private:
  const EloModel model_;
  std::vector<double>& ratings_;
  std::vector<double> next_;
  std::vector<int> row_season_, row_team_;
  std::vector<int> season_, away_, home_, home_field_, amplify_, result_;
  std::vector<double> home_adjust_;
  std::vector<int> margins_;
  std::vector<double> away_elo_, home_elo_;
};

}  // namespace

SeasonChunk::SeasonChunk(const Schedule& schedule, const League& league,
                         const ChunkOptions& options)
    : schedule_(schedule),
      league_(league),
      options_(options),
      bracket_(options.seasons, options.seeds) {
  check_league(league);
  check_schedule(schedule);
  if (options.seasons < 0) throw EngineError("Invalid season count");
  const std::size_t seasons = static_cast<std::size_t>(options.seasons);
  results_.reserve(seasons * schedule.result.size());
  for (std::size_t s = 0; s < seasons; ++s) {
    // Game g of season s ends up at s * n + g: with 272 games, game 5 of season 2 is at 549.
    results_.insert(results_.end(), schedule.result.begin(), schedule.result.end());
  }
  games_.resize(schedule.away.size());
  ranks_.resize(seasons);
  exits_.assign(seasons * kTeams, 0);
}

void SeasonChunk::play_regular_season(std::span<const double> ratings, RandomSource& random) {
  if (ratings.size() != kTeams) throw EngineError("Need one rating per team");
  ratings_.clear();
  for (int s = 0; s < options_.seasons; ++s) {
    ratings_.insert(ratings_.end(), ratings.begin(), ratings.end());
  }
  EloPlayer player(options_.seasons, options_.model, ratings_);
  const std::size_t n = schedule_.away.size();
  const auto& weeks = schedule_.rated_weeks;
  for (std::size_t w = 0; w + 1 < weeks.size(); ++w) {
    const std::span<const int> week = schedule_.rated.subspan(weeks[w], weeks[w + 1] - weeks[w]);
    player.clear();
    for (int s = 0; s < options_.seasons; ++s) {
      for (int g : week) {
        player.add(s, schedule_.away[g], schedule_.home[g], schedule_.home_adjust[g],
                   schedule_.home_field[g], schedule_.amplify[g], results_[s * n + g]);
      }
    }
    const std::span<const int> margins = player.play(random);
    std::size_t i = 0;
    for (int s = 0; s < options_.seasons; ++s) {
      // The margins come back in the order the games were added, so these loops must nest exactly
      // as the ones above for `i` to stay in step.
      for (int g : week) results_[s * n + g] = margins[i++];
    }
  }
}

void SeasonChunk::set_results(std::span<const int> results) {
  if (results.size() != results_.size()) throw EngineError("Need one margin per game and season");
  results_.assign(results.begin(), results.end());
}

void SeasonChunk::rank(RandomSource& random) {
  const std::size_t n = schedule_.away.size();
  kept_.resize(std::min(options_.seasons, kKeptSeasons));
  SeasonData scratch;
  for (int s = 0; s < options_.seasons; ++s) {
    SeasonData& data = s < kKeptSeasons ? kept_[s] : scratch;
    for (std::size_t g = 0; g < n; ++g) {
      // play_regular_season fills only rated games, so an open game left out of `rated` is still
      // missing here and stops the ranking.
      if (results_[s * n + g] == kNaInteger) throw EngineError("Missing game result");
    }
    build_season(s, data);
    SeasonRanks& ranks = ranks_[s];
    ranks.division = rank_divisions(data, league_, options_.depth, random);
    ranks.conference = rank_conferences(data, league_, ranks.division.rank, kTeamsPerConference,
                                        options_.depth, random);
    for (int t = 0; t < kTeams; ++t) {
      const int seed = ranks.conference.rank[t];
      if (seed >= 1 && seed <= options_.seeds) {
        bracket_.seed(s, league_.team_conference[t], seed, t);
      }
    }
  }
}

void SeasonChunk::finish_round(std::span<const int> margins) {
  // Taken before the bracket moves on, so that the games are logged under the round they were
  // played in; margins[i] belongs to games[i].
  const int round = bracket_.round();
  const std::span<const PlayoffGame> games = bracket_.games();
  bracket_.finish_round(margins, exits_);
  for (std::size_t i = 0; i < games.size(); ++i) {
    played_.push_back({games[i].season, round, games[i].away, games[i].home, margins[i]});
  }
}

void SeasonChunk::play_playoffs(RandomSource& random) {
  EloPlayer player(options_.seasons, options_.model, ratings_);
  while (bracket_.round() <= Bracket::kRounds) {
    // The final is played on neutral ground; every playoff game amplified.
    const int home_field = bracket_.round() < Bracket::kRounds;
    player.clear();
    for (const PlayoffGame& g : bracket_.games()) {
      player.add(g.season, g.away, g.home, 0.0, home_field, 1, kNaInteger);
    }
    finish_round(player.play(random));
  }
}

void SeasonChunk::draft(RandomSource& random, SeasonCounts& counts, const LineWriter& write) {
  // Until the final is over the exits are incomplete, and the draft order depends on them.
  if (bracket_.round() <= Bracket::kRounds) throw EngineError("The playoffs are not over");
  SeasonData scratch;
  for (int s = 0; s < options_.seasons; ++s) {
    const SeasonData& data = season_data(s, scratch);
    SeasonRanks& ranks = ranks_[s];
    std::array<int, kTeams> exits;
    std::copy_n(exits_.begin() + s * kTeams, kTeams, exits.begin());
    ranks.draft = rank_draft(data, league_, ranks.division.rank, ranks.conference.rank, exits,
                             options_.depth, random);
    const TeamSet order = table_order(data, league_, ranks.division.rank);
    std::array<TeamLine, kTeams> lines;
    for (int i = 0; i < order.size(); ++i) {
      TeamLine& line = lines[i];
      line = team_line(data, order[i], ranks, kTeamsPerConference);
      line.exit = exits[line.team];
      const int t = line.team;
      // Ranks start at 1 and the counters at 0: seed 3 is counted in slot 2.
      if (line.conf_rank <= options_.seeds) ++counts.seed[t][line.conf_rank - 1];
      counts.division[t] += line.div_rank == 1;
      ++counts.exit[t][line.exit];
      ++counts.pick[t][line.draft_rank - 1];
      counts.half_wins[t] += line.half_wins;
    }
    // The span views the local `lines`, so a writer that keeps them must copy them during the
    // call.
    write(s, std::span<const TeamLine>(lines.data(), order.size()));
  }
}

// The aggregates follow from `results_`, the schedule and the league alone, so building a season
// again for the draft repeats what rank saw, provided the margins have not been replaced since.
// `games_` is shared working space, refilled by each call.
void SeasonChunk::build_season(int season, SeasonData& data) {
  const std::size_t n = schedule_.away.size();
  for (std::size_t g = 0; g < n; ++g) {
    games_[g] = {schedule_.away[g],
                 schedule_.home[g],
                 kRegularSeason,
                 static_cast<double>(results_[season * n + g]),
                 0.0,
                 0.0};
  }
  data.build(games_, league_, false, true);
}

// The reference may point at `scratch`, so it is good only until the next call with the same
// scratch.
const SeasonData& SeasonChunk::season_data(int season, SeasonData& scratch) {
  if (static_cast<std::size_t>(season) < kept_.size()) return kept_[season];
  build_season(season, scratch);
  return scratch;
}

}  // namespace gridstat
