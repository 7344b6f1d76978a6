#pragma once
// Shows a picture from an address: "http://" and "https://" sources are downloaded
// through the runtime's transport, anything else is read as a local file; the bytes
// are decoded off the event thread (PictureDecoder) into a texture that the loader
// owns. Loading starts when the control validates (so validate() starts it at once,
// even off the display tree) and ends with "complete" or "ioError" on the loader
// (neither bubbles). With the aspect ratio kept, a width alone makes the height follow
// the picture (and a height alone the width); with both the picture is fitted inside
// and centred. Without a size the loader takes the picture's own. A loader disposed
// or given another source before an answer arrives ignores that answer.
// With a cache file, a remote source is read from that file when it exists and its
// download is written there otherwise; a cache file that cannot be decoded is dropped
// and the source downloaded again.
#include "platform/controls/Control.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/PictureDecoder.hpp"
#include "platform/display/Texture.hpp"
#include "platform/net/HttpTransport.hpp"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace lumo {

class ImageLoader : public Control {
 public:
  inline static const std::string IO_ERROR = "ioError";

  ImageLoader();
  ~ImageLoader() override;

  const std::string& source() const { return source_; }
  // Forgets the current picture and loads the new source at the next validation.
  void setSource(std::string source);
  // The cache file of the next remote source (empty: none); set before setSource.
  void setCacheFile(std::filesystem::path file) { cacheFile_ = std::move(file); }
  const std::filesystem::path& cacheFile() const { return cacheFile_; }
  bool maintainAspectRatio() const { return maintainAspectRatio_; }
  void setMaintainAspectRatio(bool value);
  // Draws the picture on whole pixels.
  bool pixelSnapping() const { return pixelSnapping_; }
  void setPixelSnapping(bool value);

  bool isLoaded() const { return texture_ != nullptr; }
  bool isLoading() const { return loading_; }
  // The last load of the source ended with "ioError".
  bool hasFailed() const { return failed_; }
  // Loads the source again after a failure (nothing otherwise).
  void reload();
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  // The picture's own size in points (0 until it has arrived).
  double originalSourceWidth() const;
  double originalSourceHeight() const;

  // Takes the picture off and disposes its texture.
  void releaseTexture();
  void dispose() override;

 protected:
  void draw() override;

 private:
  void startLoading();
  void download();
  void readLocalFile();
  void readCacheFile();
  void cancelLoading();
  void receiveBytes(std::uint64_t generation, std::string bytes);
  PictureDecoder::Done whenDecoded(std::uint64_t generation);
  void receivePicture(std::uint64_t generation, std::shared_ptr<Texture> texture);
  void fail(std::uint64_t generation);
  void showPicture(std::shared_ptr<Texture> texture);
  void fitPicture(double width, double height);
  double naturalWidth() const;
  double naturalHeight() const;

  std::string source_;
  std::filesystem::path cacheFile_;
  bool maintainAspectRatio_ = true;
  bool pixelSnapping_ = false;
  bool loading_ = false;
  bool needsLoad_ = false;
  bool failed_ = false;
  std::uint64_t generation_ = 0;
  net::HttpTransport* transport_ = nullptr;
  net::HttpTransport::RequestId request_ = 0;
  std::shared_ptr<Texture> texture_;
  std::shared_ptr<Image> image_;
};

}  // namespace lumo
