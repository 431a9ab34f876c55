#pragma once

#include "season/random_source.h"

namespace gridstat::host {

// The engine's random source on R's generator. It loads R's generator state
// when created and saves it back when destroyed, so a routine creates exactly
// one on its stack around the engine call.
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

}  // namespace gridstat::host
