/*
 * Loads or draws pictures as ARGB8888 surfaces and uploads them to an SDL renderer on demand. The
 * factory functions put the pixels in a store, mostly with a function that can make them again,
 * and regions cut from a texture share that store. textureFor moves the pixels to the GPU on first
 * use and may then free the CPU copy, so once the GPU copy is dropped the rebuild function has to
 * supply them again. Stores are also listed weakly behind one mutex, which lets releaseAllGpu
 * reach them without keeping them alive.
 */
#include "platform/display/Texture.hpp"

#include "platform/runtime/FileIO.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

namespace lumo {

// Pixels shared by a root texture and its sub-textures.
struct Texture::Store {
  // Null after an upload when rebuild is set, and after release().
  SDL_Surface* pixels = nullptr;             // CPU copy, ARGB8888
  std::function<SDL_Surface*()> rebuild;     // makes the pixels again (may be empty)
  SDL_Texture* gpu = nullptr;
  SDL_Renderer* owner = nullptr;
  int width = 0;
  int height = 0;
  int uploads = 0;
  bool opaque = false;
  // Set when a root texture is disposed, and seen by its regions too.
  bool disposed = false;

  ~Store() { release(); }

  void releaseGpu() {
    if (gpu) SDL_DestroyTexture(gpu);
    gpu = nullptr;
    owner = nullptr;
  }

  void release() {
    releaseGpu();
    if (pixels) SDL_FreeSurface(pixels);
    pixels = nullptr;
  }
};

namespace {

// Every texture store alive, so a lost context can drop all uploads. Guarded, as
// pictures may be turned into textures away from the event thread.
std::mutex& liveStoresMutex() {
  static std::mutex mutex;
  return mutex;
}

std::vector<std::weak_ptr<void>>& liveStores() {
  static std::vector<std::weak_ptr<void>> stores;
  return stores;
}

// A surface in ARGB8888 (the original is freed); nullptr stays nullptr.
SDL_Surface* normalized(SDL_Surface* surface) {
  // The input is used up on each path: handed back as it is, or freed even when the conversion
  // fails and nullptr is returned.
  if (!surface || surface->format->format == SDL_PIXELFORMAT_ARGB8888) return surface;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(surface);
  return converted;
}

// SDL reads the bytes in place, so they must outlive this call. The 1 makes IMG_Load_RW close the
// stream, on failure too.
SDL_Surface* decode(const std::string& bytes) {
  SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!stream) return nullptr;
  return normalized(IMG_Load_RW(stream, 1));
}

// Every pixel of an ARGB8888 surface at full alpha. A row's pixels are and-ed together
// (a loop the compiler vectorizes), so a large picture costs microseconds.
bool everyPixelOpaque(const SDL_Surface* surface) {
  for (int y = 0; y < surface->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
    // The top byte stays 0xFF only if each pixel has it: a single pixel with alpha 0x80 leaves
    // 0x80, and the picture counts as not opaque.
    Uint32 all = 0xFFFFFFFF;
    for (int x = 0; x < surface->w; ++x) all &= row[x];
    if ((all >> 24) != 0xFF) return false;
  }
  return true;
}

SDL_Surface* solid(int width, int height, std::uint32_t rgb, double alpha) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return nullptr;
  // Alpha 0.5 gives lround(127.5) = 128, so the top byte is 0x80. The fill writes the value as it
  // is, without blending.
  auto a = static_cast<Uint32>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255));
  SDL_FillRect(surface, nullptr, (a << 24) | (rgb & 0xFFFFFFu));
  return surface;
}

}  // namespace

// The store must not be null. region_ reads store_, which is already set because the class
// declares it first.
Texture::Texture(std::shared_ptr<Store> store, double scale)
    : store_(std::move(store)), region_{0, 0, static_cast<double>(store_->width),
                                        static_cast<double>(store_->height)},
      scale_(scale > 0 ? scale : 1) {}

Texture::~Texture() = default;

namespace {

// A template because Store is a private type of Texture: only the member functions can name it,
// and they pass it in. The surface must not be null, and the store owns it from here on.
template <typename Store>
std::shared_ptr<Store> newStore(SDL_Surface* pixels, std::function<SDL_Surface*()> rebuild) {
  auto store = std::make_shared<Store>();
  store->pixels = pixels;
  store->rebuild = std::move(rebuild);
  store->width = pixels->w;
  store->height = pixels->h;
  // Worked out now, while the pixels are sure to be on the CPU; later rebuilds don't change it.
  store->opaque = everyPixelOpaque(pixels);
  std::lock_guard lock(liveStoresMutex());
  auto& live = liveStores();
  // Sweeping dead entries on each creation keeps the list from growing with textures long gone.
  std::erase_if(live, [](const std::weak_ptr<void>& s) { return s.expired(); });
  live.push_back(store);
  return store;
}

}  // namespace

std::shared_ptr<Texture> Texture::fromSurface(SDL_Surface* surface, double scale) {
  surface = normalized(surface);
  if (!surface) return nullptr;
  return std::shared_ptr<Texture>(new Texture(newStore<Store>(surface, {}), scale));
}

std::shared_ptr<Texture> Texture::fromBytes(std::string bytes, double scale) {
  SDL_Surface* surface = decode(bytes);
  if (!surface) return nullptr;
  auto rebuild = [bytes = std::move(bytes)] { return decode(bytes); };
  return std::shared_ptr<Texture>(new Texture(newStore<Store>(surface, rebuild), scale));
}

std::shared_ptr<Texture> Texture::fromFile(const std::filesystem::path& file, double scale) {
  auto bytes = fileio::readFile(file);
  if (!bytes) return nullptr;
  SDL_Surface* surface = decode(*bytes);
  if (!surface) return nullptr;
  auto rebuild = [file] {
    auto again = fileio::readFile(file);
    return again ? decode(*again) : nullptr;
  };
  return std::shared_ptr<Texture>(new Texture(newStore<Store>(surface, rebuild), scale));
}

// Sizes round up to whole pixels, at least 1: a width of 10.2 at scale 2 becomes 21 pixels, and
// width() then reports 10.5 points.
std::shared_ptr<Texture> Texture::fromColor(double width, double height, std::uint32_t rgb,
                                            double alpha, double scale) {
  if (scale <= 0) scale = 1;
  int w = std::max(1, static_cast<int>(std::ceil(width * scale)));
  int h = std::max(1, static_cast<int>(std::ceil(height * scale)));
  SDL_Surface* surface = solid(w, h, rgb, alpha);
  if (!surface) return nullptr;
  auto rebuild = [w, h, rgb, alpha] { return solid(w, h, rgb, alpha); };
  return std::shared_ptr<Texture>(new Texture(newStore<Store>(surface, rebuild), scale));
}

std::shared_ptr<Texture> Texture::fromRebuildable(std::function<SDL_Surface*()> make, double scale) {
  if (!make) return nullptr;
  SDL_Surface* surface = normalized(make());
  if (!surface) return nullptr;
  auto rebuild = [make = std::move(make)] { return normalized(make()); };
  return std::shared_ptr<Texture>(new Texture(newStore<Store>(surface, rebuild), scale));
}

// Regions nest, as the offset adds to the parent's own: with a parent at pixel (100, 40) and scale
// 2, the region (10, 5, 30, 20) becomes (120, 50, 60, 40) in root pixels. Nothing clips it to the
// parent.
std::shared_ptr<Texture> Texture::fromTexture(std::shared_ptr<Texture> parent, Rectangle region) {
  if (!parent) return nullptr;
  std::shared_ptr<Texture> sub(new Texture(parent->store_, parent->scale_));
  double s = parent->scale_;
  sub->region_ = {parent->region_.x + region.x * s, parent->region_.y + region.y * s,
                  region.width * s, region.height * s};
  sub->parent_ = std::move(parent);
  return sub;
}

double Texture::width() const { return region_.width / scale_; }
double Texture::height() const { return region_.height / scale_; }
int Texture::nativeWidth() const { return static_cast<int>(std::lround(region_.width)); }
int Texture::nativeHeight() const { return static_cast<int>(std::lround(region_.height)); }
Rectangle Texture::pixelRegion() const { return region_; }

bool Texture::isOpaque() const { return store_->opaque; }
bool Texture::hasCpuPixels() const { return store_->pixels != nullptr; }
bool Texture::isUploaded() const { return store_->gpu != nullptr; }
int Texture::uploadCount() const { return store_->uploads; }
SDL_Surface* Texture::surface() const { return store_->pixels; }
bool Texture::isDisposed() const { return disposed_ || store_->disposed; }

SDL_Texture* Texture::textureFor(SDL_Renderer* renderer) {
  Store& s = *store_;
  if (isDisposed() || !renderer) return nullptr;
  if (s.gpu && s.owner == renderer) return s.gpu;
  // A copy made for another renderer can't be used here, so it goes before a new one is made.
  s.releaseGpu();
  if (!s.pixels && s.rebuild) s.pixels = s.rebuild();
  if (!s.pixels) return nullptr;
  s.gpu = SDL_CreateTextureFromSurface(renderer, s.pixels);
  // The CPU pixels are still held at this point, so a later draw can try again.
  if (!s.gpu) return nullptr;
  SDL_SetTextureBlendMode(s.gpu, SDL_BLENDMODE_BLEND);
  s.owner = renderer;
  ++s.uploads;
  // Pixels that can be rebuilt leave the CPU once they are on the GPU.
  if (s.rebuild) {
    SDL_FreeSurface(s.pixels);
    s.pixels = nullptr;
  }
  return s.gpu;
}

void Texture::releaseGpu() { store_->releaseGpu(); }

// The new pixels should match the first ones in size, because the stored size, the regions and the
// opaque flag stay as they were. Pixels not yet uploaded are kept, since they are the source for
// the first upload.
void Texture::setRestore(std::function<SDL_Surface*()> make) {
  if (!make) return;
  store_->rebuild = [make = std::move(make)] { return normalized(make()); };
  if (store_->gpu && store_->pixels) {
    SDL_FreeSurface(store_->pixels);
    store_->pixels = nullptr;
  }
}

// SDL_DestroyRenderer frees its textures too, so call this before it, while the handles are still
// valid.
void Texture::releaseAllGpu(SDL_Renderer* owner) {
  std::lock_guard lock(liveStoresMutex());
  for (const auto& weak : liveStores()) {
    auto store = std::static_pointer_cast<Store>(weak.lock());
    if (store && (!owner || store->owner == owner)) store->releaseGpu();
  }
}

void Texture::dispose() {
  disposed_ = true;
  // Only this region is marked; the root and its other regions go on drawing.
  if (parent_) return;  // a region never frees its atlas
  store_->disposed = true;
  store_->release();
}

}  // namespace lumo
