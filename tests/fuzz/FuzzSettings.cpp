// libFuzzer target: the bytes of the settings file the app finds at start.
#include "tests/fuzz/SettingsHarness.hpp"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static SettingsHarness harness;
  harness.run({reinterpret_cast<const char*>(data), size});
  return 0;
}
