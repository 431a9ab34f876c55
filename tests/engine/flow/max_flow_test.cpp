/*
 * Checks a maximum-flow solver on small hand-built networks, then compares it arc by arc with a
 * simple reference on 400 random ones. The tests size the network with reset, add arcs, run from
 * source to sink, and read arc flows back by the ids add_edge returned. Both solvers receive the
 * same arcs in the same order, because that order decides which of several maximum flows comes
 * out.
 */
#include "flow/max_flow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>
#include <vector>

namespace gridstat {
namespace {

TEST(MaxFlow, BipartiteNetworkRespectsCapacities) {
  // source 0, sink 5, left 1-2, right 3-4
  MaxFlow flow;
  flow.reset(6);
  const int s1 = flow.add_edge(0, 1, 3);
  const int s2 = flow.add_edge(0, 2, 2);
  const int a = flow.add_edge(1, 3, 2);
  const int b = flow.add_edge(1, 4, 2);
  const int c = flow.add_edge(2, 4, 2);
  const int t3 = flow.add_edge(3, 5, 2);
  const int t4 = flow.add_edge(4, 5, 2);
  // The source offers 3 + 2 = 5, but the arcs into the sink hold only 2 + 2 = 4.
  EXPECT_EQ(flow.run(0, 5), 4);
  EXPECT_EQ(flow.flow(s1) + flow.flow(s2), 4);
  EXPECT_EQ(flow.flow(t3) + flow.flow(t4), 4);
  for (int e : {s1, s2, a, b, c, t3, t4}) EXPECT_LE(flow.flow(e), 3);
  EXPECT_LE(flow.flow(a), 2);
  // Flow is conserved at node 1: what enters by s1 leaves by a and b.
  EXPECT_EQ(flow.flow(a) + flow.flow(b), flow.flow(s1));
}

TEST(MaxFlow, ParallelArcsAndZeroCapacities) {
  MaxFlow flow;
  flow.reset(2);
  const int first = flow.add_edge(0, 1, 2);
  const int second = flow.add_edge(0, 1, 3);
  const int none = flow.add_edge(0, 1, 0);
  EXPECT_EQ(flow.run(0, 1), 5);
  EXPECT_EQ(flow.flow(first), 2);
  EXPECT_EQ(flow.flow(second), 3);
  EXPECT_EQ(flow.flow(none), 0);
}

TEST(MaxFlow, UnreachableSinkCarriesNothing) {
  MaxFlow flow;
  flow.reset(4);
  const int e = flow.add_edge(0, 1, 5);
  flow.add_edge(2, 3, 5);
  EXPECT_EQ(flow.run(0, 3), 0);
  EXPECT_EQ(flow.flow(e), 0);
}

TEST(MaxFlow, NeedsReverseArcsToFindTheMaximum) {
  // The greedy path 0-1-2-3 blocks both others unless flow is pushed back.
  MaxFlow flow;
  flow.reset(4);
  flow.add_edge(0, 1, 1);
  flow.add_edge(0, 2, 1);
  flow.add_edge(1, 2, 1);
  flow.add_edge(1, 3, 1);
  flow.add_edge(2, 3, 1);
  EXPECT_EQ(flow.run(0, 3), 2);
}

TEST(MaxFlow, ResetToASmallerNetworkForgetsTheLargerOne) {
  MaxFlow flow;
  flow.reset(5);
  flow.add_edge(0, 4, 7);
  flow.add_edge(0, 1, 7);
  EXPECT_EQ(flow.run(0, 4), 7);
  flow.reset(2);
  EXPECT_EQ(flow.run(0, 1), 0);
  const int e = flow.add_edge(0, 1, 4);
  EXPECT_EQ(flow.run(0, 1), 4);
  EXPECT_EQ(flow.flow(e), 4);
}

// Dinic's method one augmenting path at a time, each walk starting at the
// source: the completions the clinching checks write are read off the arc
// flows, so a faster MaxFlow must leave every arc with this flow.
class PathAtATime {
 public:
  explicit PathAtATime(int n) : head_(n, -1), level_(n), next_(n) {}
  int add_edge(int from, int to, int capacity) {
    const int id = static_cast<int>(to_.size());
    // Arcs are stored in pairs, so ids 0 and 1 are one arc and its reverse, 2 and 3 the next. That
    // is why e ^ 1 gives the partner.
    for (auto [a, b, c] : {std::tuple{from, to, capacity}, std::tuple{to, from, 0}}) {
      to_.push_back(b);
      residual_.push_back(c);
      // New arcs go to the front of the node's list, so walk tries the latest first. Changing this
      // can change the arc flows.
      link_.push_back(head_[a]);
      head_[a] = static_cast<int>(to_.size()) - 1;
    }
    return id;
  }
  int run(int source, int sink) {
    int total = 0;
    while (levels(source, sink)) {
      // Levels stay fixed for a phase, so each node's cursor restarts only here; the phase ends
      // when walk returns 0.
      next_ = head_;
      while (int pushed = walk(source, sink, 1 << 30)) total += pushed;
    }
    return total;
  }
  // The reverse arc starts at 0 and gains what is pushed: capacity 3 carrying 2 leaves residuals 1
  // and 2.
  int flow(int edge) const { return residual_[edge ^ 1]; }

 private:
  bool levels(int source, int sink) {
    std::fill(level_.begin(), level_.end(), -1);
    std::vector<int> queue{source};
    level_[source] = 0;
    for (std::size_t i = 0; i < queue.size(); ++i) {
      for (int e = head_[queue[i]]; e != -1; e = link_[e]) {
        if (residual_[e] > 0 && level_[to_[e]] == -1) {
          level_[to_[e]] = level_[queue[i]] + 1;
          queue.push_back(to_[e]);
        }
      }
    }
    return level_[sink] >= 0;
  }
  int walk(int u, int sink, int limit) {
    if (u == sink) return limit;
    // The cursor is a reference, so arcs found useless stay skipped for the rest of the phase. A
    // successful push returns before advancing, leaving the arc to be tried again.
    for (int& e = next_[u]; e != -1; e = link_[e]) {
      if (residual_[e] <= 0 || level_[to_[e]] != level_[u] + 1) continue;
      if (int pushed = walk(to_[e], sink, std::min(limit, residual_[e]))) {
        residual_[e] -= pushed;
        residual_[e ^ 1] += pushed;
        return pushed;
      }
    }
    return 0;
  }
  std::vector<int> head_, level_, next_, to_, residual_, link_;
};

struct RandomNetwork {
  int nodes = 0;
  struct Arc {
    int from, to, capacity;
  };
  std::vector<Arc> arcs;
};

// A network shaped like the clinching checks' (source 0, sink 1, team nodes,
// game nodes of capacity 2 feeding two teams, teams draining to the sink or
// to a collector) with random extra arcs so that flow must also run back.
RandomNetwork random_network(std::mt19937& random) {
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  const int teams = pick(2, 12);
  const int games = pick(1, 30);
  // With 3 teams and 2 games, teams are nodes 2 to 4, the collector is 5 and games are 6 and 7, 8
  // nodes in all.
  const int collector = 2 + teams;
  RandomNetwork net{collector + 1 + games, {}};
  for (int t = 0; t < teams; ++t) {
    net.arcs.push_back({2 + t, 1, pick(0, 6)});
    if (pick(0, 1) == 1) net.arcs.push_back({2 + t, collector, pick(0, 4)});
  }
  net.arcs.push_back({0, collector, pick(0, 8)});
  net.arcs.push_back({collector, 1, pick(0, 2 * games)});
  for (int g = 0; g < games; ++g) {
    const int game = collector + 1 + g;
    net.arcs.push_back({0, game, 2});
    net.arcs.push_back({game, 2 + pick(0, teams - 1), 2});
    net.arcs.push_back({game, 2 + pick(0, teams - 1), 2});
  }
  for (int extra = pick(0, 6); extra > 0; --extra) {
    // Ends are drawn from 2 up, so extra arcs never touch source or sink, though one may loop on
    // its own node.
    net.arcs.push_back({pick(2, net.nodes - 1), pick(2, net.nodes - 1), pick(1, 3)});
  }
  return net;
}

TEST(MaxFlow, EveryArcCarriesWhatPathAtATimeAugmentationGivesIt) {
  std::mt19937 random(18);
  MaxFlow flow;  // one object for every network, as the checks use it
  for (int round = 0; round < 400; ++round) {
    const RandomNetwork net = random_network(random);
    PathAtATime reference(net.nodes);
    flow.reset(net.nodes);
    std::vector<int> ids;
    for (const auto& arc : net.arcs) {
      ids.push_back(flow.add_edge(arc.from, arc.to, arc.capacity));
      reference.add_edge(arc.from, arc.to, arc.capacity);
    }
    ASSERT_EQ(flow.run(0, 1), reference.run(0, 1)) << "round " << round;
    for (std::size_t k = 0; k < ids.size(); ++k) {
      // The reference is read with MaxFlow's ids, so both must number arcs alike. Equal totals
      // alone would not show a different routing.
      ASSERT_EQ(flow.flow(ids[k]), reference.flow(ids[k])) << "round " << round << " arc " << k;
    }
  }
}

}  // namespace
}  // namespace gridstat
