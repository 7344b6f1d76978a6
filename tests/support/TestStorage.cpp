#include "tests/support/TestStorage.hpp"

#include "src/Game.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <stdexcept>

namespace lumo::testsupport {

std::filesystem::path makeTempFolder(const std::string& prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
  return pattern;
}

void resetController(const std::filesystem::path& storage, const std::string& shopUrl) {
  Game::settings = boost::json::object{};
  Game::l = Lang{};
  Game::lang = "en";
  Game::devicelang = "hu";
  Game::version = "a1.0";
  Game::firstLoaded = false;
  Game::readfromnet.clear();
  Game::maxProdId = 0;
  Game::currCartId.clear();
  Game::loadedTextures.clear();
  Game::screenCalls.clear();
  Game::recordScreenCalls = true;
  Game::shopUrl = shopUrl;
  Game::contentDir = storage / "content";
  Game::catImagesDir = Game::contentDir / Game::shopHost() / "img" / "c";
  std::filesystem::create_directories(Game::catImagesDir);
}

std::string jpegBytes(int width, int height, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, red, green, blue));
  std::string bytes(static_cast<std::size_t>(width) * height * 4 + 4096, '\0');
  SDL_RWops* out = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
  IMG_SaveJPG_RW(surface, out, 0, 90);
  bytes.resize(static_cast<std::size_t>(SDL_RWtell(out)));
  SDL_RWclose(out);
  SDL_FreeSurface(surface);
  return bytes;
}

}  // namespace lumo::testsupport
