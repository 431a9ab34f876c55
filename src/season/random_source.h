#pragma once

#include <span>

namespace gridstat {

// Every random draw of the engine goes through this interface, so that the
// same ranking code runs on R's generator or on a scripted toss sequence.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // An integer drawn uniformly from 0..n-1; n >= 1.
  virtual int uniform_index(int n) = 0;
  // A draw from the standard normal distribution.
  virtual double normal() = 0;
  // One normal draw for every element, in order: the same draws as calling
  // normal() that many times, without a call through the interface each.
  virtual void normals(std::span<double> draws) {
    for (double& z : draws) z = normal();
  }
};

}  // namespace gridstat
