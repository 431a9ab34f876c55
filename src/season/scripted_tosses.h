#pragma once

#include <span>
#include <vector>

#include "season/random_source.h"

namespace gridstat {

// Replays a script of coin-toss outcomes and records every toss made, so that
// the clinching analysis can branch on each toss that had a real choice.
class ScriptedTosses final : public RandomSource {
 public:
  explicit ScriptedTosses(std::span<const int> script) : script(script) {}

  // Past the end of the script every toss falls to the first option.
  int uniform_index(int n) override;
  double normal() override;

  std::span<const int> script;
  std::vector<int> outcomes;  // every value returned so far, in call order
  std::vector<int> sizes;     // the n of every call, parallel to outcomes
};

}  // namespace gridstat
