#include "flow/max_flow.h"

#include <algorithm>
#include <limits>

namespace gridstat {

void MaxFlow::reset(int n) {
  edges_.clear();
  head_.assign(n, -1);
  level_.assign(n, -1);
  next_arc_.assign(n, -1);
}

int MaxFlow::add_edge(int from, int to, int capacity) {
  const int id = static_cast<int>(edges_.size());
  edges_.push_back({to, capacity, head_[from]});
  head_[from] = id;
  edges_.push_back({from, 0, head_[to]});
  head_[to] = id + 1;
  return id;
}

bool MaxFlow::build_levels(int source, int sink) {
  std::fill(level_.begin(), level_.end(), -1);
  queue_.clear();
  level_[source] = 0;
  queue_.push_back(source);
  for (std::size_t i = 0; i < queue_.size(); ++i) {
    const int u = queue_[i];
    for (int e = head_[u]; e != -1; e = edges_[e].next) {
      const Edge& arc = edges_[e];
      if (arc.residual > 0 && level_[arc.to] == -1) {
        level_[arc.to] = level_[u] + 1;
        queue_.push_back(arc.to);
      }
    }
  }
  return level_[sink] >= 0;
}

int MaxFlow::augment(int u, int sink, int limit) {
  if (u == sink) return limit;
  for (int& e = next_arc_[u]; e != -1; e = edges_[e].next) {
    Edge& arc = edges_[e];
    if (arc.residual <= 0 || level_[arc.to] != level_[u] + 1) continue;
    const int pushed = augment(arc.to, sink, std::min(limit, arc.residual));
    if (pushed > 0) {
      arc.residual -= pushed;
      edges_[e ^ 1].residual += pushed;
      return pushed;
    }
  }
  return 0;
}

int MaxFlow::run(int source, int sink) {
  int total = 0;
  while (build_levels(source, sink)) {
    next_arc_ = head_;
    while (const int pushed = augment(source, sink, std::numeric_limits<int>::max())) {
      total += pushed;
    }
  }
  return total;
}

}  // namespace gridstat
