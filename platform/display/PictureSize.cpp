#include "platform/display/PictureSize.hpp"

#include <csetjmp>
#include <cstdint>
#include <cstdio>

#include <jpeglib.h>

namespace lumo {

namespace {

// libjpeg reports a fault by calling error_exit, which must not return: it jumps back
// to the reader, which gives up on the picture.
struct JpegErrors {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

[[noreturn]] void leaveReader(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1); }
void keepQuiet(j_common_ptr) {}

// Only plain C objects live between setjmp and longjmp here.
bool readJpegHeader(const unsigned char* bytes, unsigned long size, jpeg_decompress_struct& info, JpegErrors& errors) {
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = leaveReader;
  errors.manager.output_message = keepQuiet;
  if (setjmp(errors.jump) != 0) return false;
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, bytes, size);
  return jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK;
}

std::optional<PictureSize> jpegSize(std::string_view bytes) {
  jpeg_decompress_struct info{};
  JpegErrors errors{};
  const bool read = readJpegHeader(reinterpret_cast<const unsigned char*>(bytes.data()),
                                   static_cast<unsigned long>(bytes.size()), info, errors);
  std::optional<PictureSize> size;
  if (read)
    size = PictureSize{PictureSize::Kind::Jpeg, static_cast<long>(info.image_width), static_cast<long>(info.image_height)};
  jpeg_destroy_decompress(&info);
  return size;
}

constexpr std::string_view kPngSignature{"\x89PNG\r\n\x1a\n", 8};

std::uint32_t bigEndian32(std::string_view bytes) {
  std::uint32_t n = 0;
  for (char c : bytes.substr(0, 4)) n = (n << 8) | static_cast<unsigned char>(c);
  return n;
}

// The first chunk of a PNG file is IHDR: its length (13), its name, then the width
// and height as 4-byte big-endian numbers.
std::optional<PictureSize> pngSize(std::string_view bytes) {
  if (bytes.size() < 24 || bytes.substr(12, 4) != "IHDR") return std::nullopt;
  return PictureSize{PictureSize::Kind::Png, static_cast<long>(bigEndian32(bytes.substr(16))),
                     static_cast<long>(bigEndian32(bytes.substr(20)))};
}

}  // namespace

std::optional<PictureSize> pictureSizeOf(std::string_view bytes) {
  if (bytes.starts_with(kPngSignature)) return pngSize(bytes);
  if (bytes.starts_with("\xFF\xD8")) return jpegSize(bytes);
  return std::nullopt;
}

}  // namespace lumo
