// libFuzzer target: downloaded bytes through the picture decoder.
#include "tests/fuzz/PictureHarness.hpp"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static PictureHarness harness;
  harness.run({reinterpret_cast<const char*>(data), size});
  return 0;
}
