#pragma once
// Helpers several test areas share: a private temporary folder, a controller reset to a
// first start, and JPEG bytes of one colour.
#include <cstdint>
#include <filesystem>
#include <string>

namespace lumo::testsupport {

// A new empty folder under the system's temporary folder, named prefix-XXXXXX.
std::filesystem::path makeTempFolder(const std::string& prefix);

// Resets the controller's shared state to a first start with storage and shop address:
// the state of a new process, but with an empty words table, "hu" as the device language,
// version "a1.0", screen operations recorded and the picture folders under storage/content.
void resetController(const std::filesystem::path& storage, const std::string& shopUrl);
// The same on a state that is reset already, keeping what the fixture set of it.
void prepareController(const std::filesystem::path& storage, const std::string& shopUrl);

// A width x height JPEG (quality 90) filled with one colour, as the shop would send it.
std::string jpegBytes(int width, int height, std::uint8_t red, std::uint8_t green, std::uint8_t blue);

}  // namespace lumo::testsupport
