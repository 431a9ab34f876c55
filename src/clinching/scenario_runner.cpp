#include "clinching/scenario_runner.h"

#include "season/engine_error.h"
#include "season/scripted_tosses.h"

namespace gridstat {

bool goal_reached(Goal goal, int team, const RankResult& division, const RankResult& conference,
                  int seeds) {
  switch (goal) {
    case Goal::kDivisionTitle:
      return division.rank[team] == 1;
    case Goal::kFirstSeed:
      return conference.rank[team] == 1;
    case Goal::kPlayoffBerth:
      return conference.rank[team] != kMissing && conference.rank[team] <= seeds;
  }
  return false;
}

ScenarioRunner::ScenarioRunner(std::span<const Game> played, std::span<const Game> open,
                               const League& league, int seeds)
    : first_open_(played.size()), league_(&league), seeds_(seeds) {
  games_.reserve(played.size() + open.size());
  games_.insert(games_.end(), played.begin(), played.end());
  games_.insert(games_.end(), open.begin(), open.end());
}

int ScenarioRunner::run(const Completion& completion, int limit, const Callback& callback) {
  if (completion.size() != games_.size() - first_open_) {
    throw EngineError("A completion needs one result per remaining game");
  }
  for (std::size_t i = 0; i < completion.size(); ++i) {
    games_[first_open_ + i].result = completion[i] - 1;
  }
  data_.build(games_, *league_, false, true);

  // Each script fixes the outcomes of the first tosses; tosses past its end
  // fall to the first option, so every alternative of a toss made after the
  // script is pushed as a new script and each sequence is ranked once.
  std::vector<std::vector<int>> scripts(1);
  for (int ranked = 0;; ++ranked) {
    if (ranked == limit) return kLimited;
    const std::vector<int> script = std::move(scripts.back());
    scripts.pop_back();
    ScriptedTosses tosses(script);
    const RankResult division = rank_divisions(data_, *league_, 2, tosses);
    const RankResult conference =
        rank_conferences(data_, *league_, division.rank, seeds_, 2, tosses);
    if (callback(division, conference, !tosses.outcomes.empty())) return kStopped;
    for (std::size_t j = script.size(); j < tosses.sizes.size(); ++j) {
      for (int a = 1; a < tosses.sizes[j]; ++a) {
        std::vector<int> next(tosses.outcomes.begin(), tosses.outcomes.begin() + j);
        next.push_back(a);
        scripts.push_back(std::move(next));
      }
    }
    if (scripts.empty()) return kAllRanked;
  }
}

void SeasonOver::build(const clinching::Season& season, ScenarioRunner& runner) {
  for (auto& goal : answers) {
    for (auto& team : goal) team = {};
  }
  const int result = runner.run(
      {}, 4096, [&](const RankResult& division, const RankResult& conference, bool coin_toss) {
        for (Goal goal : kAllGoals) {
          for (int t = 0; t < kTeams; ++t) {
            if (season.total_games[t] <= 0) continue;
            const bool reached = goal_reached(goal, t, division, conference, season.seeds);
            Answer& answer = answers[static_cast<int>(goal)][t][reached ? 0 : 1];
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
