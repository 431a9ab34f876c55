#pragma once

namespace gridstat {

// Outcome codes of the berth questions.
inline constexpr int kAlways = 0;  // X gets the berth in every consistent completion
inline constexpr int kNever = 1;   // X never gets it
inline constexpr int kEither = 2;  // both can happen, or neither was proved
inline constexpr int kNoCase = 3;  // no consistent case was found at all

// What the branches of a berth search have seen: some way of breaking the
// tie gives X the berth (reach), some way leaves X without it (miss).
struct Berth {
  bool reach = false;
  bool miss = false;

  Berth& operator|=(Berth other) {
    reach = reach || other.reach;
    miss = miss || other.miss;
    return *this;
  }
};

// The outcome code of what a berth search has seen.
inline int outcome_of(const Berth& berth) {
  if (berth.reach) return berth.miss ? kEither : kAlways;
  return berth.miss ? kNever : kNoCase;
}

}  // namespace gridstat
