#pragma once
// A named set of textures, fonts, byte blobs and documents, loaded from queued folders
// and embedded items. Files of a folder are named by their stem: .png/.jpg/.jpeg
// become textures at the manager's scale factor, .ttf/.otf fonts (also registered in
// the shared FontLibrary so TextFields find them), .json/.xml/.txt documents; audio
// and other files are ignored. loadQueue loads one item per event-loop turn and
// reports progress 0..1 (reaching 1 exactly once) through the callback.
#include "platform/display/EventDispatcher.hpp"
#include "platform/display/Font.hpp"
#include "platform/display/Texture.hpp"
#include "platform/runtime/EventLoop.hpp"

#include <boost/json/value.hpp>

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lumo {

class AssetManager : public EventDispatcher {
 public:
  using Progress = std::function<void(double ratio)>;

  // loop: where loading runs (nullptr: the current Runtime's loop at loadQueue).
  explicit AssetManager(double scaleFactor = 1, EventLoop* loop = nullptr);
  ~AssetManager() override;

  double scaleFactor() const { return scaleFactor_; }
  void setScaleFactor(double value) { scaleFactor_ = value; }

  // A folder (every file in it, not recursing) or a single file.
  void enqueue(const std::filesystem::path& folderOrFile);
  // Encoded picture bytes (PNG/JPEG), decoded at load time.
  void enqueueTextureBytes(const std::string& name, std::string bytes, double scale = 0);
  void enqueueTexture(const std::string& name, std::shared_ptr<Texture> texture);
  // An atlas: a texture plus a map of named regions, either JSON
  // ({"frames": {"name": {"frame": {"x":..,"y":..,"w":..,"h":..}}}} or
  // {"name": {"x":..,"y":..,"width":..,"height":..}}) or XML
  // (<TextureAtlas><SubTexture name=".." x=".." y=".." width=".." height=".."/>).
  // Region coordinates are in the texture's pixels.
  void enqueueAtlas(std::shared_ptr<Texture> texture, std::string map);
  void enqueueBytes(const std::string& name, std::string bytes);
  // A text document; JSON documents are also readable as objects.
  void enqueueText(const std::string& name, std::string text);
  int numQueuedAssets() const { return static_cast<int>(queue_.size()); }
  bool isLoading() const { return loading_; }

  // Loads the queue asynchronously; onProgress gets 0..1 and finally 1 once.
  void loadQueue(Progress onProgress);
  // Loads the queue at once (tests, small sets); reports progress the same way.
  void loadQueueNow(const Progress& onProgress = {});

  // nullptr when missing.
  std::shared_ptr<Texture> getTexture(const std::string& name) const;
  // Textures whose names start with prefix, sorted by name.
  std::vector<std::shared_ptr<Texture>> getTextures(const std::string& prefix = "") const;
  std::vector<std::string> getTextureNames(const std::string& prefix = "") const;
  std::shared_ptr<Font> getFont(const std::string& name) const;
  std::optional<std::string> getText(const std::string& name) const;
  // A JSON document parsed; null when missing or not JSON.
  boost::json::value getObject(const std::string& name) const;
  std::optional<std::string> getByteArray(const std::string& name) const;

  void addTexture(const std::string& name, std::shared_ptr<Texture> texture);
  void removeTexture(const std::string& name, bool dispose = true);

  // Disposes every texture, unregisters the fonts and forgets everything.
  void dispose();

 private:
  using Item = std::function<void()>;

  // Runs loadNext at the loop's next turn unless this manager is gone by then.
  void scheduleNext(const std::shared_ptr<Progress>& onProgress, int total);
  void loadNext(const std::shared_ptr<Progress>& onProgress, int total);
  void enqueueFile(const std::filesystem::path& file);
  void addAtlasRegions(const std::shared_ptr<Texture>& texture, const std::string& map);

  double scaleFactor_;
  EventLoop* loop_;
  std::deque<Item> queue_;
  bool loading_ = false;
  std::map<std::string, std::shared_ptr<Texture>> textures_;
  std::map<std::string, std::shared_ptr<Font>> fonts_;
  std::map<std::string, std::string> texts_;
  std::map<std::string, std::string> bytes_;
  std::shared_ptr<bool> alive_;
};

}  // namespace lumo
