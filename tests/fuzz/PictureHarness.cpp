/*
 * Hands a copy of the bytes to the shared decoder, waits for it to finish, then turns the loop
 * once so the callback can run. It throws unless that gave exactly one answer.
 */
#include "tests/fuzz/PictureHarness.hpp"

#include "platform/display/PictureDecoder.hpp"
#include "platform/display/Texture.hpp"

#include <memory>
#include <stdexcept>
#include <string>

PictureHarness::PictureHarness() : loop_(clock_) {}

void PictureHarness::run(std::string_view bytes) {
  lumo::PictureDecoder& decoder = lumo::PictureDecoder::shared();
  int answers = 0;
  std::shared_ptr<lumo::Texture> picture;
  decoder.decodeBytes(std::string(bytes), loop_, [&](std::shared_ptr<lumo::Texture> texture) {
    ++answers;
    picture = std::move(texture);
  });
  decoder.waitIdle();
  loop_.runOnce();
  if (answers != 1) throw std::runtime_error("the decoder answered " + std::to_string(answers) + " times");
  // No picture at all passes: refusing the bytes is a valid answer.
  if (picture && (picture->nativeWidth() > decoder.maxSide() || picture->nativeHeight() > decoder.maxSide()))
    throw std::runtime_error("the decoder gave a picture beyond its side limit");
}
