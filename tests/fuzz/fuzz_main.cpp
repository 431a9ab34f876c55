#include <cstddef>
#include <cstdint>

#include "fuzz_input.h"

// Every target reads its call from the bytes and draws from a generator
// seeded by their first word.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  gridstat::fuzz::FuzzBytes in(data, size);
  gridstat::testing::SeededRandom random(in.word());
  gridstat::fuzz::fuzz_one(in, random);
  return 0;
}
