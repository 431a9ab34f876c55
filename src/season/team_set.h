#pragma once

#include <array>

#include "season/league.h"

namespace gridstat {

// A set of at most 32 team ids kept in insertion order, with no heap storage.
struct TeamSet {
  std::array<int, kTeams> teams{};
  int count = 0;

  // The caller guarantees room for one more team.
  void add(int team) { teams[count++] = team; }

  // Removes the first entry equal to team, keeping the others in order; an
  // absent team leaves the set unchanged.
  void erase(int team) {
    for (int i = 0; i < count; ++i) {
      if (teams[i] != team) continue;
      for (int j = i + 1; j < count; ++j) teams[j - 1] = teams[j];
      --count;
      return;
    }
  }

  int size() const { return count; }
  int operator[](int i) const { return teams[i]; }
  int& operator[](int i) { return teams[i]; }
  const int* begin() const { return teams.data(); }
  const int* end() const { return teams.data() + count; }
  int* begin() { return teams.data(); }
  int* end() { return teams.data() + count; }
};

}  // namespace gridstat
