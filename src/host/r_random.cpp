/*
 * Forwards each draw to R's C generator functions, so the values depend on R's seed and the order
 * of the calls.
 */
#include "host/r_random.h"

#include "host/r_api.h"

namespace gridstat::host {

RRandom::RRandom() { cpp11::safe[GetRNGstate](); }

RRandom::~RRandom() { PutRNGstate(); }

int RRandom::uniform_index(int n) { return static_cast<int>(R_unif_index(static_cast<double>(n))); }

double RRandom::normal() { return norm_rand(); }

void RRandom::normals(std::span<double> draws) {
  for (double& z : draws) z = norm_rand();
}

}  // namespace gridstat::host
