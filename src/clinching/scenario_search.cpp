/*
 * Decides whether a team can reach or miss a goal by walking depth first through results of the
 * open games. search tries the three results of one game, evaluate rebuilds the season they leave
 * and asks TeamStatus, and choose names the next game where that stays undecided. A witness ends
 * the walk at once; impossible needs all three results refuted. The levels share completion and
 * evaluations, so each frees its own game before returning.
 */
#include "clinching/scenario_search.h"

#include <memory>
#include <vector>

#include "clinching/check.h"
#include "clinching/scenario_runner.h"
#include "clinching/team_status.h"
#include "season/team_mask.h"

namespace gridstat {

using clinching::kFree;

ScenarioSearch::ScenarioSearch(const clinching::Season& season_in, int x, Goal g, MaxFlow& flow_in,
                               bool check_proofs, const std::function<void()>& interrupt_in)
    : season(&season_in),
      team(x),
      goal(g),
      flow(&flow_in),
      self_check(check_proofs),
      interrupt(&interrupt_in),
      completion(season_in.remaining.size(), kFree) {}

std::size_t ScenarioSearch::choose(const clinching::Season& at, std::span<const Game> open,
                                   bool reach) const {
  const League& league = *at.league;
  const int conference = league.team_conference[team];
  unsigned rivals = 0;
  for (int t = 0; t < kTeams; ++t) {
    if (t != team && league.team_conference[t] == conference) rivals |= team_bit(t);
  }
  const unsigned level = clinching::Check::assume(at, team, reach).level_teams(rivals);
  // A level rival scores 3, another team of the conference 1, a team outside it 0. Two level
  // rivals make 6, while X against one makes 1 + 3 - 10 = -6. Equal scores keep the earlier game.
  auto side_score = [&](int t) {
    if (league.team_conference[t] != conference) return 0;
    return has_team(level, t) ? 3 : 1;
  };
  std::size_t best = 0;
  int best_score = 0;
  for (std::size_t i = 0; i < open.size(); ++i) {
    const Game& game = open[i];
    int score = side_score(game.away) + side_score(game.home);
    if (game.away == team || game.home == team) score -= 10;
    if (i == 0 || score > best_score) {
      best = i;
      best_score = score;
    }
  }
  return best;
}

ScenarioSearch::SearchStep ScenarioSearch::evaluate(bool reach) {
  std::vector<Game> played(season->played.begin(), season->played.end());
  std::vector<Game> open;
  std::vector<std::size_t> original;  // index in the season's remaining games
  for (std::size_t i = 0; i < completion.size(); ++i) {
    Game game = season->remaining[i];
    if (completion[i] == kFree) {
      open.push_back(game);
      original.push_back(i);
    } else {
      // Entries are the home team's half-wins, 0 to 2, while results run from -1 to 1: a home win
      // is entry 2, result 1.
      game.result = completion[i] - 1;
      played.push_back(game);
    }
  }
  auto sub = std::make_unique<clinching::Season>();
  sub->build(played, open, *season->league, season->seeds);
  ScenarioRunner runner(played, open, *season->league, season->seeds);
  auto over = std::make_unique<SeasonOver>();
  if (open.empty()) over->build(*sub, runner);

  TeamStatus status(*sub, team, *flow, runner, *over, self_check, ProofBudgets::search_node());
  const Answer a = status.answer(goal, reach);
  if (a.kind == Answer::kWitness) {
    Completion full = completion;
    if (a.scenario) {
      // The scenario indexes open, not the season: with game 0 of three fixed, its entry 0 belongs
      // to game 1.
      for (std::size_t j = 0; j < a.scenario->size(); ++j) full[original[j]] = (*a.scenario)[j];
    }
    return {{Answer::kWitness, full, a.coin_toss}, 0, false};
  }
  if (a.kind == Answer::kOpen && !open.empty()) {
    return {a, original[choose(*sub, open, reach)], true};
  }
  return {a, 0, false};
}

Answer ScenarioSearch::search(std::size_t index, bool reach) {
  bool open = false;
  for (signed char value : {2, 0, 1}) {
    completion[index] = value;
    Answer r;
    // All levels draw on one count, which starts at 1 and so allows 199 evaluations. Past that r
    // keeps its default, which counts as open, so a search cut short never reports impossible.
    if (evaluations <= kEvaluations) {
      if (++evaluations % 64 == 0) (*interrupt)();
      SearchStep step = evaluate(reach);
      r = std::move(step.answer);
      if (r.kind == Answer::kOpen && step.more) r = search(step.next, reach);
      if (r.kind == Answer::kWitness) {
        completion[index] = kFree;
        return r;
      }
    }
    open = open || r.kind == Answer::kOpen;
  }
  completion[index] = kFree;
  return open ? Answer{} : Answer{Answer::kImpossible, std::nullopt, false};
}

// Needs at least one open game, because search writes the chosen entry of completion before
// anything else.
Answer search_answer(const clinching::Season& season, int team, Goal goal, bool reach,
                     MaxFlow& flow, bool self_check, const std::function<void()>& interrupt) {
  ScenarioSearch search(season, team, goal, flow, self_check, interrupt);
  return search.search(search.choose(season, season.remaining, reach), reach);
}

}  // namespace gridstat
