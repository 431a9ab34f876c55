#include <algorithm>
#include <vector>

#include "season/team_mask.h"
#include "standings/step_values.h"
#include "tieproof/fraction.h"
#include "tieproof/tie_proof.h"

namespace gridstat {
namespace {

// More open games than this and a rival's results are not walked: with
// three results per game the walk grows too fast for a bound that is only
// tried on partitions nothing else settles.
constexpr int kMostRivalGames = 8;

// One team's half-wins and meetings against a set of opponents.
struct Share {
  std::int64_t half_wins = 0;
  std::int64_t games = 0;
};

Share share_against(const TeamArray<int>& half_wins_vs, const TeamArray<int>& games, unsigned set) {
  Share s;
  for_each_team(set, [&](int c) {
    s.half_wins += half_wins_vs[c];
    s.games += games[c];
  });
  return s;
}

// The sign of X's percentage minus the rival's; 0 also when either has no
// games, which decides nothing.
int compare_shares(Share x, Share r) {
  if (x.games == 0 || r.games == 0) return 0;
  return compare_fractions(x.half_wins, 2 * x.games, r.half_wins, 2 * r.games);
}

// Over take in [low, high]: the lowest of a * take + b * (games2 - take),
// the takes in [low, high] that give it (a linear function is lowest at one
// end or everywhere), and the lowest of c * take + d * (games2 - take)
// among them.
struct LowestSplit {
  std::int64_t first = 0;
  std::int64_t second = 0;
  int low = 0;
  int high = 0;
};

LowestSplit lowest_split(std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d, int low,
                         int high, int games2) {
  LowestSplit best;
  for (int take = low; take <= high; ++take) {
    const std::int64_t first = a * take + b * (games2 - take);
    const std::int64_t second = c * take + d * (games2 - take);
    if (take == low || first < best.first) {
      best = {first, second, take, take};
    } else if (first == best.first) {
      best.second = std::min(best.second, second);
      best.high = take;
    }
  }
  return best;
}

// Holds p's half-wins from its open games with q in [low, high], and q's to
// the rest of the pair's games2 half-wins.
void set_pair(PairBounds& b, int p, int q, int low, int high, int games2) {
  b.low[p][q] = static_cast<std::int8_t>(low);
  b.high[p][q] = static_cast<std::int8_t>(high);
  b.low[q][p] = static_cast<std::int8_t>(games2 - high);
  b.high[q][p] = static_cast<std::int8_t>(games2 - low);
}

// Weights w with sign(w . final half-wins) that of a's strength minus b's,
// a and b counting each team's games in the strength: a's strength is
// sum(a[c] * h[c]) / sum(a[c] * 2 * games[c]), 0 without games.
TeamArray<std::int64_t> strength_weights(const TeamArray<int>& a, const TeamArray<int>& b,
                                         const TeamArray<int>& games) {
  std::int64_t sa = 0;
  std::int64_t sb = 0;
  for (int c = 0; c < kTeams; ++c) {
    sa += 2 * static_cast<std::int64_t>(a[c]) * games[c];
    sb += 2 * static_cast<std::int64_t>(b[c]) * games[c];
  }
  sa = std::max<std::int64_t>(sa, 1);
  sb = std::max<std::int64_t>(sb, 1);
  TeamArray<std::int64_t> w{};
  for (int c = 0; c < kTeams; ++c) w[c] = a[c] * sb - b[c] * sa;
  return w;
}

}  // namespace

// X misses the playoffs only when as many teams as there are wild cards
// rank ahead of it without winning their division: every team above X but
// the best of its division, and level teams placed before X in the
// wild-card tie. A division with nobody above X gives its title to one of
// its level teams (to its only possible winner when the division tie can
// pick just one), so at most all but one of them are placed; and a level
// rival that never ranks ahead of X is never placed before it.
bool TieProof::berth_by_dominance(int places) {
  if (!context_set_) return false;
  const unsigned conference = conference_mates_[team_] & ~team_bit(team_);
  const unsigned above = above_ & conference;
  const unsigned level = tied_ & conference;
  const unsigned mates = division_mates_[team_];
  // With a level mate X may not be its division's entrant, and a rival can
  // then be placed without ever meeting X in the tie.
  if ((level & mates) != 0 || (above & mates) == 0) return false;
  int open_places = places;
  for (unsigned rest = above; rest != 0;) {
    const unsigned block = rest & division_mates_[lowest_team(rest)];
    open_places -= team_count(block) - 1;
    rest &= ~block;
  }
  int ahead = 0;
  for (unsigned rest = level; rest != 0 && ahead < open_places;) {
    const unsigned block = rest & division_mates_[lowest_team(rest)];
    rest &= ~block;
    unsigned placed = block;
    int most = team_count(block);
    if ((above & division_mates_[lowest_team(block)]) == 0) {
      --most;
      const unsigned winners = possible_picks(block, Procedure::kDivision);
      if (team_count(winners) == 1) placed &= ~winners;
    }
    int count = 0;
    for_each_team(placed, [&](int r) {
      if (count < most && !never_ahead_of_x(r)) ++count;
    });
    ahead += count;
  }
  return ahead < open_places;
}

// With a team of X's division above it, X takes no title, and misses the
// playoffs once as many teams as there are wild cards surely rank ahead of
// it without a title: every team above X but the best of its division, and
// each level rival that is its division's only level team beneath a team
// above X (so it enters every wild-card tie until placed, never as a
// division winner) and always ranks ahead of X.
bool TieProof::berth_out_of_reach(int places) {
  if (!context_set_) return false;
  const unsigned conference = conference_mates_[team_] & ~team_bit(team_);
  const unsigned above = above_ & conference;
  const unsigned level = tied_ & conference;
  if ((above & division_mates_[team_]) == 0) return false;
  int ahead = 0;
  for (unsigned rest = above; rest != 0;) {
    const unsigned block = rest & division_mates_[lowest_team(rest)];
    ahead += team_count(block) - 1;
    rest &= ~block;
  }
  for_each_team(level & ~division_mates_[team_], [&](int r) {
    const unsigned mates = division_mates_[r];
    if (ahead >= places || team_count(level & mates) != 1 || (above & mates) == 0) return;
    if (always_ahead_of_x(r)) ++ahead;
  });
  return ahead >= places;
}

bool TieProof::never_ahead_of_x(int rival) { return leads_when_level(rival, false); }
bool TieProof::always_ahead_of_x(int rival) { return leads_when_level(rival, true); }

// In every tie group holding both, at every step, the trailing team's value
// is at most the leader's, and one of the steps they reach together puts
// the leader strictly ahead: then the trailing team is only ever kept where
// the leader is, never placed alone, and the two never reach the coin toss
// together. A sweep never favours the trailing team when the leader took
// half-wins from it or never met it; conference record and strengths hold
// for every group; the common games are asked of every group they may meet.
bool TieProof::leads_when_level(int rival, bool rival_leads) {
  if (!context_set_ || !has_team(tied_, rival) || tie_level_[rival] < 0) return false;
  const int leader = rival_leads ? rival : team_;
  const int trailing = rival_leads ? team_ : rival;
  if (has_team(division_mates_[team_], rival) ||
      (meetings_[leader][trailing] > 0 && half_wins_vs_[leader][trailing] == 0)) {
    return false;
  }
  std::vector<int> games;
  for_each_team(open_opponents_[rival], [&](int c) {
    for (int k = 0; k < open_games_[rival][c]; ++k) games.push_back(c);
  });
  if (static_cast<int>(games.size()) > kMostRivalGames) return false;
  TeamArray<int> half_wins_vs = half_wins_vs_[rival];
  TeamArray<int> wins_vs = wins_vs_[rival];
  const int need = tie_level_[rival] - decided_half_wins_[rival];
  return leads_in_every_result({rival, rival_leads}, games, 0, need, half_wins_vs, wins_vs);
}

// Every result of the rival's open games that leaves it level with X and
// within the context's pair bounds.
bool TieProof::leads_in_every_result(RivalOrder order, std::span<const int> games, std::size_t next,
                                     int need, TeamArray<int>& half_wins_vs,
                                     TeamArray<int>& wins_vs) {
  const int rival = order.rival;
  if (need > 2 * static_cast<int>(games.size() - next)) return true;
  if (next == games.size()) {
    if (need != 0) return true;
    bool inside = true;
    for_each_team(open_opponents_[rival], [&](int c) {
      const int taken = half_wins_vs[c] - half_wins_vs_[rival][c];
      if (taken < bounds_.low[rival][c] || taken > bounds_.high[rival][c]) inside = false;
    });
    return !inside || leads_in_result(order, half_wins_vs, wins_vs);
  }
  const int c = games[next];
  for (int v = 0; v <= std::min(2, need); ++v) {
    half_wins_vs[c] += v;
    wins_vs[c] += v == 2 ? 1 : 0;
    const bool ahead =
        leads_in_every_result(order, games, next + 1, need - v, half_wins_vs, wins_vs);
    half_wins_vs[c] -= v;
    wins_vs[c] -= v == 2 ? 1 : 0;
    if (!ahead) return false;
  }
  return true;
}

// One result of the rival's own games, group by group (each level team of
// another division may join the two, one per division): the leader
// sweeping the group places it first; otherwise conference record (X's is
// fixed), the group's common games and the strengths, in that order, must
// put the leader ahead.
bool TieProof::leads_in_result(RivalOrder order, const TeamArray<int>& half_wins_vs,
                               const TeamArray<int>& wins_vs) {
  const int rival = order.rival;
  const int sign = order.rival_leads ? -1 : 1;
  const unsigned x = team_bit(team_);
  const unsigned conference = conference_mates_[team_];
  const int by_record =
      sign *
      compare_shares(share_against(half_wins_vs_[team_], meetings_[team_], conference & ~x),
                     share_against(half_wins_vs, meetings_[rival], conference & ~team_bit(rival)));
  if (by_record != 0) return by_record > 0;
  const unsigned others = tied_ & conference & ~x & ~division_mates_[rival];
  bool strengths_needed = false;
  bool behind = false;
  for_each_subset(others, [&](unsigned s) {
    bool one_per_division = true;
    for_each_team(s, [&](int t) {
      if (team_count(s & division_mates_[t]) > 1) one_per_division = false;
    });
    if (behind || !one_per_division) return;
    const unsigned group = s | x | team_bit(rival);
    const bool sweep = order.rival_leads ? sweeps(half_wins_vs, rival, group)
                                         : sweeps(half_wins_vs_[team_], team_, group);
    if (sweep) return;
    const unsigned common = common_opponents(group);
    int by_common = 0;
    if (compares_common_games(Procedure::kWildCard, team_count(common))) {
      by_common =
          sign * compare_shares(share_against(half_wins_vs_[team_], meetings_[team_], common),
                                share_against(half_wins_vs, meetings_[rival], common));
    }
    if (by_common < 0) behind = true;
    if (by_common == 0) strengths_needed = true;
  });
  return !behind && (!strengths_needed || leads_by_strengths(order, half_wins_vs, wins_vs));
}

bool TieProof::sweeps(const TeamArray<int>& half_wins_vs, int team, unsigned group) const {
  bool all = true;
  for_each_team(group & ~team_bit(team), [&](int m) {
    if (meetings_[team][m] == 0 || half_wins_vs[m] != 2 * meetings_[team][m]) all = false;
  });
  return all;
}

// Strength of victory, then of schedule, over every way the other open
// games can go within the pair bounds: each strength difference is linear in
// the teams' final half-wins, the teams held level at their tie level (the
// games of a held team then move only its opponent), so the lowest
// difference of victory, and the lowest of schedule among the ways reaching
// it, split game by game. X must lead by victory in every way, or tie it
// only where it leads by schedule or where no completion of the context
// plays every game the way that ties it.
bool TieProof::leads_by_strengths(RivalOrder order, const TeamArray<int>& half_wins_vs,
                                  const TeamArray<int>& wins_vs) {
  const int rival = order.rival;
  const unsigned held = tied_ | team_bit(team_);
  TeamArray<int> base = decided_half_wins_;
  for_each_team(open_opponents_[rival], [&](int c) {
    base[c] += 2 * open_games_[rival][c] - (half_wins_vs[c] - half_wins_vs_[rival][c]);
  });
  const bool r = order.rival_leads;
  const TeamArray<std::int64_t> victory =
      r ? strength_weights(wins_vs, wins_vs_[team_], total_games_)
        : strength_weights(wins_vs_[team_], wins_vs, total_games_);
  const TeamArray<std::int64_t> schedule =
      r ? strength_weights(meetings_[rival], meetings_[team_], total_games_)
        : strength_weights(meetings_[team_], meetings_[rival], total_games_);
  LowestSplit total;
  TeamArray<std::int64_t> kv{}, ks{};
  for (int c = 0; c < kTeams; ++c) {
    const int final_half_wins = !has_team(held, c) ? base[c]
                                : c == team_       ? decided_half_wins_[c]
                                                   : tie_level_[c];
    total.first += victory[c] * final_half_wins;
    total.second += schedule[c] * final_half_wins;
    if (!has_team(held, c)) {
      kv[c] = victory[c];
      ks[c] = schedule[c];
    }
  }
  PairBounds level_victory = bounds_;
  for (const OpenPair& pair : open_pairs_) {
    const int p = pair.first;
    const int q = pair.second;
    const int g2 = 2 * pair.games;
    if (p == rival || q == rival) {
      const int taken = half_wins_vs[p == rival ? q : p] - half_wins_vs_[rival][p == rival ? q : p];
      const int own = p == rival ? taken : g2 - taken;
      set_pair(level_victory, p, q, own, own, g2);
      continue;
    }
    const LowestSplit split =
        lowest_split(kv[p], kv[q], ks[p], ks[q], bounds_.low[p][q], bounds_.high[p][q], g2);
    total.first += split.first;
    total.second += split.second;
    set_pair(level_victory, p, q, split.low, split.high, g2);
  }
  if (total.first != 0) return total.first > 0;
  return total.second > 0 || !records_hold(level_victory);
}

bool TieProof::records_hold(const PairBounds& b) const {
  std::vector<RecordBound> records;
  for (int t = 0; t < kTeams; ++t) {
    if (open_opponents_[t] != 0) {
      records.push_back({t, open_opponents_[t], needed_low(t), needed_high(t), true, false});
    }
  }
  return records_feasible(b, records, false);
}

}  // namespace gridstat
