// libFuzzer target: the bytes of a shop's answer through the app's answer path.
#include "tests/fuzz/AnswerHarness.hpp"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static AnswerHarness harness;
  harness.run({reinterpret_cast<const char*>(data), size});
  return 0;
}
