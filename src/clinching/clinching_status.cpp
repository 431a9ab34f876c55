#include "clinching/clinching_status.h"

#include <algorithm>
#include <array>
#include <memory>

#include "clinching/scenario_runner.h"
#include "clinching/scenario_search.h"
#include "clinching/season.h"
#include "clinching/team_status.h"
#include "clinching/witness_hunt.h"
#include "flow/max_flow.h"
#include "season/engine_error.h"

namespace gridstat {
namespace {

struct Inputs {
  GroupedGames played;
  GroupedGames open;
};

void check_options(const League& league, const StatusOptions& options) {
  check_league(league);
  // The analysis looks for a team's division rivals among its conference
  // mates, so a division that spans both conferences would give wrong answers.
  if (!divisions_within_conferences(league)) {
    throw EngineError("Clinching needs every division within one conference");
  }
  if (options.group_checks >= 1 && options.random == nullptr) {
    throw EngineError("The group check needs random numbers");
  }
}

void check_open_and_seeds(std::span<const Game> open, const StatusOptions& options) {
  for (const Game& game : open) {
    if (game.type != kRegularSeason) {
      throw EngineError("Remaining games must be regular season games");
    }
  }
  for (int seeds : options.seeds) {
    if (seeds < 5 || seeds > 16) throw EngineError("Invalid number of playoff seeds");
  }
}

Inputs validated(const GamesInput& played, const GamesInput& open, const League& league,
                 const StatusOptions& options) {
  check_options(league, options);
  if (played.n_sims != open.n_sims ||
      options.seeds.size() != static_cast<std::size_t>(played.n_sims)) {
    throw EngineError("Need the same seasons for all inputs");
  }
  check_season_count(played.n_sims, played.sim.size() + open.sim.size());
  Inputs inputs{group_games(played), group_games(open)};
  check_open_and_seeds(inputs.open.games, options);
  return inputs;
}

int status_code(const Answer& reach, const Answer& miss, bool has_open) {
  if (reach.kind == Answer::kImpossible && miss.kind == Answer::kImpossible) {
    throw EngineError("A team can neither reach nor miss a goal");
  }
  if (reach.kind == Answer::kImpossible) return kEliminated;
  if (miss.kind == Answer::kImpossible) return kClinched;
  if (reach.kind == Answer::kWitness && miss.kind == Answer::kWitness && has_open) {
    return kStillOpen;
  }
  return kUndetermined;
}

class StatusRun {
 public:
  StatusRun(const League& league, const StatusOptions& options,
            const std::function<void()>& interrupt)
      : league_(league), options_(options), interrupt_(interrupt) {}

  void season(int s, std::span<const Game> played, std::span<const Game> open, bool single_season);
  void season(int s, const PlayedAggregates& sums, std::span<const Game> played,
              std::span<const Game> open, bool single_season);

  StatusRows rows;

 private:
  void teams(int s, ScenarioRunner& runner, bool single_season);
  void goal(int s, TeamStatus& status, ScenarioRunner& runner, Goal g);
  int hunt(TeamStatus& status, ScenarioRunner& runner, Goal g, Answer& reach, Answer& miss,
           int runs);
  void second_try(TeamStatus& status, ScenarioRunner& runner, Goal g, Answer& reach, Answer& miss);
  void search_open(const TeamStatus& status, Goal g, Answer& reach, Answer& miss);
  void scenario_row(int s, int x, Goal g, int proves, const Answer& answer);
  void group_check(TeamStatus& status, Goal g, bool reach);

  const League& league_;
  const StatusOptions& options_;
  const std::function<void()>& interrupt_;
  MaxFlow flow_;
  SeasonOver season_over_;
  int proof_pool_ = 0;
  int open_answers_pool_ = 0;  // what the seasons so far left for open answers
  clinching::Season season_;
};

// The played games are summed once, for the season and for its runner.
void StatusRun::season(int s, std::span<const Game> played, std::span<const Game> open,
                       bool single_season) {
  season(s, PlayedAggregates(played, league_, false), played, open, single_season);
}

void StatusRun::season(int s, const PlayedAggregates& sums, std::span<const Game> played,
                       std::span<const Game> open, bool single_season) {
  interrupt_();
  season_.build(sums, played, open, league_, options_.seeds[s - 1]);
  ScenarioRunner runner(sums, open, league_, season_.seeds);
  teams(s, runner, single_season);
}

void StatusRun::teams(int s, ScenarioRunner& runner, bool single_season) {
  season_over_.complete = false;
  if (season_.remaining.empty()) season_over_.build(season_, runner);
  proof_pool_ = ProofBudgets::season_pool(season_);
  if (!single_season) open_answers_pool_ += ProofBudgets::open_answers_share(season_);
  for (int x = 0; x < kTeams; ++x) {
    if (season_.total_games[x] < 1 || ((options_.teams >> x) & 1u) == 0) continue;
    rows.sim.push_back(s);
    rows.team.push_back(x);
    rows.wins.push_back(season_.data.wins[x]);
    rows.losses.push_back(season_.data.losses[x]);
    rows.ties.push_back(season_.data.ties[x]);
    rows.games_left.push_back(season_.remaining_games[x]);
    ProofBudgets budgets = single_season
                               ? ProofBudgets::single_season()
                               : ProofBudgets::simulated_season(season_.remaining_games[x]);
    if (!single_season) budgets.pool = &proof_pool_;
    TeamStatus status(season_, x, flow_, runner, season_over_, options_.self_check, budgets);
    for (Goal g : kAllGoals) goal(s, status, runner, g);
  }
}

void StatusRun::goal(int s, TeamStatus& status, ScenarioRunner& runner, Goal g) {
  auto& column = rows.status[static_cast<int>(g)];
  if (!options_.goals[static_cast<int>(g)]) {
    column.push_back(kMissing);
    return;
  }
  Answer reach = status.answer(g, true);
  Answer miss = status.answer(g, false);
  const bool has_open = !season_.remaining.empty();
  if (has_open && status_code(reach, miss, true) == kUndetermined) {
    hunt(status, runner, g, reach, miss, ProofBudgets::kQuickHuntRuns);
  }
  if (has_open && !options_.search) search_open(status, g, reach, miss);
  if (has_open && open_answers_pool_ >= ProofBudgets::kLeastPerOpenAnswer) {
    second_try(status, runner, g, reach, miss);
  }
  if (has_open) {
    if (options_.search) {
      if (reach.kind == Answer::kOpen) {
        reach =
            search_answer(season_, status.team(), g, true, flow_, options_.self_check, interrupt_);
      }
      if (miss.kind == Answer::kOpen) {
        miss =
            search_answer(season_, status.team(), g, false, flow_, options_.self_check, interrupt_);
      }
    }
    if (options_.group_checks >= 1) {
      if (reach.kind == Answer::kImpossible) group_check(status, g, true);
      if (miss.kind == Answer::kImpossible) group_check(status, g, false);
    }
  }
  column.push_back(status_code(reach, miss, has_open));
  if (options_.scenarios) {
    scenario_row(s, status.team(), g, 1, reach);
    scenario_row(s, status.team(), g, 2, miss);
  }
}

// The open answers of a goal left undetermined hunted for a witness, at
// most `runs` rankings each; the number of answers hunted.
int StatusRun::hunt(TeamStatus& status, ScenarioRunner& runner, Goal g, Answer& reach, Answer& miss,
                    int runs) {
  int hunted = 0;
  for (const bool direction : {true, false}) {
    Answer& answer = direction ? reach : miss;
    if (answer.kind != Answer::kOpen) continue;
    answer = hunt_witness(status, runner, g, direction, runs);
    ++hunted;
  }
  return hunted;
}

// An answer that one of many seasons leaves undetermined is hunted for a
// witness, then tried again, with no cap on the partitions of its ties left
// unproved and more witness runs, on checks drawn from what the call keeps
// for such answers: the few that need far more than the others get it
// without every answer being allowed as much.
void StatusRun::second_try(TeamStatus& status, ScenarioRunner& runner, Goal g, Answer& reach,
                           Answer& miss) {
  if (status_code(reach, miss, true) != kUndetermined) return;
  // A longer hunt than the first, far cheaper than a second proof, paid
  // from the same checks.
  const int runs = ProofBudgets::kHuntRuns;
  open_answers_pool_ -=
      hunt(status, runner, g, reach, miss, runs) * runs * ProofBudgets::kChecksPerHuntRun;
  if (status_code(reach, miss, true) != kUndetermined) return;
  int lent = std::min(open_answers_pool_, ProofBudgets::kMostPerOpenAnswer);
  const int granted = lent;
  TeamStatus again(season_, status.team(), flow_, runner, season_over_, options_.self_check,
                   ProofBudgets::open_answer(season_.remaining_games[status.team()], &lent));
  if (reach.kind == Answer::kOpen) reach = again.answer(g, true);
  if (miss.kind == Answer::kOpen) miss = again.answer(g, false);
  open_answers_pool_ -= granted - lent;
}

// Over many seasons, an answer the first hunt left undetermined is searched
// by fixing games in turn, before any second try, while the open answers'
// pool holds what a search may cost: it fills that far only where few games
// are left, and there the search settles answers a second try does not.
void StatusRun::search_open(const TeamStatus& status, Goal g, Answer& reach, Answer& miss) {
  if (status_code(reach, miss, true) != kUndetermined) return;
  for (const bool direction : {true, false}) {
    Answer& answer = direction ? reach : miss;
    if (answer.kind != Answer::kOpen || open_answers_pool_ < ProofBudgets::kChecksPerSearch) {
      continue;
    }
    open_answers_pool_ -= ProofBudgets::kChecksPerSearch;
    answer =
        search_answer(season_, status.team(), g, direction, flow_, options_.self_check, interrupt_);
  }
}

void StatusRun::group_check(TeamStatus& status, Goal g, bool reach) {
  if (status.check_no(g, reach, options_.group_checks, *options_.random, interrupt_)) {
    ++rows.group_checks;
  } else {
    ++rows.group_checks_incomplete;
  }
}

void StatusRun::scenario_row(int s, int x, Goal g, int proves, const Answer& answer) {
  if (answer.kind != Answer::kWitness || !answer.scenario) return;
  rows.scenario_sim.push_back(s);
  rows.scenario_team.push_back(x);
  rows.scenario_goal.push_back(static_cast<int>(g));
  rows.scenario_proves.push_back(proves);
  rows.scenario_coin_toss.push_back(answer.coin_toss ? 1 : 0);
  for (signed char entry : *answer.scenario) rows.scenario_result.push_back(entry - 1);
}

}  // namespace

StatusRows compute_clinching_status(const GamesInput& played, const GamesInput& open,
                                    const League& league, const StatusOptions& options,
                                    const std::function<void()>& interrupt) {
  const Inputs inputs = validated(played, open, league, options);
  // One run holds the solver and the season records for the whole call.
  auto run = std::make_unique<StatusRun>(league, options, interrupt);
  for (int s = 1; s <= played.n_sims; ++s) {
    run->season(s, inputs.played.season(s), inputs.open.season(s), played.n_sims == 1);
  }
  return std::move(run->rows);
}

StatusRows season_clinching_status(const PlayedAggregates& sums, std::span<const Game> played,
                                   std::span<const Game> open, const League& league,
                                   const StatusOptions& options,
                                   const std::function<void()>& interrupt) {
  check_options(league, options);
  if (options.seeds.size() != 1) throw EngineError("Need the same seasons for all inputs");
  check_open_and_seeds(open, options);
  auto run = std::make_unique<StatusRun>(league, options, interrupt);
  run->season(1, sums, played, open, true);
  return std::move(run->rows);
}

}  // namespace gridstat
