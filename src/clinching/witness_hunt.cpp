#include "clinching/witness_hunt.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <vector>

#include "clinching/first_seed_drag.h"
#include "clinching/split_chooser.h"
#include "clinching/tie_lean.h"
#include "clinching/tie_steer.h"
#include "clinching/wild_card_sets.h"
#include "season/season_data.h"
#include "season/team_mask.h"
#include "standings/rank_result.h"
#include "standings/step.h"

namespace gridstat {
namespace {

constexpr int kStarts = 2;
// A berth's starts after the first hold the rivals of the wild cards' sets
// in turn, as many as the runs give each start room to go on from.
constexpr int kBerthStarts = 8;
constexpr int kRunsPerBerthStart = 12;
// Rivals dethroned in turn along one line of the search: lines longer than
// this found no more witnesses on many seasons.
constexpr int kDethroneDepth = 3;
// Starts again with the rivals that ranked ahead of X held strictly below
// first: after a few, the ones left ahead are those the flow cannot hold.
constexpr int kRestarts = 6;
constexpr int kRegroups = 2;
// A short hunt spends its runs on the rivals' dethroning, which settles most
// of what a few runs can; a longer one also starts again and regroups.
constexpr int kLeastToRegroup = 32;
// A longer hunt to reach steers, from the nearest completion of its starts,
// the tie-break that places a level mate where X would be, on a share more
// of its runs: taken from the starts, it costs more witnesses than it
// finds. Each round keeps one move.
constexpr int kSteerShare = 4;
constexpr int kSteerRounds = 12;
// The split chooser's runs: each leans a completion game by game, a flow
// a game, so a long hunt's share would cost more than all its other runs.
constexpr int kMostSplitRuns = 24;
// The first seed's wide ties share twice the runs of a short hunt's starts,
// and steer further than the nearest completion: the division winners' tie
// turns a step at a time, each often behind another winner's, and a leaning
// cut off after a dozen rounds left such first seeds open.
constexpr int kMostDragRuns = 64;
constexpr int kDragSteerRounds = 16;
constexpr int kFar = std::numeric_limits<int>::max();
// The distance counts places, then half-wins beyond X, then below both what
// keeps the level rivals ahead on the tie-break.
constexpr int kPlaceWeight = 100000;
constexpr int kHalfWinWeight = 100;
constexpr int kMostTieEdge = kHalfWinWeight - 1;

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
  int used() const { return used_; }

 private:
  struct Change {
    std::size_t game;
    signed char value;
  };
  void restart(Completion& c, int rotation);
  void regroup(Completion& c);
  struct Sides {
    unsigned above = 0;
    unsigned level = 0;
    unsigned below = 0;
  };
  Sides sides_of(const Completion& completion) const;
  void climb(Completion& c);
  void steer(Completion& c, int rounds = kSteerRounds);
  Answer choose_split(Completion& nearest, int runs);
  bool steer_once(Completion& c);
  bool sunk(Completion& c, int rival);
  bool visited(const Completion& c) const;
  bool sink(Completion& c, int rival) const;
  bool kept(Completion& c, Completion next, Step step, int rival);
  int decider(const Completion& completion, const RankResult& ranking) const;
  int decider_label(const RankResult& division, const RankResult& ranking) const;
  void dethrone(const Completion& c, int from, unsigned ahead, int depth);
  void crowd(const Completion& c, int from, unsigned ahead, int depth);
  void follow(Completion& c, int from, int depth);
  bool lift(Completion& c, int mate, int rival) const;
  bool improves(Completion& c, std::initializer_list<Change> changes);
  signed char result_of(const Completion& c, std::size_t i, int t) const;
  signed char entry_for(std::size_t i, int t, signed char half_wins) const;
  bool flow_start() const { return reach_; }
  std::optional<unsigned> held_rivals(int rotation) const;
  Completion start(int rotation, const std::vector<int>& first) const;
  Completion leaning() const;
  int distance(Completion& completion, bool lean = true);
  bool witnessed(const Completion& completion);
  int rank(const RankResult& division, const RankResult& conference) const;
  int threshold() const;
  int excess(const Completion& completion, const RankResult& ranking) const;
  int tie_edge(const Completion& completion) const;
  unsigned wrong_side(const RankResult& ranking) const;
  TeamArray<int> final_half_wins(const Completion& completion) const;

  TeamStatus& status_;
  const clinching::Season& season_;
  ScenarioRunner& runner_;
  unsigned conference_;
  int team_;
  Goal goal_;
  bool reach_;
  Answer witness_;
  int runs_ = 0;
  int used_ = 0;  // the runs of the starts done
  int best_ = 0;
  unsigned wrong_side_ = 0;  // the mates the completion ranked last leaves on X's wrong side
  unsigned kept_side_ = 0;   // the same for the start kept
  // The level mate holding the place X misses in the completion ranked
  // last, or -1, and the label of its place.
  int decider_ = -1;
  int decider_label_ = kMissing;
  // What the completion ranked last showed of X's place: a move the
  // steering does not keep must not leave its ranking's reading behind.
  struct Reading {
    int decider;
    int decider_label;
    unsigned wrong_side;
  };
  Reading reading() const { return {decider_, decider_label_, wrong_side_}; }
  void restore(const Reading& r) {
    decider_ = r.decider;
    decider_label_ = r.decider_label;
    wrong_side_ = r.wrong_side;
  }
  // The completions the steering kept: none is kept twice.
  std::vector<Completion> steered_;
};

// The runs shared among the starts: several when the flow chooses the
// start, from a different first rival (or set of the wild cards') each
// time, until the sets run out. To reach, the rivals ranked ahead of X are
// dethroned first, a few runs that settle many answers; the start is then
// chosen again and its ties regrouped, and the climb goes on with what
// that leaves. A longer hunt to reach then steers the ties of the nearest
// start on a share more runs.
Answer WitnessHunt::run(int runs) {
  const int steering = reach_ && runs >= kLeastToRegroup ? runs / kSteerShare : 0;
  Completion nearest;
  int nearest_distance = kFar;
  int starts = flow_start() ? kStarts : 1;
  if (flow_start() && goal_ == Goal::kPlayoffBerth) {
    starts = std::clamp(runs / kRunsPerBerthStart, kStarts, kBerthStarts);
  }
  for (int rotation = 0; rotation < starts; ++rotation) {
    if (rotation >= kStarts && !held_rivals(rotation)) break;
    runs_ = runs / starts;
    Completion c = start(rotation, {});
    if (runs_-- <= 0) {
      used_ += runs / starts;
      continue;
    }
    best_ = distance(c);
    kept_side_ = wrong_side_;
    const bool regrouped = reach_ && flow_start() && runs >= kLeastToRegroup;
    if (reach_) dethrone(c, best_, wrong_side_, regrouped ? 1 : kDethroneDepth);
    if (regrouped) {
      restart(c, rotation);
      regroup(c);
      dethrone(c, best_, kept_side_, kDethroneDepth);
    }
    climb(c);
    used_ += runs / starts - std::max(runs_, 0);
    if (witness_.kind == Answer::kWitness) return witness_;
    if (best_ < nearest_distance) {
      nearest_distance = best_;
      nearest = std::move(c);
    }
  }
  runs_ = steering;
  if (nearest_distance != kFar) steer(nearest);
  used_ += steering - std::max(runs_, 0);
  if (witness_.kind == Answer::kWitness) return witness_;
  if (steering == 0 || nearest_distance == kFar) return {};
  return choose_split(nearest, std::min(steering, kMostSplitRuns));
}

// The steering keeps X's tie; what it cannot turn may need another split
// of the conference around X, chosen from the nearest completion's, on as
// many runs again, up to kMostSplitRuns; for the first seed then a wider
// tie, up to kMostDragRuns more.
Answer WitnessHunt::choose_split(Completion& nearest, int runs) {
  distance(nearest, false);
  const Sides sides = sides_of(nearest);
  const Split split{sides.above, sides.level | team_bit(team_), sides.below, wrong_side_};
  int left = runs - 1;
  Answer a = split_witness(status_, goal_, split, left);
  used_ += runs - std::max(left, 0);
  if (a.kind == Answer::kWitness || goal_ != Goal::kFirstSeed || sides.above != 0) return a;
  const std::vector<unsigned> ties = wide_ties(status_, split);
  const int each = kMostDragRuns / std::max<int>(1, 2 * static_cast<int>(ties.size()));
  for (unsigned level : ties) {
    for (const bool by_schedule : {false, true}) {
      Completion c;
      if (witness_.kind == Answer::kWitness) return witness_;
      if (!wide_tie_leaning(status_, level, by_schedule, c)) continue;
      runs_ = each;
      steer(c, kDragSteerRounds);
      used_ += each - std::max(runs_, 0);
    }
  }
  return witness_.kind == Answer::kWitness ? witness_ : Answer{};
}

// The flow's start holds the rivals strictly below in a fixed order, and
// the ones it leaves level may be just those that beat X on the tie-break
// while others, that X beats, could take their place. Each restart holds
// first the rivals ranked ahead of X so far; the nearest start is kept.
void WitnessHunt::restart(Completion& c, int rotation) {
  std::vector<int> first;
  for (int k = 0; k < kRestarts && witness_.kind != Answer::kWitness; ++k) {
    bool added = false;
    for_each_team(wrong_side_, [&](int t) {
      if (std::find(first.begin(), first.end(), t) != first.end()) return;
      first.push_back(t);
      added = true;
    });
    if (!added || runs_-- <= 0) return;
    Completion next = start(rotation, first);
    const int d = distance(next);
    if (d < best_) {
      best_ = d;
      kept_side_ = wrong_side_;
      c = std::move(next);
    }
  }
}

// The flow's start leaves level only the rivals it cannot hold below, but a
// larger tie is often what X wins: there head to head needs a sweep and the
// later steps weigh the whole group. One mate at a time moves between level
// and below X, the others keeping their sides, on the flow's completion of
// that partition; the nearest is kept, up to kRegroups moves.
void WitnessHunt::regroup(Completion& c) {
  const clinching::Check& check = status_.check(true);
  for (int round = 0; round < kRegroups && witness_.kind != Answer::kWitness; ++round) {
    const Sides sides = sides_of(c);
    bool moved = false;
    for_each_team(sides.level | sides.below, [&](int t) {
      const unsigned b = team_bit(t);
      Completion flow;
      if (moved || witness_.kind == Answer::kWitness || runs_ <= 0 ||
          !check.exact(sides.above, (sides.level ^ b) | team_bit(team_), sides.below ^ b,
                       status_.flow(), &flow, nullptr)) {
        return;
      }
      for (const signed char fill : {2, 0}) {
        if (moved || witness_.kind == Answer::kWitness || runs_-- <= 0) return;
        Completion next = filled(flow, fill);
        const int d = distance(next);
        if (d < best_ && witness_.kind != Answer::kWitness) {
          best_ = d;
          kept_side_ = wrong_side_;
          c = std::move(next);
          moved = true;
        }
      }
    });
    if (!moved) return;
  }
}

// X's conference mates above, level with and below X in the completion.
WitnessHunt::Sides WitnessHunt::sides_of(const Completion& completion) const {
  const TeamArray<int> half_wins = final_half_wins(completion);
  Sides sides;
  for_each_team(conference_ & ~team_bit(team_), [&](int t) {
    const auto mate = std::int64_t{half_wins[t]} * season_.total_games[team_];
    const auto x = std::int64_t{half_wins[team_]} * season_.total_games[t];
    (mate > x ? sides.above : mate == x ? sides.level : sides.below) |= team_bit(t);
  });
  return sides;
}

// Passes over the moves while some move brings X nearer: every other
// result of one game, then for each conference team two of its games with
// their results swapped (its record kept, its opponents and the steps of
// its ties changed). The completion comes ranked, its distance in best_.
void WitnessHunt::climb(Completion& c) {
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

// While the mate holding the place X misses ends level with X, a move that
// turns the step that placed it (then the other steps) without moving a
// record of the tie is kept when it brings X nearer, or leaves it as near
// with the mate's edge at that step smaller: X's place at its record is
// often decided a step or two past where the records leave it.
void WitnessHunt::steer(Completion& c, int rounds) {
  if (witness_.kind == Answer::kWitness || runs_-- <= 0) return;
  best_ = distance(c, false);
  for (int round = 0; round < rounds; ++round) {
    steered_.push_back(c);
    if (witness_.kind == Answer::kWitness || decider_ < 0 || runs_ <= 0 || !steer_once(c)) return;
  }
}

// One move kept against the decider at the step that placed it (at every
// step when no step did), else the decider leaves the tie.
bool WitnessHunt::steer_once(Completion& c) {
  const int label = decider_label_;
  const auto placed =
      static_cast<Step>(label != kMissing && label < kCoinTossLabel ? label / 10 : 0);
  std::vector<Step> steps{placed};
  if (placed == Step{0}) {
    steps = {Step::kStrengthOfVictory, Step::kConferenceRecord, Step::kCommonGames,
             Step::kStrengthOfSchedule, Step::kDivisionRecord};
  }
  const int rival = decider_;
  const TieSteer steer(season_, team_, sides_of(c).level, c);
  std::vector<TieSteer::Move> moves;
  for (Step step : steps) {
    if (step == Step::kStrengthOfVictory || step == Step::kStrengthOfSchedule) {
      Completion next = c;
      if (steer.lean(rival, step == Step::kStrengthOfSchedule, next) &&
          kept(c, std::move(next), placed, rival)) {
        return true;
      }
      continue;
    }
    moves.clear();
    if (step == Step::kHeadToHead || step == Step::kHeadToHeadSweep) steer.meetings(rival, moves);
    steer.swaps(step, rival, rival, moves);
    steer.swaps(step, team_, rival, moves);
    for (const TieSteer::Move& m : moves) {
      if (runs_ <= 0 || witness_.kind == Answer::kWitness) return false;
      Completion next = c;
      for (std::size_t k = 0; k < m.n; ++k) next[m.game[k]] = m.entry[k];
      if (kept(c, std::move(next), placed, rival)) return true;
    }
  }
  return runs_ > 0 && witness_.kind != Answer::kWitness && sunk(c, rival);
}

// When no move of the tie's steps keeps X as near, the rival leaves the
// tie: a mate of its division raised to its record takes its division
// from it, or its wins go to opponents that stay at or below X, who may
// join the tie. A change is kept when X keeps its place.
bool WitnessHunt::sunk(Completion& c, int rival) {
  const League& league = *season_.league;
  bool moved = false;
  const auto tried = [&](Completion next) {
    if (moved || visited(next) || runs_-- <= 0) return;
    const Reading before = reading();
    const int d = distance(next);
    if (witness_.kind == Answer::kWitness || d / kPlaceWeight <= best_ / kPlaceWeight) {
      best_ = d;
      c = std::move(next);
      moved = true;
      return;
    }
    restore(before);
  };
  for_each_team(conference_ & ~team_bit(team_) & ~team_bit(rival), [&](int mate) {
    if (league.team_division[mate] != league.team_division[rival]) return;
    Completion lifted = c;
    if (lift(lifted, mate, rival)) tried(std::move(lifted));
  });
  Completion held = c;
  if (sink(held, rival)) tried(std::move(held));
  const Sides sides = sides_of(c);
  const unsigned b = team_bit(rival);
  Completion flow;
  if (!moved && has_team(sides.level, rival) &&
      status_.check(true).exact(sides.above, (sides.level ^ b) | team_bit(team_), sides.below | b,
                                status_.flow(), &flow, nullptr)) {
    for (const signed char fill : {2, 0}) tried(filled(flow, fill));
  }
  return moved;
}

// Turns the rival's wins and ties into losses, X's games apart, while the
// opponent stays at or below X, until the rival is below X. False when it
// is not.
bool WitnessHunt::sink(Completion& c, int rival) const {
  TeamArray<int> half_wins = final_half_wins(c);
  for (std::size_t i = 0; i < c.size() && half_wins[rival] >= half_wins[team_]; ++i) {
    const Game& g = season_.remaining[i];
    if (g.home == team_ || g.away == team_ || (g.home != rival && g.away != rival)) continue;
    const int other = g.home == rival ? g.away : g.home;
    const int now = result_of(c, i, rival);
    const int step = std::min(now, half_wins[team_] - half_wins[other]);
    if (step <= 0) continue;
    c[i] = entry_for(i, rival, static_cast<signed char>(now - step));
    half_wins[rival] -= step;
    half_wins[other] += step;
  }
  return half_wins[rival] < half_wins[team_];
}

// Ranks the move's completion as it is; keeps it when X is nearer, or as
// near with the rival's edge at the step that placed it smaller (a move
// of another step counts by what it does there), else keeps what the last
// kept ranking found.
bool WitnessHunt::kept(Completion& c, Completion next, Step step, int rival) {
  if (visited(next) || runs_-- <= 0) return false;
  const Reading before = reading();
  const int d = distance(next, false);
  if (witness_.kind == Answer::kWitness) return true;
  const unsigned level = sides_of(c).level;
  if (d < best_ || (d == best_ && TieSteer(season_, team_, level, next).gap(step, rival) <
                                      TieSteer(season_, team_, level, c).gap(step, rival))) {
    best_ = d;
    c = std::move(next);
    return true;
  }
  restore(before);
  return false;
}

bool WitnessHunt::visited(const Completion& c) const {
  return std::find(steered_.begin(), steered_.end(), c) != steered_.end();
}

// A rival ranked ahead of X at X's record or below may lose its division
// to a mate raised to its record, and then no longer stand in X's way (the
// first seed goes to a division winner, a wild card is freed or the tie
// that remains breaks another way). Each such mate is raised in turn; a
// completion that keeps X as near the answer is followed further, up to
// `depth` rivals dethroned.
void WitnessHunt::dethrone(const Completion& c, int from, unsigned ahead, int depth) {
  const TeamArray<int> half_wins = final_half_wins(c);
  const League& league = *season_.league;
  for_each_team(ahead, [&](int rival) {
    if (half_wins[rival] > half_wins[team_]) return;
    const unsigned mates = conference_ & ~team_bit(team_) & ~team_bit(rival);
    for_each_team(mates, [&](int mate) {
      if (league.team_division[mate] != league.team_division[rival]) return;
      Completion lifted = c;
      if (lift(lifted, mate, rival)) follow(lifted, from, depth);
    });
  });
  crowd(c, from, ahead, depth);
}

// A rival level with X that beats it head to head may not in a larger tie,
// where that step needs a sweep and the steps after it weigh the whole
// group: a mate below X from another division than the rival's is raised to
// their record to join the tie.
void WitnessHunt::crowd(const Completion& c, int from, unsigned ahead, int depth) {
  const TeamArray<int> half_wins = final_half_wins(c);
  const League& league = *season_.league;
  for_each_team(ahead, [&](int rival) {
    if (half_wins[rival] != half_wins[team_]) return;
    const unsigned below = conference_ & ~team_bit(team_) & ~ahead;
    for_each_team(below, [&](int mate) {
      if (league.team_division[mate] == league.team_division[rival]) return;
      if (half_wins[mate] >= half_wins[team_]) return;
      Completion lifted = c;
      if (lift(lifted, mate, rival)) follow(lifted, from, depth);
    });
  });
}

void WitnessHunt::follow(Completion& c, int from, int depth) {
  if (witness_.kind == Answer::kWitness || runs_-- <= 0) return;
  const int d = distance(c);
  if (witness_.kind == Answer::kWitness) return;
  if (d <= from && depth > 1) dethrone(c, d, wrong_side_, depth - 1);
}

// Turns the mate's losses and ties into wins, its game against the rival
// first (that one also takes from the rival), until it is level with the
// rival, never above X; X's own games stay. False when nothing changed.
bool WitnessHunt::lift(Completion& c, int mate, int rival) const {
  TeamArray<int> half_wins = final_half_wins(c);
  const auto opponent = [&](std::size_t i) {
    const Game& g = season_.remaining[i];
    return g.home == mate ? g.away : g.home;
  };
  std::vector<std::size_t> order;
  for (std::size_t i = 0; i < c.size(); ++i) {
    const Game& g = season_.remaining[i];
    if (g.home == team_ || g.away == team_ || (g.home != mate && g.away != mate)) continue;
    order.push_back(i);
    if (opponent(i) == rival) std::swap(order.front(), order.back());
  }
  bool changed = false;
  for (std::size_t i : order) {
    const int gap = half_wins[rival] - half_wins[mate];
    if (gap <= 0) break;
    const int other = opponent(i);
    const int now = result_of(c, i, mate);
    const int step = std::min(
        {2 - now, other == rival ? (gap + 1) / 2 : gap, half_wins[team_] - half_wins[mate]});
    if (step <= 0) continue;
    c[i] = entry_for(i, mate, static_cast<signed char>(now + step));
    half_wins[mate] += step;
    half_wins[other] -= step;
    changed = true;
  }
  return changed;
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
  return clinching::half_wins_in(season_.remaining[i], c[i], t);
}

signed char WitnessHunt::entry_for(std::size_t i, int t, signed char half_wins) const {
  return clinching::entry_giving(season_.remaining[i], t, half_wins);
}

// To reach, the rivals to hold at or below X: as many of them strictly
// below as the flow allows when it takes them greedily, those of `first`
// first, then from a rotating first one, and the others not above X (the
// answer's own tests showed the flow allows that): only the ties are left
// to turn. Otherwise, or when the flow allows no such set, the completion
// leaning X's way.
Completion WitnessHunt::start(int rotation, const std::vector<int>& first) const {
  const std::optional<unsigned> held = flow_start() ? held_rivals(rotation) : std::nullopt;
  if (held) {
    const clinching::Check& check = status_.check(true);
    std::vector<int> order;
    for (int t : first) {
      if (has_team(*held, t)) order.push_back(t);
    }
    const std::size_t firsts = order.size();
    for_each_team(*held, [&](int t) { order.push_back(t); });
    const std::size_t others = order.size() - firsts;
    unsigned strict = 0;
    for (std::size_t j = 0; j < order.size(); ++j) {
      const int t = j < firsts ? order[j] : order[firsts + (rotation + j - firsts) % others];
      const unsigned b = team_bit(t);
      if ((strict & b) == 0 && check.cap(*held, strict | b, status_.flow(), nullptr)) strict |= b;
    }
    Completion w;
    if (check.cap(*held, strict, status_.flow(), &w)) return filled(std::move(w), 2);
  }
  return leaning();
}

// The goal's rivals; for a berth X's division mates (X taking the division)
// on the first start when the flow allows, else the set of the wild cards'
// that it allows, the first on the second start, the next on the third...
std::optional<unsigned> WitnessHunt::held_rivals(int rotation) const {
  const clinching::Rivals& rivals = status_.rivals();
  if (goal_ != Goal::kPlayoffBerth) return rivals.of_goal(goal_);
  const clinching::Check& check = status_.check(true);
  if (rotation == 0 && check.cap(rivals.division, 0, status_.flow(), nullptr)) {
    return rivals.division;
  }
  std::optional<unsigned> held;
  int skip = rotation - 1;
  clinching::wild_card_sets(check, rivals, 0, [&](unsigned keep) {
    if (check.cap(keep, 0, status_.flow(), nullptr) && skip-- <= 0) held = keep;
    return held.has_value();
  });
  return held;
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
// beyond it, then what keeps the level ones there on the tie-break. Records
// a witness when some ranking gives the answer. The games outside X's
// conference, which the moves never change, are first leaned to break X's
// ties its way (to reach) or against it (to miss); a completion that misses
// the answer is tried again with the conference's games leaned too, as far
// as each team keeps its side of X, which no move of the climb does at once.
int WitnessHunt::distance(Completion& completion, bool lean_first) {
  const bool lean = lean_first && status_.budgets().lean_ties;
  if (lean) lean_ties(season_, team_, reach_, true, completion);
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
                  wrong_side_ = wrong_side(ranking);
                  decider_ = reach_ ? decider(completion, ranking) : -1;
                  decider_label_ = decider_label(division, ranking);
                  best = kPlaceWeight * places + kHalfWinWeight * excess(completion, ranking) +
                         tie_edge(completion);
                }
                return false;
              });
  if (witness_.kind == Answer::kWitness || !lean) return best;
  Completion leaned = completion;
  lean_ties(season_, team_, reach_, false, leaned);
  if (leaned != completion) witnessed(leaned);
  return best;
}

bool WitnessHunt::witnessed(const Completion& completion) {
  runner_.run(completion, 64,
              [&](const RankResult& division, const RankResult& conference, bool coin_toss) {
                if (goal_reached(goal_, team_, division, conference, season_.seeds) != reach_) {
                  return false;
                }
                witness_ = {Answer::kWitness, completion, coin_toss};
                return true;
              });
  return witness_.kind == Answer::kWitness;
}

int WitnessHunt::rank(const RankResult& division, const RankResult& conference) const {
  const int r = goal_ == Goal::kDivisionTitle ? division.rank[team_] : conference.rank[team_];
  return r == kMissing ? kTeamsPerConference + 1 : r;
}

int WitnessHunt::threshold() const { return goal_ == Goal::kPlayoffBerth ? season_.seeds : 1; }

// Over the conference mates ranked ahead of X (to reach) or behind it (to
// miss), what separates them from X in half-wins, counting a level one.
int WitnessHunt::excess(const Completion& completion, const RankResult& ranking) const {
  const TeamArray<int> half_wins = final_half_wins(completion);
  int total = 0;
  for_each_team(wrong_side(ranking), [&](int t) {
    const int gap = reach_ ? half_wins[t] - half_wins[team_] : half_wins[team_] - half_wins[t];
    total += gap + 1 > 0 ? gap + 1 : 0;
  });
  return total;
}

// Over the mates on the wrong side of X and level with it, how far their
// conference records and strengths of victory are from letting X past them
// (each beaten opponent weighed by the half-wins taken from it), capped
// below a half-win of the distance: the steps the climb's moves can turn
// without moving a record.
int WitnessHunt::tie_edge(const Completion& completion) const {
  const League& league = *season_.league;
  const clinching::CompletedHalfWins completed =
      clinching::completed_half_wins(season_, completion);
  const TeamArray<int>& half_wins = completed.total;
  const TeamTable<int>& taken = completed.vs;
  TeamArray<int> conference_half_wins = season_.data.conference_half_wins;
  TeamArray<int> conference_games = season_.data.conference_games;
  for (std::size_t i = 0; i < completion.size(); ++i) {
    const Game& g = season_.remaining[i];
    if (league.team_conference[g.home] != league.team_conference[g.away]) continue;
    conference_half_wins[g.home] += completion[i];
    conference_half_wins[g.away] += 2 - completion[i];
    ++conference_games[g.home];
    ++conference_games[g.away];
  }
  const auto conference_share = [&](int t) {
    return conference_games[t] > 0 ? conference_half_wins[t] / (2.0 * conference_games[t]) : 0.0;
  };
  const auto victory_share = [&](int t) {
    double beaten = 0.0;
    double played = 0.0;
    for (int j = 0; j < kTeams; ++j) {
      beaten += taken[t][j] * half_wins[j];
      played += 2.0 * taken[t][j] * season_.total_games[j];
    }
    return played > 0.0 ? beaten / played : 0.0;
  };
  const double sign = reach_ ? 1.0 : -1.0;
  const double x_conference = conference_share(team_);
  const double x_victory = victory_share(team_);
  double edge = 0.0;
  for_each_team(wrong_side_, [&](int t) {
    if (std::int64_t{half_wins[t]} * season_.total_games[team_] !=
        std::int64_t{half_wins[team_]} * season_.total_games[t]) {
      return;
    }
    // In half-wins of a season's conference games (a conference record
    // weighs more: it comes first) and in points of victory strength.
    edge += 5.0 * std::max(0.0, sign * (conference_share(t) - x_conference) * 24.0 + 1.0);
    edge += std::max(0.0, sign * (victory_share(t) - x_victory) * 100.0 + 1.0);
  });
  return static_cast<int>(std::min(edge, double{kMostTieEdge}));
}

// The mate ranked where X must be to reach, when it ends level with X.
int WitnessHunt::decider(const Completion& completion, const RankResult& ranking) const {
  const League& league = *season_.league;
  const unsigned level = sides_of(completion).level;
  int found = -1;
  for_each_team(level, [&](int t) {
    const bool same =
        goal_ != Goal::kDivisionTitle || league.team_division[t] == league.team_division[team_];
    if (same && ranking.rank[t] == threshold()) found = t;
  });
  return found;
}

// What placed the decider: a mate of X's division that X's tie left above
// it took the place by the division's tie-break.
int WitnessHunt::decider_label(const RankResult& division, const RankResult& ranking) const {
  if (decider_ < 0) return kMissing;
  const League& league = *season_.league;
  if (league.team_division[decider_] == league.team_division[team_] &&
      division.rank[decider_] < division.rank[team_]) {
    return division.label[decider_];
  }
  return ranking.label[decider_];
}

// The conference mates ranked ahead of X (to reach) or behind it (to miss).
unsigned WitnessHunt::wrong_side(const RankResult& ranking) const {
  const auto place = [&](int t) {
    return ranking.rank[t] == kMissing ? kTeamsPerConference + 1 : ranking.rank[t];
  };
  unsigned side = 0;
  for_each_team(conference_ & ~team_bit(team_), [&](int t) {
    if (reach_ ? place(t) < place(team_) : place(t) > place(team_)) side |= team_bit(t);
  });
  return side;
}

TeamArray<int> WitnessHunt::final_half_wins(const Completion& completion) const {
  TeamArray<int> half_wins = season_.data.half_wins;
  for (std::size_t i = 0; i < completion.size(); ++i) {
    const Game& g = season_.remaining[i];
    half_wins[g.home] += completion[i];
    half_wins[g.away] += 2 - completion[i];
  }
  return half_wins;
}

}  // namespace

Answer hunt_witness(TeamStatus& status, ScenarioRunner& runner, Goal goal, bool reach, int runs,
                    int* used) {
  WitnessHunt hunt(status, runner, goal, reach);
  Answer answer = hunt.run(runs);
  if (used != nullptr) *used += hunt.used();
  return answer;
}

}  // namespace gridstat
