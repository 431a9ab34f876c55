#include "clinching/clinching_status.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "clinching/lending_rounds.h"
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

// An answer of one of many seasons that the first tries left undetermined,
// kept for the end of the call, where the seasons that needed little have
// left their share for it.
struct OpenAnswer {
  int s = 0;
  std::size_t row = 0;  // its row in the status columns
  int team = 0;
  Goal g = Goal::kDivisionTitle;
  Answer reach;
  Answer miss;
  int games_left = 0;
  int spent = 0;  // the checks the first tries of its goal spent
  // Its short try spent every check it was lent: more checks may settle it.
  bool starved = false;
};

class StatusRun {
 public:
  StatusRun(const League& league, const StatusOptions& options,
            const std::function<void()>& interrupt)
      : league_(league), options_(options), interrupt_(interrupt) {}

  void season(int s, std::span<const Game> played, std::span<const Game> open, bool single_season);
  void season(int s, const PlayedAggregates& sums, std::span<const Game> played,
              std::span<const Game> open, bool single_season);
  // The answers the seasons left open, tried again cheapest first.
  void finish(const Inputs& inputs);

  StatusRows rows;

 private:
  void build(int s, const PlayedAggregates& sums, std::span<const Game> played,
             std::span<const Game> open);
  void teams(int s, ScenarioRunner& runner, bool single_season);
  ProofBudgets budgets(int x, bool single_season);
  void goal(int s, TeamStatus& status, ScenarioRunner& runner, Goal g, bool single_season);
  int settle(int s, TeamStatus& status, Goal g, Answer& reach, Answer& miss, StatusRows& out);
  int hunt(TeamStatus& status, ScenarioRunner& runner, Goal g, Answer& reach, Answer& miss,
           int runs);
  void with_status(const OpenAnswer& a, const Inputs& inputs,
                   const std::function<void(TeamStatus&, ScenarioRunner&)>& use);
  void short_try(OpenAnswer& a, TeamStatus& status, ScenarioRunner& runner);
  void second_tries(const Inputs& inputs);
  bool proof_try(TeamStatus& status, ScenarioRunner& runner, Goal g, Answer& reach, Answer& miss,
                 int most);
  void search_open(const TeamStatus& status, Goal g, Answer& reach, Answer& miss);
  void group_check(TeamStatus& status, Goal g, bool reach);

  const League& league_;
  const StatusOptions& options_;
  const std::function<void()>& interrupt_;
  MaxFlow flow_;
  SeasonOver season_over_;
  int proof_pool_ = 0;
  int open_answers_pool_ = 0;  // what the seasons so far left for open answers
  std::vector<OpenAnswer> open_answers_;
  // The open answers, this one included, that the open answers' pool has
  // yet to serve.
  int waiting_ = 1;
  clinching::Season season_;
};

void scenario_row(StatusRows& out, int s, int x, Goal g, int proves, const Answer& answer) {
  if (answer.kind != Answer::kWitness || !answer.scenario) return;
  out.scenario_sim.push_back(s);
  out.scenario_team.push_back(x);
  out.scenario_goal.push_back(static_cast<int>(g));
  out.scenario_proves.push_back(proves);
  out.scenario_coin_toss.push_back(answer.coin_toss ? 1 : 0);
  for (signed char entry : *answer.scenario) out.scenario_result.push_back(entry - 1);
}

// The scenario rows of `later` merged into those of `rows`, both ordered by
// season, team, goal and direction as the rows of one pass are; a row's
// results are the open games of its season, `games(s)` of them.
void merge_scenarios(StatusRows& rows, const StatusRows& later,
                     const std::function<std::size_t(int)>& games) {
  struct Row {
    const StatusRows* from;
    std::size_t index;
    std::size_t offset;
  };
  std::vector<Row> all;
  for (const StatusRows* from : std::array<const StatusRows*, 2>{&rows, &later}) {
    std::size_t offset = 0;
    for (std::size_t k = 0; k < from->scenario_sim.size(); ++k) {
      all.push_back({from, k, offset});
      offset += games(from->scenario_sim[k]);
    }
    if (offset != from->scenario_result.size()) throw EngineError("Scenario rows lost their games");
  }
  const auto key = [](const Row& r) {
    const StatusRows& f = *r.from;
    return std::array{f.scenario_sim[r.index], f.scenario_team[r.index], f.scenario_goal[r.index],
                      f.scenario_proves[r.index]};
  };
  std::stable_sort(all.begin(), all.end(),
                   [&](const Row& a, const Row& b) { return key(a) < key(b); });
  StatusRows merged;
  for (const Row& r : all) {
    const StatusRows& f = *r.from;
    merged.scenario_sim.push_back(f.scenario_sim[r.index]);
    merged.scenario_team.push_back(f.scenario_team[r.index]);
    merged.scenario_goal.push_back(f.scenario_goal[r.index]);
    merged.scenario_proves.push_back(f.scenario_proves[r.index]);
    merged.scenario_coin_toss.push_back(f.scenario_coin_toss[r.index]);
    const auto first = f.scenario_result.begin() + static_cast<std::ptrdiff_t>(r.offset);
    merged.scenario_result.insert(
        merged.scenario_result.end(), first,
        first + static_cast<std::ptrdiff_t>(games(f.scenario_sim[r.index])));
  }
  rows.scenario_sim = std::move(merged.scenario_sim);
  rows.scenario_team = std::move(merged.scenario_team);
  rows.scenario_goal = std::move(merged.scenario_goal);
  rows.scenario_proves = std::move(merged.scenario_proves);
  rows.scenario_coin_toss = std::move(merged.scenario_coin_toss);
  rows.scenario_result = std::move(merged.scenario_result);
}

// The played games are summed once, for the season and for its runner.
void StatusRun::season(int s, std::span<const Game> played, std::span<const Game> open,
                       bool single_season) {
  season(s, PlayedAggregates(played, league_, false), played, open, single_season);
}

void StatusRun::season(int s, const PlayedAggregates& sums, std::span<const Game> played,
                       std::span<const Game> open, bool single_season) {
  interrupt_();
  build(s, sums, played, open);
  ScenarioRunner runner(sums, open, league_, season_.seeds);
  if (season_.remaining.empty()) season_over_.build(season_, runner);
  if (!single_season) open_answers_pool_ += ProofBudgets::open_answers_share(season_);
  teams(s, runner, single_season);
  // What the season's teams left of its pool is kept for the answers left
  // open: a season that settles everything cheaply funds those that do not.
  if (!single_season) open_answers_pool_ += proof_pool_;
}

void StatusRun::build(int s, const PlayedAggregates& sums, std::span<const Game> played,
                      std::span<const Game> open) {
  season_.build(sums, played, open, league_, options_.seeds[s - 1]);
  season_over_.complete = false;
  proof_pool_ = ProofBudgets::season_pool(season_);
}

// Cheapest first: an answer of a team with fewer games left, then one whose
// first tries spent less, settles for less work, so that the pool settles
// as many as it can. Every answer first gets a short try; then those whose
// short try spent all it was lent get larger ones. The first tries spend
// alike on answers that a few hundred checks settle and on answers that
// need thousands, and only a short try tells them apart; a try that ended
// with checks left had nothing left to try that more checks would pay for.
void StatusRun::finish(const Inputs& inputs) {
  std::stable_sort(open_answers_.begin(), open_answers_.end(),
                   [](const OpenAnswer& a, const OpenAnswer& b) {
                     return std::pair(a.games_left, a.spent) < std::pair(b.games_left, b.spent);
                   });
  waiting_ = static_cast<int>(open_answers_.size());
  for (OpenAnswer& a : open_answers_) {
    with_status(a, inputs,
                [&](TeamStatus& status, ScenarioRunner& runner) { short_try(a, status, runner); });
    --waiting_;
  }
  waiting_ = 1;
  second_tries(inputs);
  StatusRows later;
  for (OpenAnswer& a : open_answers_) {
    with_status(a, inputs, [&](TeamStatus& status, ScenarioRunner&) {
      rows.status[static_cast<int>(a.g)][a.row] = settle(a.s, status, a.g, a.reach, a.miss, later);
    });
  }
  if (!later.scenario_sim.empty()) {
    merge_scenarios(rows, later, [&](int s) { return inputs.open.season(s).size(); });
  }
  open_answers_.clear();
}

void StatusRun::teams(int s, ScenarioRunner& runner, bool single_season) {
  for (int x = 0; x < kTeams; ++x) {
    if (season_.total_games[x] < 1 || ((options_.teams >> x) & 1u) == 0) continue;
    rows.sim.push_back(s);
    rows.team.push_back(x);
    rows.wins.push_back(season_.data.wins[x]);
    rows.losses.push_back(season_.data.losses[x]);
    rows.ties.push_back(season_.data.ties[x]);
    rows.games_left.push_back(season_.remaining_games[x]);
    TeamStatus status(season_, x, flow_, runner, season_over_, options_.self_check,
                      budgets(x, single_season));
    for (Goal g : kAllGoals) goal(s, status, runner, g, single_season);
  }
}

ProofBudgets StatusRun::budgets(int x, bool single_season) {
  if (single_season) return ProofBudgets::single_season();
  ProofBudgets budgets = ProofBudgets::simulated_season(season_.remaining_games[x]);
  budgets.pool = &proof_pool_;
  return budgets;
}

// Over many seasons an answer the first tries and the quick hunt leave
// undetermined waits for the end of the call.
void StatusRun::goal(int s, TeamStatus& status, ScenarioRunner& runner, Goal g,
                     bool single_season) {
  auto& column = rows.status[static_cast<int>(g)];
  if (!options_.goals[static_cast<int>(g)]) {
    column.push_back(kMissing);
    return;
  }
  const int spent = status.checks_spent();
  Answer reach = status.answer(g, true);
  Answer miss = status.answer(g, false);
  const bool has_open = !season_.remaining.empty();
  if (has_open && status_code(reach, miss, true) == kUndetermined) {
    hunt(status, runner, g, reach, miss, ProofBudgets::kQuickHuntRuns);
    const bool open = status_code(reach, miss, true) == kUndetermined;
    // One season has no pool to wait on: the longer hunt right away.
    if (open && single_season) hunt(status, runner, g, reach, miss, ProofBudgets::kHuntRuns);
    if (open && !single_season) {
      const int x = status.team();
      open_answers_.push_back({s, column.size(), x, g, std::move(reach), std::move(miss),
                               season_.remaining_games[x], status.checks_spent() - spent});
      column.push_back(kUndetermined);
      return;
    }
  }
  column.push_back(settle(s, status, g, reach, miss, rows));
}

// What is left to try on the goal's answers; its status code, the scenario
// rows written to `out`.
int StatusRun::settle(int s, TeamStatus& status, Goal g, Answer& reach, Answer& miss,
                      StatusRows& out) {
  const bool has_open = !season_.remaining.empty();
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
  if (options_.scenarios) {
    scenario_row(out, s, status.team(), g, 1, reach);
    scenario_row(out, s, status.team(), g, 2, miss);
  }
  return status_code(reach, miss, has_open);
}

// The open answers of a goal left undetermined hunted for a witness, at
// most `runs` rankings each; the rankings the hunts made.
int StatusRun::hunt(TeamStatus& status, ScenarioRunner& runner, Goal g, Answer& reach, Answer& miss,
                    int runs) {
  int used = 0;
  for (const bool direction : {true, false}) {
    Answer& answer = direction ? reach : miss;
    if (answer.kind != Answer::kOpen) continue;
    answer = hunt_witness(status, runner, g, direction, runs, &used);
  }
  return used;
}

// The open answer's season built again, and a status of its team.
void StatusRun::with_status(const OpenAnswer& a, const Inputs& inputs,
                            const std::function<void(TeamStatus&, ScenarioRunner&)>& use) {
  interrupt_();
  const std::span<const Game> played = inputs.played.season(a.s);
  const std::span<const Game> open = inputs.open.season(a.s);
  const PlayedAggregates sums(played, league_, false);
  build(a.s, sums, played, open);
  ScenarioRunner runner(sums, open, league_, season_.seeds);
  TeamStatus status(season_, a.team, flow_, runner, season_over_, options_.self_check,
                    budgets(a.team, false));
  use(status, runner);
}

// The short try at an open answer, before any answer gets a larger one: the
// search by fixing games where the pool holds it, a longer hunt than the
// first, far cheaper than a second proof (every answer gets it, its
// rankings paid from the same checks as far as they go), then a proof on
// the short try's checks.
void StatusRun::short_try(OpenAnswer& a, TeamStatus& status, ScenarioRunner& runner) {
  if (!options_.search) search_open(status, a.g, a.reach, a.miss);
  const bool funded = open_answers_pool_ >= ProofBudgets::kShortTry;
  const int used = hunt(status, runner, a.g, a.reach, a.miss, ProofBudgets::kHuntRuns);
  open_answers_pool_ = std::max(0, open_answers_pool_ - used * ProofBudgets::kChecksPerHuntRun);
  if (funded) a.starved = proof_try(status, runner, a.g, a.reach, a.miss, ProofBudgets::kShortTry);
}

// An answer that one of many seasons leaves undetermined is tried again,
// charged for all its work with no count caps and more witness runs, on
// checks drawn from what the call keeps for such answers: the few that need
// far more than the others get it without every answer being allowed as
// much. The answers whose short try spent all it was lent are lent more in
// rounds, cheapest first.
void StatusRun::second_tries(const Inputs& inputs) {
  std::vector<int> lent;
  for (const OpenAnswer& a : open_answers_) lent.push_back(a.starved ? ProofBudgets::kShortTry : 0);
  lend_in_rounds(lent, open_answers_pool_, ProofBudgets::kMostPerOpenAnswer,
                 [&](std::size_t i, int checks) {
                   OpenAnswer& a = open_answers_[i];
                   with_status(a, inputs, [&](TeamStatus& status, ScenarioRunner& runner) {
                     a.starved = proof_try(status, runner, a.g, a.reach, a.miss, checks);
                   });
                   return a.starved;
                 });
}

// A second proof of the open answers of a goal, lent at most `most` checks
// of the open answers' pool; whether it left the answer undetermined with
// every check lent spent.
bool StatusRun::proof_try(TeamStatus& status, ScenarioRunner& runner, Goal g, Answer& reach,
                          Answer& miss, int most) {
  if (status_code(reach, miss, true) != kUndetermined) return false;
  int lent = std::min(open_answers_pool_, most);
  const int granted = lent;
  TeamStatus again(season_, status.team(), flow_, runner, season_over_, options_.self_check,
                   ProofBudgets::open_answer(&lent));
  if (reach.kind == Answer::kOpen) reach = again.answer(g, true);
  if (miss.kind == Answer::kOpen) miss = again.answer(g, false);
  open_answers_pool_ -= granted - lent;
  return lent <= 0 && status_code(reach, miss, true) == kUndetermined;
}

// Over many seasons, an answer the first hunt left undetermined is searched
// by fixing games in turn, before any second try, while the open answers'
// pool holds what a search may cost for every answer still waiting: it
// fills that far only where few games are left, and there the search
// settles answers a second try does not. Where many games are left, a
// search would spend what the second tries of the answers after it need.
void StatusRun::search_open(const TeamStatus& status, Goal g, Answer& reach, Answer& miss) {
  if (status_code(reach, miss, true) != kUndetermined) return;
  const auto owed = static_cast<long long>(ProofBudgets::kChecksPerSearch) * waiting_;
  for (const bool direction : {true, false}) {
    Answer& answer = direction ? reach : miss;
    if (answer.kind != Answer::kOpen || open_answers_pool_ < owed) continue;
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
  run->finish(inputs);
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
