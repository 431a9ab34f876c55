#include "flow/max_flow.h"

#include <gtest/gtest.h>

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
  EXPECT_EQ(flow.run(0, 5), 4);
  EXPECT_EQ(flow.flow(s1) + flow.flow(s2), 4);
  EXPECT_EQ(flow.flow(t3) + flow.flow(t4), 4);
  for (int e : {s1, s2, a, b, c, t3, t4}) EXPECT_LE(flow.flow(e), 3);
  EXPECT_LE(flow.flow(a), 2);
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

}  // namespace
}  // namespace gridstat
