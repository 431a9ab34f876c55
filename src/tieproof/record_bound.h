#pragma once

namespace gridstat {

// The half-wins that `team` takes from its open games against `opponents`
// lie in [low, high]. `total` marks the record over all open opponents of
// the team; `crossing` is written by the feasibility test: the record
// overlapped another record of its team without nesting and was left out of
// the first pass.
struct RecordBound {
  int team = 0;
  unsigned opponents = 0;
  int low = 0;
  int high = 0;
  bool total = false;
  bool crossing = false;
};

}  // namespace gridstat
