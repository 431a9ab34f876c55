#include "clinching/witness_hunt.h"

#include <array>
#include <initializer_list>
#include <limits>
#include <vector>

#include "season/season_data.h"
#include "season/team_mask.h"

namespace gridstat {
namespace {

constexpr int kStarts = 2;
constexpr int kFar = std::numeric_limits<int>::max();

class WitnessHunt {
 public:
  WitnessHunt(TeamStatus& status, ScenarioRunner& runner, Goal goal, bool reach)
      : status_(status),
        season_(status.season()),
        runner_(runner),
        conference_(status.rivals().conference | team_bit(status.team())),
        team_(status.team()),
        goal_(goal),
        reach_(reach) {}

  Answer run(int runs);

 private:
  struct Change {
    std::size_t game;
    signed char value;
  };
  void climb(Completion c);
  bool improves(Completion& c, std::initializer_list<Change> changes);
  signed char result_of(const Completion& c, std::size_t i, int t) const;
  signed char entry_for(std::size_t i, int t, signed char half_wins) const;
  bool flow_start() const { return reach_ && goal_ != Goal::kPlayoffBerth; }
  Completion start(int rotation) const;
  Completion leaning() const;
  int distance(const Completion& completion);
  int rank(const RankResult& division, const RankResult& conference) const;
  int threshold() const;
  int excess(const Completion& completion, const RankResult& ranking) const;

  TeamStatus& status_;
  const clinching::Season& season_;
  ScenarioRunner& runner_;
  unsigned conference_;
  int team_;
  Goal goal_;
  bool reach_;
  Answer witness_;
  int runs_ = 0;
  int best_ = 0;
};

// The runs shared among the starts: several when the flow chooses the
// start, from a different first rival each time.
Answer WitnessHunt::run(int runs) {
  const int starts = flow_start() ? kStarts : 1;
  for (int rotation = 0; rotation < starts; ++rotation) {
    runs_ = runs / starts;
    climb(start(rotation));
    if (witness_.kind == Answer::kWitness) return witness_;
  }
  return {};
}

// Passes over the moves while some move brings X nearer: every other
// result of one game, then for each conference team two of its games with
// their results swapped (its record kept, its opponents and the steps of
// its ties changed).
void WitnessHunt::climb(Completion c) {
  if (runs_-- <= 0) return;
  best_ = distance(c);
  if (witness_.kind == Answer::kWitness) return;
  std::vector<std::size_t> games;
  TeamArray<std::vector<std::size_t>> games_of{};
  for (std::size_t i = 0; i < c.size(); ++i) {
    const Game& g = season_.remaining[i];
    if (g.home == team_ || g.away == team_) continue;
    if ((conference_ & (team_bit(g.home) | team_bit(g.away))) == 0) continue;
    games.push_back(i);
    for (int t : {g.home, g.away}) {
      if ((conference_ & team_bit(t)) != 0) games_of[t].push_back(i);
    }
  }
  for (bool moved = true; moved && witness_.kind != Answer::kWitness && runs_ > 0;) {
    moved = false;
    for (std::size_t i : games) {
      for (const signed char value : {2, 0, 1}) {
        if (value != c[i] && improves(c, {{i, value}})) moved = true;
      }
    }
    for (int t = 0; t < kTeams; ++t) {
      const std::vector<std::size_t>& own = games_of[t];
      for (std::size_t k = 0; k < own.size(); ++k) {
        for (std::size_t l = k + 1; l < own.size(); ++l) {
          const signed char rk = result_of(c, own[k], t);
          const signed char rl = result_of(c, own[l], t);
          if (rk == rl) continue;
          if (improves(c,
                       {{own[k], entry_for(own[k], t, rl)}, {own[l], entry_for(own[l], t, rk)}})) {
            moved = true;
          }
        }
      }
    }
  }
}

// Plays the completion with the changes; keeps them when they bring X
// nearer the answer (or give it), else takes them back.
bool WitnessHunt::improves(Completion& c, std::initializer_list<Change> changes) {
  if (witness_.kind == Answer::kWitness || runs_-- <= 0) return false;
  std::array<signed char, 2> kept{};
  std::size_t n = 0;
  for (const Change& change : changes) {
    kept[n++] = c[change.game];
    c[change.game] = change.value;
  }
  const int d = distance(c);
  if (witness_.kind == Answer::kWitness) return true;
  if (d < best_) {
    best_ = d;
    return true;
  }
  n = 0;
  for (const Change& change : changes) c[change.game] = kept[n++];
  return false;
}

// Team t's half-wins in game i, and the entry that gives it `half_wins`.
signed char WitnessHunt::result_of(const Completion& c, std::size_t i, int t) const {
  return season_.remaining[i].home == t ? c[i] : static_cast<signed char>(2 - c[i]);
}

signed char WitnessHunt::entry_for(std::size_t i, int t, signed char half_wins) const {
  return season_.remaining[i].home == t ? half_wins : static_cast<signed char>(2 - half_wins);
}

// To reach the division title or the first seed, as many rivals strictly
// below X as the flow allows when it takes them greedily from a rotating
// first one, and the others not above X (the answer's own tests showed the
// flow allows that): only the ties are left to turn. Otherwise the
// completion leaning X's way.
Completion WitnessHunt::start(int rotation) const {
  const unsigned rivals = status_.rivals().of_goal(goal_);
  if (flow_start()) {
    const clinching::Check& check = status_.check(true);
    std::vector<int> order;
    for_each_team(rivals, [&](int t) { order.push_back(t); });
    unsigned strict = 0;
    for (std::size_t j = 0; j < order.size(); ++j) {
      const unsigned b = team_bit(order[(rotation + j) % order.size()]);
      if (check.cap(rivals, strict | b, status_.flow(), nullptr)) strict |= b;
    }
    Completion w;
    if (check.cap(rivals, strict, status_.flow(), &w)) return filled(std::move(w), 2);
  }
  return leaning();
}

// X's games its way; a game of one of X's conference mates against any
// other team its way too; every other game a home win.
Completion WitnessHunt::leaning() const {
  Completion c(season_.remaining.size(), 2);
  const unsigned mates = conference_ & ~team_bit(team_);
  for (std::size_t i = 0; i < c.size(); ++i) {
    const Game& g = season_.remaining[i];
    const bool home_x = g.home == team_;
    const bool away_x = g.away == team_;
    if (home_x || away_x) {
      c[i] = home_x == reach_ ? 2 : 0;
      continue;
    }
    const bool home_mate = (mates & team_bit(g.home)) != 0;
    const bool away_mate = (mates & team_bit(g.away)) != 0;
    if (home_mate != away_mate) c[i] = home_mate == reach_ ? 0 : 2;
  }
  return c;
}

// How far the first ranking of the completion leaves X from the answer:
// places first, then the half-wins the teams on the wrong side of X have
// beyond it. Records a witness when some ranking gives the answer.
int WitnessHunt::distance(const Completion& completion) {
  int best = kFar;
  runner_.run(completion, 64,
              [&](const RankResult& division, const RankResult& conference, bool coin_toss) {
                if (goal_reached(goal_, team_, division, conference, season_.seeds) == reach_) {
                  witness_ = {Answer::kWitness, completion, coin_toss};
                  return true;
                }
                if (best == kFar) {
                  const int places = reach_ ? rank(division, conference) - threshold()
                                            : threshold() + 1 - rank(division, conference);
                  const RankResult& ranking = goal_ == Goal::kDivisionTitle ? division : conference;
                  best = 1000 * places + excess(completion, ranking);
                }
                return false;
              });
  return best;
}

int WitnessHunt::rank(const RankResult& division, const RankResult& conference) const {
  const int r = goal_ == Goal::kDivisionTitle ? division.rank[team_] : conference.rank[team_];
  return r == kMissing ? kTeamsPerConference + 1 : r;
}

int WitnessHunt::threshold() const { return goal_ == Goal::kPlayoffBerth ? season_.seeds : 1; }

// Over the conference mates ranked ahead of X (to reach) or behind it (to
// miss), what separates them from X in half-wins, counting a level one.
int WitnessHunt::excess(const Completion& completion, const RankResult& ranking) const {
  TeamArray<int> half_wins = season_.data.half_wins;
  for (std::size_t i = 0; i < completion.size(); ++i) {
    const Game& g = season_.remaining[i];
    half_wins[g.home] += completion[i];
    half_wins[g.away] += 2 - completion[i];
  }
  const int own = ranking.rank[team_] == kMissing ? kTeamsPerConference + 1 : ranking.rank[team_];
  int total = 0;
  for_each_team(conference_ & ~team_bit(team_), [&](int t) {
    const int r = ranking.rank[t] == kMissing ? kTeamsPerConference + 1 : ranking.rank[t];
    if (reach_ ? r < own : r > own) {
      const int gap = reach_ ? half_wins[t] - half_wins[team_] : half_wins[team_] - half_wins[t];
      total += gap + 1 > 0 ? gap + 1 : 0;
    }
  });
  return total;
}

}  // namespace

Answer hunt_witness(TeamStatus& status, ScenarioRunner& runner, Goal goal, bool reach, int runs) {
  return WitnessHunt(status, runner, goal, reach).run(runs);
}

}  // namespace gridstat
