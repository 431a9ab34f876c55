#pragma once

#include "season/random_source.h"

namespace gridstat::host {

// The engine's random source on R's generator. It loads R's generator state
// when created and saves it back when destroyed; routines make it through
// with_r_random only.
class RRandom final : public RandomSource {
 public:
  RRandom();
  ~RRandom() override;
  RRandom(const RRandom&) = delete;
  RRandom& operator=(const RRandom&) = delete;

  int uniform_index(int n) override;
  double normal() override;
  void normals(std::span<double> draws) override;
};

// Runs engine(random) on R's generator, loaded just before the engine starts
// and saved back as soon as it returns or fails, so that R draws next from
// where the engine stopped.
template <class Engine>
decltype(auto) with_r_random(Engine&& engine) {
  RRandom random;
  return engine(random);
}

}  // namespace gridstat::host
