/*
 * Tests whether several win-record limits of different teams can hold at once, by routing
 * half-wins through a flow network. jointly_feasible gathers each team's total and the caller's
 * facts into one sorted list of records; records_feasible keeps a non-crossing part of it and
 * builds the network. Both passes share that list: the first marks the records it had to leave
 * out, and the second reads the marks to favour them. A false answer rules the combination out,
 * while true only means that no contradiction was found.
 */
#include <algorithm>

#include "season/engine_error.h"
#include "season/team_mask.h"
#include "tieproof/proof_bounds.h"

namespace gridstat {
namespace {

// Node ids of the lower-bound circulation.
constexpr int kSource = 0;
constexpr int kSink = 1;
constexpr int kHandOut = 2;  // hands out the half-wins of every open game
constexpr int kCollect = 3;  // collects the teams' totals
constexpr int kFirstPair = 4;

bool nested(unsigned a, unsigned b) { return (a & b) == a || (a & b) == b; }

// Records of one team whose sets overlap without either containing the
// other cannot both be modelled by the tree of nested records.
bool crosses(const RecordBound& a, const RecordBound& b) {
  // Masks 0b0110 and 0b1100 cross: they share 0b0100 and neither holds the other. Nested or
  // disjoint sets fit into one tree.
  return a.team == b.team && (a.opponents & b.opponents) != 0 && !nested(a.opponents, b.opponents);
}

// Totals are taken unconditionally, since every other record needs one above it. The rest enter
// greedily in list order. The first pass must come before the second, because it sets the crossing
// marks that the second reads.
std::vector<int> select_records(std::span<RecordBound> records, bool second_pass) {
  std::vector<int> chosen;
  const auto admits = [&](int k) {
    return std::none_of(chosen.begin(), chosen.end(),
                        [&](int s) { return crosses(records[s], records[k]); });
  };
  const int n = static_cast<int>(records.size());
  for (int k = 0; k < n; ++k) {
    if (records[k].total) chosen.push_back(k);
  }
  if (!second_pass) {
    for (int k = 0; k < n; ++k) {
      if (records[k].total) continue;
      records[k].crossing = !admits(k);
      if (!records[k].crossing) chosen.push_back(k);
    }
  } else {
    // Records refused in the first pass now choose first. One can still be refused again if it
    // crosses another of them.
    for (const bool crossing : {true, false}) {
      for (int k = 0; k < n; ++k) {
        if (!records[k].total && records[k].crossing == crossing && admits(k)) chosen.push_back(k);
      }
    }
  }
  // Restores list order, where a team's larger sets precede its smaller ones; record_node relies
  // on that.
  std::sort(chosen.begin(), chosen.end());
  return chosen;
}

}  // namespace

// A circulation with lower bounds: every open game hands out exactly its
// half-wins, each side's share flows into the smallest selected record of
// its team that covers the opponent, and records flow into their parents up
// to the team's total.
bool ProofBounds::records_feasible(const PairBounds& b, std::span<RecordBound> records,
                                   bool second_pass) const {
  work_ += kRecordsWork;
  const std::vector<int> chosen = select_records(records, second_pass);
  const int pairs = static_cast<int>(open_pairs_.size());
  const int first_record = kFirstPair + pairs;
  const int nodes = first_record + static_cast<int>(chosen.size());
  flow_.reset(nodes);
  std::vector<int> excess(nodes, 0);
  bool feasible = true;
  // Only the slack becomes an edge; the forced amount is booked as excess at the head and shortage
  // at the tail. Bounds 1 to 3 give an edge of 2 and one forced unit, and equal bounds need no
  // edge.
  const auto add_bounded = [&](int from, int to, int low, int high) {
    if (high < low) {
      feasible = false;
      return;
    }
    if (high > low) flow_.add_edge(from, to, high - low);
    excess[to] += low;
    excess[from] -= low;
  };
  // The node of the last selected record of `team` whose set covers `mask`.
  const auto record_node = [&](int team, unsigned mask, std::size_t before) {
    // A team's selected sets that cover the same mask form a chain, so walking backward meets the
    // smallest first. Passing a record's own index as `before` skips the record itself and finds
    // its parent.
    for (std::size_t k = before; k-- > 0;) {
      const RecordBound& r = records[chosen[k]];
      if (r.team == team && (r.opponents & mask) == mask) return first_record + static_cast<int>(k);
    }
    throw EngineError("A record has no total");
  };
  int total = 0;
  for (int v = 0; v < pairs; ++v) {
    const OpenPair& p = open_pairs_[v];
    const int node = kFirstPair + v;
    excess[node] += 2 * p.games;
    excess[kHandOut] -= 2 * p.games;
    total += 2 * p.games;
    for (const auto& [t, o] : {std::pair{p.first, p.second}, std::pair{p.second, p.first}}) {
      add_bounded(node, record_node(t, team_bit(o), chosen.size()), b.low[t][o], b.high[t][o]);
    }
  }
  if (!chosen.empty()) {
    for (std::size_t k = 0; k < chosen.size(); ++k) {
      const RecordBound& r = records[chosen[k]];
      int cap = 0;
      for_each_team(r.opponents, [&](int c) { cap += 2 * open_games_[r.team][c]; });
      const int parent = r.total ? kCollect : record_node(r.team, r.opponents, k);
      add_bounded(first_record + static_cast<int>(k), parent, std::max(r.low, 0),
                  std::min(r.high, cap));
    }
  }
  if (!feasible) return false;
  // Closes the circle: what the teams collect returns to the node that hands it out.
  flow_.add_edge(kCollect, kHandOut, total);
  int demand = 0;
  for (int v = kHandOut; v < nodes; ++v) {
    if (excess[v] > 0) {
      flow_.add_edge(kSource, v, excess[v]);
      demand += excess[v];
    } else if (excess[v] < 0) {
      flow_.add_edge(v, kSink, -excess[v]);
    }
  }
  // The forced amounts can all be met exactly when every source edge is filled.
  return flow_.run(kSource, kSink) == demand;
}

bool ProofBounds::jointly_feasible(const PairBounds& b, std::span<const Fact> first,
                                   std::span<const Fact> second) const {
  std::vector<RecordBound> records;
  for (int i = 0; i < kTeams; ++i) {
    if (open_opponents_[i] != 0) {
      records.push_back({i, open_opponents_[i], needed_low(i), needed_high(i), true, false});
    }
  }
  bool only_totals = true;
  for (std::span<const Fact> list : {first, second}) {
    for (const Fact& f : list) {
      // Only open games count here. With no open opponent left in the set the sum is zero, so the
      // fact's range must contain zero.
      const unsigned set = f.opponents & open_opponents_[f.team];
      if (set == 0) {
        if (f.low > 0 || f.high < 0) return false;
        continue;
      }
      const auto same = std::find_if(records.begin(), records.end(), [&](const RecordBound& r) {
        return r.team == f.team && r.opponents == set;
      });
      // Limits on the same set are intersected, which keeps a team's sets distinct. A fact over
      // all open opponents narrows the total itself.
      if (same != records.end()) {
        same->low = std::max(same->low, f.low);
        same->high = std::min(same->high, f.high);
      } else {
        records.push_back({f.team, set, f.low, f.high, false, false});
        only_totals = false;
      }
    }
  }
  // The pair bounds already guarantee every total on its own.
  if (only_totals) return true;
  std::stable_sort(records.begin(), records.end(), [](const RecordBound& a, const RecordBound& c) {
    if (a.team != c.team) return a.team < c.team;
    return team_count(a.opponents) > team_count(c.opponents);
  });
  bool feasible = records_feasible(b, records, false);
  const bool crossed =
      std::any_of(records.begin(), records.end(), [](const RecordBound& r) { return r.crossing; });
  // Each pass checks only the records it selected, so failing either one is enough to refuse. The
  // second can add something only if the first left a record out.
  if (feasible && crossed) feasible = records_feasible(b, records, true);
  return feasible;
}

}  // namespace gridstat
