#include "flow/max_flow.h"

#include <algorithm>
#include <limits>

namespace gridstat {

// Levels and next arcs are written afresh by every phase of run.
void MaxFlow::reset(int n) {
  edges_.clear();
  head_.assign(n, -1);
  level_.resize(n);
  next_arc_.resize(n);
}

int MaxFlow::add_edge(int from, int to, int capacity) {
  const int id = static_cast<int>(edges_.size());
  edges_.push_back({to, capacity, head_[from]});
  head_[from] = id;
  edges_.push_back({from, 0, head_[to]});
  head_[to] = id + 1;
  return id;
}

// The search stops once the sink has its level: a node not labelled by then
// lies at the sink's level or beyond and cannot lead to it in the level graph,
// so leaving it out changes no path the augmentation takes.
bool MaxFlow::build_levels(int source, int sink) {
  std::fill(level_.begin(), level_.end(), -1);
  queue_.clear();
  level_[source] = 0;
  queue_.push_back(source);
  for (std::size_t i = 0; i < queue_.size(); ++i) {
    const int u = queue_[i];
    const int next_level = level_[u] + 1;
    for (int e = head_[u]; e != -1; e = edges_[e].next) {
      const Edge& arc = edges_[e];
      if (arc.residual > 0 && level_[arc.to] == -1) {
        level_[arc.to] = next_level;
        if (arc.to == sink) return true;
        queue_.push_back(arc.to);
      }
    }
  }
  return false;
}

// Pushes up to limit from u along the level graph and returns what it pushed.
// The paths and their amounts are those of one augmenting path at a time from
// the source, in the same arc order: an arc is left only once it is full or
// what lies behind it is exhausted, so the walk never has to restart at the
// source to find the next path.
int MaxFlow::augment(int u, int sink, int limit) {
  if (u == sink) return limit;
  int pushed_total = 0;
  const int next_level = level_[u] + 1;
  int e = next_arc_[u];
  for (; e != -1; e = edges_[e].next) {
    Edge& arc = edges_[e];
    if (arc.residual <= 0 || level_[arc.to] != next_level) continue;
    const int room = std::min(limit - pushed_total, arc.residual);
    const int pushed = arc.to == sink ? room : augment(arc.to, sink, room);
    if (pushed > 0) {
      arc.residual -= pushed;
      edges_[e ^ 1].residual += pushed;
      pushed_total += pushed;
      if (pushed_total == limit) break;
    }
  }
  next_arc_[u] = e;
  return pushed_total;
}

int MaxFlow::run(int source, int sink) {
  int total = 0;
  while (build_levels(source, sink)) {
    next_arc_ = head_;
    total += augment(source, sink, std::numeric_limits<int>::max());
  }
  return total;
}

}  // namespace gridstat
