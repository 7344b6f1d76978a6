#pragma once
// A picture for Images and Buttons. Sizes are in points: a texture of scale 2 (the 2x
// asset folder) is half as many points wide as it has pixels. A texture keeps its
// pixels on the CPU until it is first drawn and is uploaded then. After a lost
// rendering context the renderer drops every uploaded texture (releaseGpu) and each is
// uploaded again from what it kept: its CPU pixels, its encoded bytes, its file, its
// colour or its restore function.
// A sub-texture is a region of a parent texture (an atlas) and shares its pixels.
#include "platform/display/Rectangle.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;

namespace lumo {

class Texture {
 public:
  // Takes ownership of the surface; nullptr when surface is nullptr. Such a texture
  // keeps its pixels after upload (to restore them after a lost context) unless it is
  // given a way to make them again (setRestore).
  static std::shared_ptr<Texture> fromSurface(SDL_Surface* surface, double scale = 1);
  // Decodes PNG or JPEG bytes; nullptr when they cannot be decoded.
  static std::shared_ptr<Texture> fromBytes(std::string bytes, double scale = 1);
  // Reads and decodes a picture file; nullptr when it cannot be read or decoded.
  static std::shared_ptr<Texture> fromFile(const std::filesystem::path& file, double scale = 1);
  // A solid rectangle of the given size in points; colour 0xRRGGBB, alpha 0..1.
  static std::shared_ptr<Texture> fromColor(double width, double height, std::uint32_t rgb,
                                            double alpha = 1, double scale = 1);
  // Pixels drawn by `make` now, and again whenever they are needed after they left the
  // CPU (a lost context), so they need not be kept; nullptr when make gives nothing.
  static std::shared_ptr<Texture> fromRebuildable(std::function<SDL_Surface*()> make, double scale = 1);
  // A region (in points of the parent) of another texture.
  static std::shared_ptr<Texture> fromTexture(std::shared_ptr<Texture> parent, Rectangle region);

  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // Size in points.
  double width() const;
  double height() const;
  // Size in pixels.
  int nativeWidth() const;
  int nativeHeight() const;
  double scale() const { return scale_; }

  // A region of a parent texture, or nullptr for a root texture.
  const std::shared_ptr<Texture>& parent() const { return parent_; }
  // The region of the root texture's pixels this texture covers.
  Rectangle pixelRegion() const;

  // Every pixel of the root at full alpha (a decoded JPEG, a solid colour at alpha 1):
  // drawn at full alpha, the texture replaces what lies below without blending.
  bool isOpaque() const;

  // Pixels still held on the CPU (always until first upload).
  bool hasCpuPixels() const;
  // Uploaded to a renderer.
  bool isUploaded() const;
  // Times uploaded (1 after the first draw; more after context losses).
  int uploadCount() const;
  // The root's CPU pixels (nullptr when dropped or disposed); for tests and filters.
  SDL_Surface* surface() const;

  // The uploaded texture for this renderer, uploading first when needed.
  // nullptr when disposed or nothing is left to upload from.
  SDL_Texture* textureFor(SDL_Renderer* renderer);
  // How to make the pixels again (e.g. decode the picture's file); with it the CPU copy
  // leaves memory once uploaded. `make` gives a new surface (or nullptr).
  void setRestore(std::function<SDL_Surface*()> make);

  // Drops the GPU copy (a lost context); the next draw uploads again.
  void releaseGpu();
  // releaseGpu() for every live texture uploaded to `owner` (nullptr: to any renderer).
  static void releaseAllGpu(SDL_Renderer* owner = nullptr);
  // Releases GPU and CPU pixels. Safe to call more than once.
  void dispose();
  bool isDisposed() const;

 private:
  struct Store;
  Texture(std::shared_ptr<Store> store, double scale);

  std::shared_ptr<Store> store_;
  std::shared_ptr<Texture> parent_;
  Rectangle region_;  // in pixels of the root
  double scale_ = 1;
  bool disposed_ = false;
};

}  // namespace lumo
