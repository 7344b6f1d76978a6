#pragma once
// The file bytes of pictures of one colour, as the shop or a test would hand them over.
#include <cstdint>
#include <string>

namespace lumo::testsupport {

enum class PictureFormat { Jpeg, Png, Bmp };

// A width x height picture filled with one colour (0xAARRGGBB) in the format, as SDL_image
// writes it; empty if it could not be written.
std::string pictureBytes(PictureFormat format, int width, int height, std::uint32_t argb, int jpegQuality = 90);

}  // namespace lumo::testsupport
