#pragma once

#include <vector>

namespace gridstat {

// Maximum flow on integer capacities by Dinic's method. The clinching checks
// build thousands of small networks per season on one object, so reset keeps
// every array's storage and building a network allocates nothing after the
// first few.
class MaxFlow {
 public:
  struct Edge {
    int to;
    int residual;
    int next;  // next arc leaving the same node, -1 at the end
  };

  // Starts a new network of n nodes with no arcs.
  void reset(int n);
  // Adds an arc and its reverse twin (id ^ 1); returns the forward arc's id.
  int add_edge(int from, int to, int capacity);
  // The value of a maximum flow on the current residual capacities.
  int run(int source, int sink);
  // Flow carried by a forward arc after run.
  int flow(int edge) const { return edges_[edge ^ 1].residual; }

 private:
  bool build_levels(int source, int sink);
  int augment(int node, int sink, int limit);

  std::vector<Edge> edges_;
  std::vector<int> head_;
  std::vector<int> level_;
  std::vector<int> next_arc_;
  std::vector<int> queue_;
};

}  // namespace gridstat
