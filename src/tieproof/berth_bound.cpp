#include <algorithm>
#include <tuple>
#include <vector>

#include "season/team_mask.h"
#include "tieproof/tie_proof.h"

namespace gridstat {
namespace {

// Calls visit(level, above) for every way the `undecided` teams can end:
// those of them that end level and those that end above X.
template <class Visit>
void for_each_ending(unsigned undecided, const TieProof::OpenSides& open, unsigned level,
                     unsigned above, Visit&& visit) {
  if (undecided == 0) {
    visit(level, above);
    return;
  }
  const int t = lowest_team(undecided);
  const unsigned b = team_bit(t);
  const unsigned rest = undecided & ~b;
  if (has_team(open.below, t)) for_each_ending(rest, open, level, above, visit);
  if (has_team(open.level, t)) for_each_ending(rest, open, level | b, above, visit);
  if (has_team(open.above, t)) for_each_ending(rest, open, level, above | b, visit);
}

// The ways of one division sorted by the team they send and the places
// they take, each once.
template <class Entrant>
void sort_ways(std::vector<Entrant>& ways) {
  const auto key = [](const Entrant& e) { return std::tuple(e.team, e.cost, e.level, e.above); };
  std::sort(ways.begin(), ways.end(),
            [&](const auto& a, const auto& b) { return key(a) < key(b); });
  ways.erase(std::unique(ways.begin(), ways.end(),
                         [&](const auto& a, const auto& b) { return key(a) == key(b); }),
             ways.end());
}

// Whether ways[i] sends the same team at the same places as ways[first].
template <class Entrant>
bool same_entry(const std::vector<Entrant>& ways, std::size_t first, std::size_t i) {
  return i < ways.size() && ways[i].team == ways[first].team && ways[i].cost == ways[first].cost;
}

// Calls visit(level, above, below) for each way of the divisions from
// `next` on, among those sending the entrant chosen for each (its first way
// in `ways`), that places the open teams on sides that can hold at once,
// with those of `level`, `above` and `below` placed before; true as soon as
// visit returns true.
template <class Entrant, class Feasible, class Visit>
bool walk_sides(std::span<const std::vector<Entrant>> divisions,
                const std::vector<std::size_t>& ways, std::size_t next, unsigned level,
                unsigned above, unsigned below, const Feasible& feasible, const Visit& visit) {
  if (next == divisions.size()) return visit(level, above, below);
  const std::vector<Entrant>& d = divisions[next];
  for (std::size_t i = ways[next]; same_entry(d, ways[next], i); ++i) {
    const unsigned l = level | d[i].level;
    const unsigned a = above | d[i].above;
    const unsigned b = below | d[i].below;
    if (feasible(l, a, b) && walk_sides(divisions, ways, next + 1, l, a, b, feasible, visit)) {
      return true;
    }
  }
  return false;
}

}  // namespace

// Out of its division, X takes a wild card only if fewer than `places`
// teams that are not division winners rank ahead of it: every team above X
// beyond the first of its division (that one may be its winner), and every
// level team placed before X in the wild-card tie. Whatever the partition,
// X is then picked in the tie with at most `budget` of those places taken
// before it, each division sending one entrant that survived its own tie
// among the teams left. Each division's ways of entering are gathered once
// over every way its open teams can end, and the wild-card ties of their
// combinations asked, those whose open teams cannot end on the sides they
// need at once left out, rather than every partition in turn.
bool TieProof::berth_never(unsigned above, unsigned level, const OpenSides& open, int places,
                           const SidesFeasible& feasible) {
  return berth_partitions(above, level, open, places, feasible,
                          [](unsigned, unsigned, unsigned) { return true; }) == Walk::kWalked;
}

TieProof::Walk TieProof::berth_partitions(unsigned above, unsigned level, const OpenSides& open,
                                          int places, const SidesFeasible& feasible,
                                          const SidesFeasible& visit) {
  const unsigned x = team_bit(team_);
  const unsigned teams = above | level | open.above | open.level | open.below | x;
  int budget = places - 1;
  for (unsigned rest = above; rest != 0;) {
    const unsigned block = rest & division_mates_[lowest_team(rest)];
    budget -= team_count(block) - 1;
    rest &= ~block;
  }
  // X's division first: where X can win its title, nothing is walked.
  std::vector<std::vector<WildCardEntrant>> divisions(1);
  for (unsigned rest = teams & ~division_mates_[team_]; rest != 0;) {
    const unsigned block = rest & division_mates_[lowest_team(rest)];
    rest &= ~block;
    divisions.emplace_back();
    wild_card_entrants(block, above, level, open, budget, divisions.back());
  }
  const unsigned own = teams & division_mates_[team_];
  if (!wild_card_entrants(own, above, level, open, budget, divisions.front())) {
    return Walk::kTitleOpen;
  }
  if (budget < 0) return Walk::kWalked;
  std::vector<std::size_t> ways(divisions.size());
  return wild_card_choice(divisions, 0, budget, 0, ways, feasible, visit) ? Walk::kStopped
                                                                          : Walk::kWalked;
}

// X's division sends X when X survives its tie, the others the teams that
// survive theirs; a division whose level teams all left sends none. With
// nobody of the division above X, one of its level teams is the winner and
// leaves the wild-card tie, unless it is X, which then wins the division.
bool TieProof::wild_card_entrants(unsigned block, unsigned above, unsigned level,
                                  const OpenSides& open, int budget,
                                  std::vector<WildCardEntrant>& entrants) {
  const unsigned x = block & team_bit(team_);
  const int fixed_above = team_count(above & block);
  const unsigned undecided = (open.above | open.level | open.below) & block & ~x;
  bool title_for_x = false;
  // The teams of `racing` in the tie, any of the others placed before X,
  // with the division's open teams of level_open level and of above_open
  // above X.
  const auto enter = [&](unsigned racing, int cost, unsigned level_open, unsigned above_open) {
    const unsigned below_open = undecided & ~level_open & ~above_open;
    for_each_subset(racing & ~x, [&](unsigned placed) {
      const int c = cost + team_count(placed);
      if (c > budget) return;
      const unsigned left = racing & ~placed;
      if (left == 0) {
        entrants.push_back({kTeams, c, level_open, above_open, below_open});
        return;
      }
      const unsigned picks = possible_picks(left, Procedure::kDivision);
      for_each_team(x != 0 ? picks & x : picks, [&](int e) {
        entrants.push_back({e, c, level_open, above_open, below_open});
      });
    });
  };
  for_each_ending(undecided, open, 0, 0, [&](unsigned lv, unsigned ab) {
    const int over = fixed_above + team_count(ab);
    const int cost = std::max(over - 1, 0) - std::max(fixed_above - 1, 0);
    const unsigned racing = (level & block) | lv | x;
    if (over > 0 || racing == 0) {
      enter(racing, cost, lv, ab);
      return;
    }
    for_each_team(possible_picks(racing, Procedure::kDivision), [&](int winner) {
      if (winner == team_) {
        title_for_x = true;
      } else {
        enter(racing & ~team_bit(winner), cost, lv, ab);
      }
    });
  });
  sort_ways(entrants);
  return !title_for_x;
}

// Walks, for every entrant of each division from `next` on within `budget`
// places that gives X a pick of the wild-card tie among the teams of
// `chosen` and theirs, the partitions whose sides can hold at once; true as
// soon as visit returns true. `ways` gets, per division, the first of its
// ways sending the entrant chosen.
bool TieProof::wild_card_choice(Entries divisions, std::size_t next, int budget, unsigned chosen,
                                std::vector<std::size_t>& ways, const SidesFeasible& feasible,
                                const SidesFeasible& visit) {
  if (next == divisions.size()) {
    return has_team(possible_picks(chosen, Procedure::kWildCard), team_) &&
           walk_sides(divisions, ways, 0, 0, 0, 0, feasible, visit);
  }
  const std::vector<WildCardEntrant>& d = divisions[next];
  for (std::size_t i = 0; i < d.size(); ++i) {
    if (i > 0 && same_entry(d, i - 1, i)) continue;
    if (d[i].cost > budget) continue;
    ways[next] = i;
    const unsigned with = d[i].team == kTeams ? chosen : chosen | team_bit(d[i].team);
    if (wild_card_choice(divisions, next + 1, budget - d[i].cost, with, ways, feasible, visit)) {
      return true;
    }
  }
  return false;
}

}  // namespace gridstat
