#include "clinching/first_seed_drag.h"

#include <algorithm>
#include <vector>

#include "clinching/partition_witness.h"
#include "season/team_mask.h"

namespace gridstat {
namespace {

// Ties tried per answer: each leans its completions game by game, a flow a
// game.
constexpr std::size_t kMostTies = 4;

// `level` (a tie the flow allows) with the other mates that can end level
// added, nearest X's record first, each kept while the flow still allows
// the rest below; those of `skip` stay below.
unsigned dragged(const clinching::Check& check, MaxFlow& flow, unsigned mates, unsigned level,
                 unsigned skip) {
  const unsigned x = team_bit(check.team);
  std::vector<int> order;
  for_each_team(check.level_teams(mates & ~level & ~skip), [&](int t) { order.push_back(t); });
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return check.low[a] > check.low[b]; });
  for (int t : order) {
    const unsigned next = level | team_bit(t);
    if (check.exact(0, next | x, mates & ~next, flow, nullptr, nullptr)) level = next;
  }
  return level;
}

// The ties in the order tried, none twice: the nearest tie widened, then
// widened without X's division mates, then without the mates ranked ahead
// of X there.
std::vector<unsigned> ties(const clinching::Check& check, MaxFlow& flow, unsigned mates,
                           unsigned division, const Split& nearest) {
  const unsigned x = team_bit(check.team);
  const unsigned level = nearest.level & ~x;
  std::vector<unsigned> out;
  const auto add = [&](unsigned tie) {
    if (out.size() < kMostTies && std::find(out.begin(), out.end(), tie) == out.end()) {
      out.push_back(tie);
    }
  };
  add(dragged(check, flow, mates, level, 0));
  add(dragged(check, flow, mates, level, division));
  const unsigned kept = level & ~nearest.ahead;
  if (kept != level && check.exact(0, kept | x, mates & ~kept, flow, nullptr, nullptr)) {
    add(dragged(check, flow, mates, kept, nearest.ahead));
  }
  return out;
}

// The tie's leaning, and the level mates' conference records pulled below
// X's: each of them wins its games outside the conference and loses those
// to the conference mates outside the tie, as far as the flow allows.
Completion conference_leaning(const clinching::Check& check, unsigned conference, unsigned level,
                              bool by_schedule) {
  Completion preferred = tie_leaning(check, level, by_schedule, true);
  const clinching::Season& season = *check.season;
  for (std::size_t i = 0; i < preferred.size(); ++i) {
    const Game& g = season.remaining[i];
    const bool home = has_team(level, g.home);
    const bool away = has_team(level, g.away);
    if (home == away) continue;
    const int other = home ? g.away : g.home;
    const bool rival_wins = !has_team(conference, other);
    preferred[i] = home == rival_wins ? 2 : 0;
  }
  return preferred;
}

}  // namespace

std::vector<unsigned> wide_ties(const TeamStatus& status, const Split& nearest) {
  const clinching::Rivals& rivals = status.rivals();
  return ties(status.check(true), status.flow(), rivals.conference, rivals.division, nearest);
}

bool wide_tie_leaning(TeamStatus& status, unsigned level, bool by_schedule, Completion& out) {
  const clinching::Check& check = status.check(true);
  const unsigned mates = status.rivals().conference;
  const unsigned x = team_bit(check.team);
  const Completion preferred = conference_leaning(check, mates | x, level, by_schedule);
  if (!leaning_completion(status, check, preferred, 0, level | x, mates & ~level, out)) {
    return false;
  }
  out = filled(std::move(out), 2);
  return true;
}

}  // namespace gridstat
