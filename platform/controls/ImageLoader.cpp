/*
 * Carries a picture from its source to a fitted child image. draw() starts a pending load, which
 * reads a local file, reads the cache file or downloads; these routes meet in receivePicture(), or
 * end in fail(). Starting and cancelling both raise generation_, and callbacks carry the number
 * they began with, so an answer to an abandoned load no longer matches and is dropped. Once a
 * texture is there, draw() only measures and fits it.
 */
#include "platform/controls/ImageLoader.hpp"

#include "platform/display/PictureDecoder.hpp"
#include "platform/runtime/Runtime.hpp"

#include <algorithm>

namespace lumo {

namespace {
bool isRemote(const std::string& source) { return source.starts_with("http://") || source.starts_with("https://"); }
}  // namespace

ImageLoader::ImageLoader() = default;

ImageLoader::~ImageLoader() { cancelLoading(); }

void ImageLoader::setSource(std::string source) {
  // Setting the same source again does nothing, even after a failure; reload() is the way to
  // retry.
  if (source == source_) return;
  cancelLoading();
  releaseTexture();
  failed_ = false;
  source_ = std::move(source);
  // An empty source clears the picture and leaves nothing to load.
  needsLoad_ = !source_.empty();
  invalidate(DATA);
}

void ImageLoader::setMaintainAspectRatio(bool value) {
  maintainAspectRatio_ = value;
  invalidate(SIZE);
}

void ImageLoader::setPixelSnapping(bool value) {
  pixelSnapping_ = value;
  invalidate(SIZE);
}

double ImageLoader::originalSourceWidth() const { return texture_ ? texture_->width() : 0; }
double ImageLoader::originalSourceHeight() const { return texture_ ? texture_->height() : 0; }

void ImageLoader::draw() {
  if (needsLoad_) startLoading();
  const double width = resolveWidth(naturalWidth());
  const double height = resolveHeight(naturalHeight());
  setMeasuredSize(width, height);
  fitPicture(width, height);
}

// The size the loader takes without explicit sides: the picture's, or the side that
// follows the picture's proportions from the explicit one.
double ImageLoader::naturalWidth() const {
  if (!texture_) return 0;
  // With only a height of 50 set, a 200 x 100 picture gives 50 * 200 / 100 = 100 as the width.
  if (maintainAspectRatio_ && explicitHeight() && !explicitWidth() && texture_->height() > 0)
    return *explicitHeight() * texture_->width() / texture_->height();
  return texture_->width();
}

double ImageLoader::naturalHeight() const {
  if (!texture_) return 0;
  if (maintainAspectRatio_ && explicitWidth() && !explicitHeight() && texture_->width() > 0)
    return *explicitWidth() * texture_->height() / texture_->width();
  return texture_->height();
}

void ImageLoader::fitPicture(double width, double height) {
  // draw() also runs before a picture has arrived, and the divisions below need sides above zero.
  if (!image_ || !texture_ || texture_->width() <= 0 || texture_->height() <= 0) return;
  double shownWidth = width;
  double shownHeight = height;
  if (maintainAspectRatio_) {
    // The smaller ratio makes both sides fit: a 200 x 100 picture in 100 x 100 gets min(0.5, 1) =
    // 0.5, is shown as 100 x 50 and sits 25 down.
    const double scale = std::min(width / texture_->width(), height / texture_->height());
    shownWidth = texture_->width() * scale;
    shownHeight = texture_->height() * scale;
  }
  image_->setPixelSnapping(pixelSnapping_);
  image_->setScaleX(shownWidth / texture_->width());
  image_->setScaleY(shownHeight / texture_->height());
  image_->setPosition((width - shownWidth) / 2, (height - shownHeight) / 2);
}

void ImageLoader::reload() {
  if (!failed_ || source_.empty() || isDisposed()) return;
  needsLoad_ = true;
  invalidate(DATA);
  // Validating here starts the load at once through draw(); startLoading() then clears failed_.
  validate();
}

void ImageLoader::startLoading() {
  // Cleared first, so that later redraws, such as those for a new size, do not start the load
  // again.
  needsLoad_ = false;
  failed_ = false;
  loading_ = true;
  ++generation_;
  // With an error code, exists() gives false instead of throwing when the path cannot be checked,
  // and the source is downloaded.
  std::error_code error;
  if (!isRemote(source_))
    readLocalFile();
  else if (!cacheFile_.empty() && std::filesystem::exists(cacheFile_, error))
    readCacheFile();
  else
    download();
}

void ImageLoader::download() {
  const std::uint64_t generation = generation_;
  std::weak_ptr<ImageLoader> self = weakAs<ImageLoader>();
  // Kept because request_ has to be cancelled on the same transport that issued it.
  transport_ = &Runtime::current().http();
  request_ = transport_->download(source_, [self, generation](const net::HttpResult& result) {
    auto loader = self.lock();
    if (!loader) return;
    loader->request_ = 0;
    if (result.outcome == net::Outcome::Answer)
      loader->receiveBytes(generation, result.body);
    else
      loader->fail(generation);
  });
}

void ImageLoader::readLocalFile() {
  PictureDecoder::shared().decodeFile(source_, Runtime::current().loop(), whenDecoded(generation_));
}

// A cache file that does not decode is gone by then (the decoder drops it): the
// source is downloaded into its place.
void ImageLoader::readCacheFile() {
  const std::uint64_t generation = generation_;
  std::weak_ptr<ImageLoader> self = weakAs<ImageLoader>();
  PictureDecoder::shared().decode(cacheFile_, Runtime::current().loop(), [self, generation](std::shared_ptr<Texture> texture) {
    auto loader = self.lock();
    // Checked here as well as in receivePicture(), since a stale null result would otherwise begin
    // a download for an abandoned load.
    if (!loader || generation != loader->generation_ || loader->isDisposed()) return;
    if (texture)
      loader->receivePicture(generation, std::move(texture));
    else
      loader->download();
  });
}

// The decoded picture for the load of `generation`, held by weak_ptr: a loader gone,
// disposed or given another source by then ignores it.
PictureDecoder::Done ImageLoader::whenDecoded(std::uint64_t generation) {
  std::weak_ptr<ImageLoader> self = weakAs<ImageLoader>();
  return [self, generation](std::shared_ptr<Texture> texture) {
    if (auto loader = self.lock()) loader->receivePicture(generation, std::move(texture));
  };
}

void ImageLoader::cancelLoading() {
  // Decoding is not cancelled here; raising the number is what makes its late result be ignored.
  ++generation_;
  loading_ = false;
  if (request_ != 0 && transport_ != nullptr) transport_->cancel(request_);
  request_ = 0;
}

void ImageLoader::receiveBytes(std::uint64_t generation, std::string bytes) {
  if (generation != generation_ || isDisposed()) return;
  // The cache path is passed along with the bytes, and both branches report through the same
  // whenDecoded() callback.
  if (!cacheFile_.empty())
    PictureDecoder::shared().store(cacheFile_, std::move(bytes), Runtime::current().loop(), whenDecoded(generation));
  else
    PictureDecoder::shared().decodeBytes(std::move(bytes), Runtime::current().loop(), whenDecoded(generation));
}

void ImageLoader::receivePicture(std::uint64_t generation, std::shared_ptr<Texture> texture) {
  if (generation != generation_ || isDisposed()) return;
  if (!texture) {
    fail(generation);
    return;
  }
  // The state is settled and the picture fitted before the event goes out, so listeners see a
  // finished load.
  loading_ = false;
  showPicture(std::move(texture));
  dispatchEventWith(Event::COMPLETE);
}

void ImageLoader::fail(std::uint64_t generation) {
  if (generation != generation_ || isDisposed()) return;
  loading_ = false;
  failed_ = true;
  dispatchEventWith(IO_ERROR);
}

void ImageLoader::showPicture(std::shared_ptr<Texture> texture) {
  texture_ = std::move(texture);
  image_ = std::make_shared<Image>(texture_);
  // No earlier image can still be a child: setSource() released it, and reload() runs only after a
  // failure.
  addChild(image_);
  invalidate(SIZE);
  validate();
}

void ImageLoader::releaseTexture() {
  // The image leaves the display list before its texture is disposed, so it cannot be drawn with a
  // dead one.
  if (image_) removeChild(image_.get());
  image_.reset();
  if (texture_) texture_->dispose();
  texture_.reset();
  invalidate(SIZE);
}

void ImageLoader::dispose() {
  // Cancelling first raises generation_, so no pending answer can bring a picture back after the
  // release.
  cancelLoading();
  releaseTexture();
  Control::dispose();
}

}  // namespace lumo
