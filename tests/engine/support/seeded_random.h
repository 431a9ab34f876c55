#pragma once

#include <random>

#include "season/random_source.h"

namespace gridstat::testing {

// A reproducible random source for engine tests that need real draws.
class SeededRandom final : public RandomSource {
 public:
  explicit SeededRandom(unsigned seed) : engine_(seed) {}
  int uniform_index(int n) override {
    return std::uniform_int_distribution<int>(0, n - 1)(engine_);
  }
  double normal() override { return std::normal_distribution<double>()(engine_); }

 private:
  std::mt19937 engine_;
};

}  // namespace gridstat::testing
