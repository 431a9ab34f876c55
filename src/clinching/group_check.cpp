/*
 * Tests an answer that rules an outcome out by looking for a completion that shows it. A
 * depth-first walk places the group's open teams above, level or below, dropping placements that
 * are settled or that the flow cannot meet. A leaf turns its sides into concrete completions, two
 * filled from the flow's own and the others random, and ranks them; one showing the outcome
 * throws. The whole walk shares one visit budget, and running out of it is told by the return
 * value instead.
 */
#include "clinching/group_check.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "season/engine_error.h"
#include "season/team_mask.h"

namespace gridstat::clinching {
namespace {

constexpr int kVisitBudget = 20000;
constexpr int kExpectationLimit = 64;

// One group check: a depth-first walk over the sides of the group's open
// teams, pruned by the flow, with concrete completions at every leaf.
class GroupWalk {
 public:
  GroupWalk(const GroupCheck& request, int samples, RandomSource& random,
            const std::function<void()>& interrupt)
      : request_(request),
        check_(*request.check),
        sides_(group_sides(check_, request.group)),
        samples_(samples),
        random_(random),
        interrupt_(interrupt) {}

  bool run() {
    visit(0, sides_.above, sides_.level, sides_.below);
    return finished_;
  }

 private:
  void visit(std::size_t k, unsigned above, unsigned level, unsigned below);
  void play_leaf(unsigned above, unsigned level, unsigned below, const Completion& sides_fit);
  Completion random_completion(int i, unsigned above, unsigned level, unsigned below);
  TeamArray<double> strengths(int i, unsigned level);
  void expect_no(const Completion& completion);

  const GroupCheck& request_;
  // Must stay declared before sides_, whose initializer reads it.
  const Check& check_;
  GroupSides sides_;
  int samples_;
  RandomSource& random_;
  const std::function<void()>& interrupt_;
  int budget_ = kVisitBudget;
  bool finished_ = true;
};

void GroupWalk::visit(std::size_t k, unsigned above, unsigned level, unsigned below) {
  if (!finished_) return;
  // Tested before the budget is charged, so a settled placement costs nothing. Leaves are tested
  // too, so open_ahead needs one entry more than open.
  if (request_.settled(above, level, sides_.open_ahead[k])) return;
  // The first 20000 charged visits pass; the next one clears finished_, and the calls still
  // pending then return at once.
  if (budget_-- <= 0) {
    finished_ = false;
    return;
  }
  const bool leaf = k == sides_.open.size();
  Completion sides_fit;
  if (!check_.exact(above, level, below, *request_.flow, leaf ? &sides_fit : nullptr, nullptr)) {
    return;
  }
  if (leaf) {
    play_leaf(above, level, below, sides_fit);
    return;
  }
  const Side& side = sides_.open[k];
  const unsigned b = team_bit(side.team);
  // Teams not yet placed are in none of the three masks. Level goes first, so ties get their share
  // of the budget before the other sides.
  if (side.can_level) visit(k + 1, above, level | b, below);
  if (side.can_above) visit(k + 1, above | b, level, below);
  if (side.can_below) visit(k + 1, above, level, below | b);
}

void GroupWalk::play_leaf(unsigned above, unsigned level, unsigned below,
                          const Completion& sides_fit) {
  interrupt_();
  // The games the flow left free all go to the home team, then all to the away team: two opposite
  // extremes before the random samples.
  expect_no(filled(sides_fit, 2));
  expect_no(filled(sides_fit, 0));
  for (int i = 0; i < samples_; ++i) expect_no(random_completion(i, above, level, below));
}

// Team strengths that make the random results lean one way: on odd samples
// against the schedule or the head-to-head record of one level rival, so that
// the ties the answer depends on are played in many shapes.
TeamArray<double> GroupWalk::strengths(int i, unsigned level) {
  TeamArray<double> strength{};
  double noise = 0.0;
  // Bit 0 of i asks for a leaning, bit 1 picks schedule over records, and the higher bits cycle
  // through the level rivals. With two of them, i = 5 leans on records and i = 7 on the schedule,
  // both for index 1.
  if ((i & 1) != 0 && level != 0) {
    const Season& season = *request_.season;
    const auto& data = season.data;
    const int x = request_.team;
    const int rival = nth_team(level, (i >> 2) % std::popcount(level));
    for (int j = 0; j < kTeams; ++j) {
      int d = 0;
      if ((i & 2) != 0) {
        d = 2 * (data.games_vs[rival][j] + season.remaining_vs[rival][j]) -
            2 * (data.games_vs[x][j] + season.remaining_vs[x][j]);
      } else {
        d = data.half_wins_vs[rival][j] -
            (season.remaining_vs[x][j] * (request_.reach ? 2 : 0) + data.half_wins_vs[x][j]);
      }
      // For reach, opponents that count for the rival become weaker and those that count for the
      // team stronger; otherwise the reverse.
      strength[j] = d * (request_.reach ? -1.5 : 1.5);
    }
    noise = 1.0;
  } else {
    constexpr std::array<double, 3> kNoise = {0.0, 1.5, 3.0};
    // Samples 0, 2 and 4 take 0.0, 1.5 and 3.0, and 6 starts again. At 0.0 all teams are equally
    // strong.
    noise = kNoise[(i >> 1) % 3];
  }
  for (int j = 0; j < kTeams; ++j) strength[j] += noise * random_.normal();
  return strength;
}

Completion GroupWalk::random_completion(int i, unsigned above, unsigned level, unsigned below) {
  const TeamArray<double> strength = strengths(i, level);
  const auto& games = request_.season->remaining;
  std::vector<std::size_t> order;
  for (std::size_t g = 0; g < games.size(); ++g) {
    // The team's own games stay free in the loop below; the last exact call fills them around the
    // results fixed by then.
    if (games[g].away != request_.team && games[g].home != request_.team) order.push_back(g);
  }
  for (std::size_t n = order.size(); n > 1;) {
    const auto r = static_cast<std::size_t>(random_.uniform_index(static_cast<int>(n)));
    --n;
    std::swap(order[n], order[r]);
  }

  Completion completion(games.size(), kFree);
  LevelWitness witness;
  for (std::size_t g : order) {
    const Game& game = games[g];
    const int z = random_.uniform_index(100);
    // Chance of a home win: equal strengths give 0.5, a home lead of 1.5 about 0.82.
    const double p = 1.0 / (std::exp(strength[game.away] - strength[game.home]) + 1.0);
    const int u = random_.uniform_index(1000000);
    const signed char w = p * 1000000.0 > u ? 2 : 0;
    // A z of 0 to 5, six in a hundred, tries the tie first; otherwise it comes last. All three
    // results are offered because the sides may rule out the preferred one, and one of them must
    // fit as long as the leaf was feasible.
    const std::array<signed char, 3> tries =
        z <= 5 ? std::array<signed char, 3>{1, w, static_cast<signed char>(2 - w)}
               : std::array<signed char, 3>{w, static_cast<signed char>(2 - w), 1};
    if (!check_.decide_keeping(above, level, below, *request_.flow, completion, g, tries,
                               &witness)) {
      throw EngineError("A feasible flow became infeasible");
    }
  }
  Completion full;
  if (!check_.exact(above, level, below, *request_.flow, &full, &completion)) {
    throw EngineError("A feasible flow became infeasible");
  }
  return full;
}

void GroupWalk::expect_no(const Completion& completion) {
  const Season& season = *request_.season;
  request_.runner->run(completion, kExpectationLimit,
                       [&](const RankResult& division, const RankResult& conference, bool) {
                         // reach names the outcome the answer rules out, so a ranking that matches
                         // it disproves the answer.
                         if (goal_reached(request_.goal, request_.team, division, conference,
                                          season.seeds) == request_.reach) {
                           std::string message =
                               "A clinching answer failed its group check: team " +
                               std::to_string(request_.team) + ", goal " +
                               std::to_string(static_cast<int>(request_.goal)) +
                               (request_.reach ? ", can reach" : ", can miss") + ", completion ";
                           for (signed char entry : completion)
                             message += std::to_string(int{entry});
                           throw EngineError(message);
                         }
                         return false;
                       });
}

}  // namespace

bool check_no(const GroupCheck& request, int samples, RandomSource& random,
              const std::function<void()>& interrupt) {
  return GroupWalk(request, samples, random, interrupt).run();
}

}  // namespace gridstat::clinching
