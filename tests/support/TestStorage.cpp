/*
 * Prepares the surroundings of a test: a folder of its own on disk, fixed values in the
 * controller's static members, and one-colour pictures. A reset first replaces the whole state and
 * then runs the same preparation that can be called alone.
 */
#include "tests/support/TestStorage.hpp"

#include "src/Game.hpp"
#include "tests/support/PictureBytes.hpp"

#include <cstdlib>
#include <stdexcept>

namespace lumo::testsupport {

std::filesystem::path makeTempFolder(const std::string& prefix) {
  // mkdtemp replaces the six X in this string itself, so the pattern must be writable and
  // afterwards holds the real folder name.
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
  return pattern;
}

void resetController(const std::filesystem::path& storage, const std::string& shopUrl) {
  Game::state = AppState{};
  prepareController(storage, shopUrl);
}

void prepareController(const std::filesystem::path& storage, const std::string& shopUrl) {
  // Without the app's own words table a text shows as its key, which the tests name.
  Game::l = Lang{};
  Game::devicelang = "hu";
  Game::version = "a1.0";
  Game::recordScreenCalls = true;
  Game::shopUrl = shopUrl;
  Game::contentDir = storage / "content";
  // Built from contentDir, so it must follow that assignment; create_directories then makes the
  // parents too.
  Game::catImagesDir = Game::contentDir / Game::shopHost() / "img" / "c";
  std::filesystem::create_directories(Game::catImagesDir);
}

std::string jpegBytes(int width, int height, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  // Each byte is widened before its shift: 0x12, 0x34, 0x56 give 0xFF123456, fully opaque.
  const std::uint32_t argb = 0xFF000000u | std::uint32_t{red} << 16 | std::uint32_t{green} << 8 | blue;
  return pictureBytes(PictureFormat::Jpeg, width, height, argb, 90);
}

}  // namespace lumo::testsupport
