/*
 * Answers by maximum flow whether chosen teams can end above, level with or below X while X's own
 * open games follow the assumption. Each modelled game is a node that receives two half-wins from
 * the source and passes them to its teams, whose outgoing arcs carry what they may or must take;
 * the answer is yes when the flow reaches the total required. cap() and push() treat one-sided
 * questions, while solve_exact() treats all three sides at once and serves both exact() and the
 * witness test behind decide_keeping(). All of them rebuild the caller's MaxFlow, so arc ids and
 * flows must be read before the next check.
 */
#include "clinching/check.h"

#include <algorithm>

#include "season/team_mask.h"

namespace gridstat::clinching {
namespace {

// Node numbering shared by every network of this file.
constexpr int kSource = 0;
constexpr int kSink = 1;
// The same number as kTeamNodes: cap() and push() use it for their first game node, while
// solve_exact() starts its games one higher, at 35.
constexpr int kCollector = 34;  // exact only
constexpr int kTeamNodes = 34;  // source, sink and 32 teams

constexpr int node(int team) { return team + 2; }

// Built from the back, with a closing 0 so that the index open.size() is valid too. It depends on
// the order of `open` and must be redone after each reordering.
void fill_open_ahead(GroupSides& sides) {
  sides.open_ahead.assign(sides.open.size() + 1, 0);
  for (std::size_t k = sides.open.size(); k-- > 0;) {
    const Side& side = sides.open[k];
    sides.open_ahead[k] =
        sides.open_ahead[k + 1] | (side.can_above || side.can_level ? team_bit(side.team) : 0u);
  }
}

// The two half-wins of a game go to either side or one each; returns the id
// of the arc to the home team, whose flow is the home team's share.
int add_game(MaxFlow& flow, int game_node, const Game& game) {
  flow.add_edge(kSource, game_node, 2);
  flow.add_edge(game_node, node(game.away), 2);
  return flow.add_edge(game_node, node(game.home), 2);
}

}  // namespace

// The check keeps a pointer to the season, which must outlive it.
Check Check::assume(const Season& season, int team, bool wins_out) {
  return {Assumption::of(season.data, season.remaining, team, wins_out), &season};
}

int Check::most_below(int t, bool strict) const {
  const Threshold th = threshold(t);
  // An inexact threshold cannot be met exactly, so its value already lies below X. With value 20,
  // exact gives 20, or 19 if strict; inexact gives 20 both times.
  return th.value - (strict && th.exact ? 1 : 0);
}

int Check::least_above(int t, bool strict) const {
  const Threshold th = threshold(t);
  // The counterpart of most_below(): with value 20, exact gives 20, or 21 if strict; inexact gives
  // 21 both times. Strict here is always one more than non-strict there, and the other way round.
  return th.value + (strict || !th.exact ? 1 : 0);
}

unsigned Check::level_teams(unsigned mask) const {
  unsigned level = 0;
  for_each_team(mask, [&](int t) {
    const Threshold th = threshold(t);
    if (th.exact && low[t] <= th.value && th.value <= high[t]) level |= team_bit(t);
  });
  return level;
}

signed char Check::own_result(int i) const {
  // The value is the home team's half-wins, as a Completion stores them, and not always X's: with
  // X away and losing out it is 2.
  return (season->remaining[i].home == team) == wins_out ? 2 : 0;
}

void Check::fill_own_games(Completion& out) const {
  out.assign(season->remaining.size(), kFree);
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (involves_team(static_cast<int>(i))) out[i] = own_result(static_cast<int>(i));
  }
}

bool Check::cap(unsigned capped, unsigned strict, MaxFlow& flow, Completion* out) const {
  TeamArray<int> allowance{};
  bool fits = true;
  for_each_team(capped, [&](int t) {
    // What t may still take beyond its low. With an exact threshold of 20, strict, and a low of
    // 18, that is 1; a negative number means t is too high even at its low.
    allowance[t] = most_below(t, has_team(strict, t)) - low[t];
    fits = fits && allowance[t] >= 0;
  });
  if (!fits) return false;

  const auto& games = season->remaining;
  // Only games between two capped teams force half-wins on the group. Against any other team the
  // capped one can simply lose, so those games stay out of the network.
  auto inner = [&](const Game& g) { return has_team(capped, g.away) && has_team(capped, g.home); };
  int inner_games = 0;
  for (std::size_t i = 0; i < games.size(); ++i) {
    if (!involves_team(static_cast<int>(i)) && inner(games[i])) ++inner_games;
  }
  std::vector<int> home_arcs;
  if (inner_games > 0) {
    flow.reset(kTeamNodes + inner_games);
    for_each_team(capped, [&](int t) { flow.add_edge(node(t), kSink, allowance[t]); });
    int game_node = kTeamNodes;
    for (std::size_t i = 0; i < games.size(); ++i) {
      if (involves_team(static_cast<int>(i)) || !inner(games[i])) continue;
      const int arc = add_game(flow, game_node++, games[i]);
      if (out) home_arcs.push_back(arc);
    }
    // Every half-win of the inner games has to find a team with allowance left: three games need a
    // flow of 6.
    if (flow.run(kSource, kSink) != 2 * inner_games) return false;
  }
  if (!out) return true;

  // A capped team loses every game against a team that is not capped.
  fill_own_games(*out);
  std::size_t next_arc = 0;
  for (std::size_t i = 0; i < games.size(); ++i) {
    if (involves_team(static_cast<int>(i))) continue;
    const bool away = has_team(capped, games[i].away);
    const bool home = has_team(capped, games[i].home);
    // This loop meets the inner games in the order their arcs were added, so next_arc stays in
    // step. Games between two uncapped teams are left kFree.
    if (away && home) {
      (*out)[i] = static_cast<signed char>(flow.flow(home_arcs[next_arc++]));
    } else if (away) {
      (*out)[i] = 2;
    } else if (home) {
      (*out)[i] = 0;
    }
  }
  return true;
}

bool Check::push(unsigned pushed, unsigned strict, MaxFlow& flow, Completion* out) const {
  TeamArray<int> deficit{};
  unsigned short_of = 0;
  int sum = 0;
  bool fits = true;
  for_each_team(pushed, [&](int t) {
    const int need = least_above(t, has_team(strict, t));
    // Tested for every pushed team, but only those whose low falls short of the need enter the
    // network.
    fits = fits && high[t] >= need;
    if (need > low[t]) {
      deficit[t] = need - low[t];
      short_of |= team_bit(t);
      sum += deficit[t];
    }
  });
  if (!fits) return false;

  const auto& games = season->remaining;
  // A game helps if at least one of its teams is short; an opponent that is not short gets no arc,
  // as its gains are of no use here.
  auto helps = [&](std::size_t i) {
    return !involves_team(static_cast<int>(i)) &&
           (has_team(short_of, games[i].away) || has_team(short_of, games[i].home));
  };
  struct Arcs {
    int away = -1;
    int home = -1;
  };
  std::vector<Arcs> arcs;
  if (sum > 0) {
    int helping = 0;
    for (std::size_t i = 0; i < games.size(); ++i) helping += helps(i) ? 1 : 0;
    flow.reset(kTeamNodes + helping);
    for_each_team(short_of, [&](int t) { flow.add_edge(node(t), kSink, deficit[t]); });
    int game_node = kTeamNodes;
    for (std::size_t i = 0; i < games.size(); ++i) {
      if (!helps(i)) continue;
      const Game& game = games[i];
      Arcs game_arcs;
      flow.add_edge(kSource, game_node, 2);
      if (has_team(short_of, game.away))
        game_arcs.away = flow.add_edge(game_node, node(game.away), 2);
      if (has_team(short_of, game.home))
        game_arcs.home = flow.add_edge(game_node, node(game.home), 2);
      if (out) arcs.push_back(game_arcs);
      ++game_node;
    }
    // Only the deficits must fill. Unlike in cap(), half-wins of the games may stay unused.
    if (flow.run(kSource, kSink) != sum) return false;
  }
  if (!out) return true;

  // A team short of its need takes everything its flow did not give away.
  fill_own_games(*out);
  if (sum > 0) {
    std::size_t next = 0;
    for (std::size_t i = 0; i < games.size(); ++i) {
      // Uses the same filter and order as the loop that stored the arcs. Half-wins the flow left
      // unused go to the home team, which cannot hurt because push() sets only minimums.
      if (!helps(i)) continue;
      const Arcs& game_arcs = arcs[next++];
      (*out)[i] = static_cast<signed char>(game_arcs.away >= 0 ? 2 - flow.flow(game_arcs.away) : 2);
    }
  }
  return true;
}

bool Check::solve_exact(unsigned above, unsigned level, unsigned below, MaxFlow& flow, bool whole,
                        const Completion* fixed, std::vector<int>* home_arcs) const {
  const unsigned group = above | level | below;
  const auto& games = season->remaining;
  TeamArray<int> decided{};  // half-wins from the games that fixed decides
  TeamArray<int> forced{};   // games against outsiders, counted toward needs only
  int modelled_games = 0;
  for (std::size_t i = 0; i < games.size(); ++i) {
    if (involves_team(static_cast<int>(i))) continue;
    const Game& game = games[i];
    if (fixed && (*fixed)[i] != kFree) {
      decided[game.home] += (*fixed)[i];
      decided[game.away] += 2 - (*fixed)[i];
    } else if (modelled(i, group, whole, fixed)) {
      ++modelled_games;
    } else if (has_team(group, game.away)) {
      // Reached only without the whole network. The team is credited with a full win toward its
      // need, but its limit is not lowered, so the test can pass where no real completion exists.
      forced[game.away] += 2;
    } else if (has_team(group, game.home)) {
      forced[game.home] += 2;
    }
  }

  TeamArray<int> need{};
  TeamArray<int> limit{};
  // Starts with all that the undecided games can add; the sides below only tighten it.
  for (int t = 0; t < kTeams; ++t) limit[t] = high[t] - low[t] - decided[t];
  bool fits = true;
  for_each_team(above,
                [&](int t) { need[t] = std::max(0, least_above(t, true) - low[t] - decided[t]); });
  // A team whose threshold is not a whole number of half-wins can never be
  // exactly level, whatever its games give it.
  for_each_team(level, [&](int t) {
    fits = fits && threshold(t).exact;
    // Need and limit coincide: with a value of 20, a low of 15 and 3 half-wins decided, the team
    // must take exactly 2 more.
    need[t] = limit[t] = threshold(t).value - low[t] - decided[t];
  });
  for_each_team(below, [&](int t) {
    limit[t] = std::min(limit[t], most_below(t, true) - low[t] - decided[t]);
  });
  // Done before the outside games are credited, since the cut at 0 below would hide a negative
  // need, the sign of a level team already past its mark.
  for_each_team(group, [&](int t) { fits = fits && need[t] >= 0 && limit[t] >= need[t]; });
  if (!fits) return false;
  int sum = 0;
  for_each_team(group, [&](int t) {
    // What the modelled games must still supply: a need of 5 with one game against an outsider
    // leaves 3.
    need[t] = std::max(0, need[t] - forced[t]);
    sum += need[t];
  });

  // Every team takes between its need and its limit from the modelled games:
  // the needs go straight to the sink, the rest through the collector, which
  // the source tops up by the total need so that all capacities can fill.
  // Without the whole network only games inside the group are modelled, so a
  // team outside it receives nothing and its arc could carry no flow.
  flow.reset(kTeamNodes + 1 + modelled_games);
  const unsigned modelled_teams = whole ? kAllTeams : group;
  for (int t = 0; t < kTeams; ++t) {
    if (!has_team(modelled_teams, t)) continue;
    if (need[t] > 0) flow.add_edge(node(t), kSink, need[t]);
    if (need[t] < limit[t]) flow.add_edge(node(t), kCollector, limit[t] - need[t]);
  }
  if (sum > 0) flow.add_edge(kSource, kCollector, sum);
  if (modelled_games > 0) flow.add_edge(kCollector, kSink, 2 * modelled_games);
  int game_node = kCollector + 1;
  for (std::size_t i = 0; i < games.size(); ++i) {
    if (!modelled(i, group, whole, fixed)) continue;
    // Ids are appended in game order, so the caller passes an empty list and reads it back with
    // the same modelled() arguments.
    const int arc = add_game(flow, game_node++, games[i]);
    if (home_arcs) home_arcs->push_back(arc);
  }
  // Full flow means every need is met and every modelled half-win is placed within the limits.
  // With three games and needs of 4, the teams send 4 straight to the sink and 2 to the collector,
  // the source adds 4 there, and the total is 4 + 6 = 10.
  return flow.run(kSource, kSink) == sum + 2 * modelled_games;
}

bool Check::exact(unsigned above, unsigned level, unsigned below, MaxFlow& flow, Completion* out,
                  const Completion* fixed) const {
  std::vector<int> home_arcs;
  // Asking for an output switches to the whole network, where games against outsiders get real
  // results too; without one the smaller network does.
  if (!solve_exact(above, level, below, flow, out != nullptr, fixed, out ? &home_arcs : nullptr)) {
    return false;
  }
  if (!out) return true;

  const unsigned group = above | level | below;
  fill_own_games(*out);
  std::size_t next_arc = 0;
  for (std::size_t i = 0; i < out->size(); ++i) {
    if (involves_team(static_cast<int>(i))) continue;
    // Must select the same games as solve_exact() did with the whole network, or the arcs would be
    // read for the wrong games. Other entries come from `fixed` and may stay kFree.
    if (modelled(i, group, true, fixed)) {
      (*out)[i] = static_cast<signed char>(flow.flow(home_arcs[next_arc++]));
    } else if (fixed) {
      (*out)[i] = (*fixed)[i];
    }
  }
  return true;
}

// Records, when the test holds, what its flow gave each game inside the
// group: deciding such a game that way leaves the same flow feasible.
bool Check::level_test(unsigned above, unsigned level, unsigned below, MaxFlow& flow,
                       const Completion& fixed, LevelWitness* witness) const {
  if (!witness) return exact(above, level, below, flow, nullptr, &fixed);
  witness->home_arcs.clear();
  // A failed test leaves valid false, so decide_keeping() cannot lean on the values of an earlier
  // flow.
  witness->valid = solve_exact(above, level, below, flow, false, &fixed, &witness->home_arcs);
  if (!witness->valid) return false;
  const unsigned group = above | level | below;
  witness->value.assign(fixed.size(), kFree);
  std::size_t next_arc = 0;
  for (std::size_t i = 0; i < fixed.size(); ++i) {
    if (modelled(i, group, false, &fixed)) {
      witness->value[i] = static_cast<signed char>(flow.flow(witness->home_arcs[next_arc++]));
    }
  }
  return true;
}

GroupSides group_sides(const Check& check, unsigned group, unsigned never_level) {
  GroupSides sides;
  for_each_team(group, [&](int t) {
    const Check::Threshold th = check.threshold(t);
    // Each side is possible if the range from low to high reaches it. With a range of 18 to 22 and
    // an exact value of 20 all three are; if inexact, level drops out.
    const Side side{t, th.value < check.high[t],
                    !has_team(never_level, t) && th.exact && check.low[t] <= th.value &&
                        th.value <= check.high[t],
                    check.most_below(t, true) >= check.low[t]};
    const int possible = int{side.can_above} + int{side.can_level} + int{side.can_below};
    if (possible >= 2) {
      sides.open.push_back(side);
    } else if (side.can_above) {
      sides.above |= team_bit(t);
    } else if (side.can_level) {
      sides.level |= team_bit(t);
    } else {
      // Also takes a team with no side at all, one pinned to an exact threshold but listed in
      // never_level. Its limit in solve_exact() then becomes -1, so the check refuses it.
      sides.below |= team_bit(t);
    }
  });
  fill_open_ahead(sides);
  return sides;
}

void order_by_division(GroupSides& sides, const League& league, int team) {
  const int own = league.team_division[team];
  const auto key = [&](const Side& side) {
    const int d = league.team_division[side.team];
    // The key -1 sorts X's own division before the others; the stable sort keeps the teams of a
    // division in their former order.
    return d == own ? -1 : d;
  };
  std::stable_sort(sides.open.begin(), sides.open.end(),
                   [&](const Side& a, const Side& b) { return key(a) < key(b); });
  fill_open_ahead(sides);
}

bool Check::decide_keeping(unsigned above, unsigned level, unsigned below, MaxFlow& flow,
                           Completion& fixed, std::size_t i, std::span<const signed char> tries,
                           LevelWitness* witness) const {
  const Game& game = season->remaining[i];
  // `tries` must not be empty: its first value is taken before any test.
  fixed[i] = tries[0];
  const unsigned group = above | level | below;
  if (!has_team(group, game.away) && !has_team(group, game.home)) return true;
  // The last flow that held, with this game as it decided it, still holds.
  if (witness && witness->valid && witness->value[i] == tries[0]) return true;
  for (signed char value : tries) {
    fixed[i] = value;
    if (level_test(above, level, below, flow, fixed, witness)) return true;
  }
  // fixed[i] still holds the last value that failed, and a witness passed in is no longer valid; a
  // caller that goes on must reset the game itself.
  return false;
}

}  // namespace gridstat::clinching
