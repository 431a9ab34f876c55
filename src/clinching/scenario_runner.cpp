/*
 * Ranks a season with its open games filled in, once for each sequence of coin toss outcomes the
 * tie-breaks call for, and hands each ranking to a callback. Pending toss scripts sit on a stack;
 * ranking one reveals further tosses, whose alternatives are pushed in turn. A finished season
 * goes through the same loop to collect, per goal and team, a witness for reaching it and one for
 * missing it.
 */
#include "clinching/scenario_runner.h"

#include <utility>

#include "season/engine_error.h"

namespace gridstat {

bool goal_reached(Goal goal, int team, const RankResult& division, const RankResult& conference,
                  int seeds) {
  switch (goal) {
    case Goal::kDivisionTitle:
      return division.rank[team] == 1;
    case Goal::kFirstSeed:
      return conference.rank[team] == 1;
    case Goal::kPlayoffBerth:
      // A missing rank is ruled out first, so it cannot pass as a seed whatever its value.
      return conference.rank[team] != kMissing && conference.rank[team] <= seeds;
  }
  return false;
}

ScenarioRunner::ScenarioRunner(std::span<const Game> played, std::span<const Game> open,
                               const League& league, int seeds)
    : ScenarioRunner(PlayedAggregates(played, league, false), open, league, seeds) {}

ScenarioRunner::ScenarioRunner(PlayedAggregates played, std::span<const Game> open,
                               const League& league, int seeds)
    : played_(std::move(played)),
      open_(open.begin(), open.end()),
      league_(&league),
      seeds_(seeds) {}

// Each call overwrites the results, records and scripts held as members, so the callback must not
// start another run on the same runner.
int ScenarioRunner::run(const Completion& completion, int limit, const Callback& callback) {
  if (completion.size() != open_.size()) {
    throw EngineError("A completion needs one result per remaining game");
  }
  for (std::size_t i = 0; i < completion.size(); ++i) open_[i].result = completion[i] - 1;
  // Depth 2: the points steps are coin tosses here, so their ranks are not
  // needed.
  played_.complete_records(open_, true, data_);

  // Each script fixes the outcomes of the first tosses; tosses past its end
  // fall to the first option, so every alternative of a toss made after the
  // script is pushed as a new script and each sequence is ranked once.
  scripts_.clear();
  script_ends_.assign(1, 0);
  for (int ranked = 0;; ++ranked) {
    // Tested only while a script is pending, so exactly `limit` sequences still end as kAllRanked.
    if (ranked == limit) return kLimited;
    const std::size_t end = script_ends_.back();
    script_ends_.pop_back();
    // Scripts lie end to end: with ends 2 and 5, the last one is elements 2 to 4.
    const std::size_t begin = script_ends_.empty() ? 0 : script_ends_.back();
    script_.assign(scripts_.begin() + begin, scripts_.begin() + end);
    scripts_.resize(begin);
    ScriptedTosses tosses(script_);
    const RankResult division = rank_divisions(data_, *league_, 2, tosses);
    const RankResult conference =
        rank_conferences(data_, *league_, division.rank, seeds_, 2, tosses);
    if (callback(division, conference, !tosses.outcomes.empty())) return kStopped;
    push_branches(tosses);
    if (script_ends_.empty()) return kAllRanked;
  }
}

void ScenarioRunner::push_branches(const ScriptedTosses& tosses) {
  // Alternatives of tosses inside the script were pushed when its prefix was ranked; starting at 0
  // would rank sequences twice. A new toss with three options adds two scripts, ending in 1 and 2.
  for (std::size_t j = script_.size(); j < tosses.sizes.size(); ++j) {
    for (int a = 1; a < tosses.sizes[j]; ++a) {
      scripts_.insert(scripts_.end(), tosses.outcomes.begin(), tosses.outcomes.begin() + j);
      scripts_.push_back(a);
      script_ends_.push_back(scripts_.size());
    }
  }
}

void SeasonOver::build(const clinching::Season& season, ScenarioRunner& runner) {
  for (auto& goal : answers) {
    for (auto& team : goal) team = {};
  }
  // The empty completion fits only a runner without open games; otherwise run throws.
  const int result = runner.run(
      {}, 4096, [&](const RankResult& division, const RankResult& conference, bool coin_toss) {
        for (Goal goal : kAllGoals) {
          for (int t = 0; t < kTeams; ++t) {
            if (season.total_games[t] <= 0) continue;
            const bool reached = goal_reached(goal, t, division, conference, season.seeds);
            Answer& answer = answers[static_cast<int>(goal)][t][reached ? 0 : 1];
            // The first witness stays, so its coin_toss flag describes the earliest sequence that
            // gave this outcome.
            if (answer.kind == Answer::kWitness) continue;
            answer = {Answer::kWitness, Completion{}, coin_toss};
          }
        }
        return false;
      });
  complete = result == ScenarioRunner::kAllRanked;
  for (auto& goal : answers) {
    for (auto& team : goal) {
      for (Answer& answer : team) {
        if (answer.kind == Answer::kOpen) answer.kind = Answer::kImpossible;
      }
    }
  }
}

}  // namespace gridstat
