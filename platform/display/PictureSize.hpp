#pragma once
// The kind and pixel size a JPEG or PNG picture declares in its header, read without
// decoding it, so that a decoder can refuse a picture too large to hold before it
// allocates, and then decode it as that kind only.
#include <optional>
#include <string_view>

namespace lumo {

struct PictureSize {
  enum class Kind { Jpeg, Png };
  Kind kind = Kind::Jpeg;
  long width = 0;
  long height = 0;
};

// Nothing when the bytes are neither a JPEG nor a PNG picture with a readable header.
std::optional<PictureSize> pictureSizeOf(std::string_view bytes);

}  // namespace lumo
