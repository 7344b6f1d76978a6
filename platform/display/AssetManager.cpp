/*
 * Loads textures, fonts, texts and bytes through a queue of closures and serves them by name. The
 * enqueue methods only append work; results appear once loadQueue runs the items one per
 * event-loop turn, or loadQueueNow runs them in one go. Items run in queue order, and a later item
 * of the same kind and name replaces the earlier result. Fonts are also registered in the shared
 * FontLibrary, so teardown has to take them out again.
 */
#include "platform/display/AssetManager.hpp"

#include "platform/display/FontLibrary.hpp"
#include "platform/json/Json.hpp"
#include "platform/runtime/FileIO.hpp"
#include "platform/runtime/Runtime.hpp"

#include <algorithm>
#include <cctype>
#include <regex>

namespace lumo {

namespace {

std::string lowerExtension(const std::filesystem::path& file) {
  std::string ext = file.extension().string();
  // The unsigned char parameter matters: tolower is undefined for negative values, which plain
  // char may give for non-ASCII bytes. ".PNG" becomes ".png".
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext;
}

bool isPicture(const std::string& ext) { return ext == ".png" || ext == ".jpg" || ext == ".jpeg"; }
bool isFont(const std::string& ext) { return ext == ".ttf" || ext == ".otf"; }
bool isDocument(const std::string& ext) { return ext == ".json" || ext == ".xml" || ext == ".txt"; }

// One named region of an atlas map, in pixels of the atlas.
struct Region {
  std::string name;
  Rectangle pixels;
};

// A missing field reads as 0.
double numberAt(const boost::json::value& record, std::string_view key) {
  const boost::json::value* field = json::member(record, key);
  return field ? json::toNumber(*field) : 0;
}

std::vector<Region> regionsFromJson(const boost::json::value& map) {
  std::vector<Region> regions;
  const boost::json::value* frames = json::member(map, "frames");
  // The regions may sit under "frames" or directly in the root object.
  const boost::json::value& table = frames && frames->is_object() ? *frames : map;
  if (!table.is_object()) return regions;
  for (const auto& entry : table.as_object()) {
    const boost::json::value* frame = json::member(entry.value(), "frame");
    // Two entry shapes are accepted: a nested "frame" object with x, y, w and h, or a flat entry
    // with x, y, width and height.
    if (frame) {
      regions.push_back({std::string(entry.key()),
                         {numberAt(*frame, "x"), numberAt(*frame, "y"), numberAt(*frame, "w"), numberAt(*frame, "h")}});
    } else if (entry.value().is_object()) {
      regions.push_back({std::string(entry.key()),
                         {numberAt(entry.value(), "x"), numberAt(entry.value(), "y"),
                          numberAt(entry.value(), "width"), numberAt(entry.value(), "height")}});
    }
  }
  return regions;
}

std::vector<Region> regionsFromXml(const std::string& map) {
  std::vector<Region> regions;
  static const std::regex subTexture(R"(<SubTexture\b([^>]*)>)");
  // The pattern itself contains a parenthesis followed by a quote, which would end a plain raw
  // string, hence the "re" delimiter. Attribute values must be in double quotes to match.
  static const std::regex attribute(R"re((\w+)\s*=\s*"([^"]*)")re");
  for (auto it = std::sregex_iterator(map.begin(), map.end(), subTexture); it != std::sregex_iterator(); ++it) {
    std::string attributes = (*it)[1];
    Region region;
    for (auto a = std::sregex_iterator(attributes.begin(), attributes.end(), attribute);
         a != std::sregex_iterator(); ++a) {
      std::string key = (*a)[1], value = (*a)[2];
      // atof gives 0 for text that is not a number, such as the name's value; that result is then
      // unused.
      double number = std::atof(value.c_str());
      if (key == "name") region.name = value;
      if (key == "x") region.pixels.x = number;
      if (key == "y") region.pixels.y = number;
      if (key == "width") region.pixels.width = number;
      if (key == "height") region.pixels.height = number;
    }
    // A region without a name could not be looked up, so it is dropped.
    if (!region.name.empty()) regions.push_back(region);
  }
  return regions;
}

}  // namespace

// A scale factor of zero or less falls back to 1, since region sizes are divided by a texture's
// scale. The alive_ flag lets posted callbacks find out whether this object still exists.
AssetManager::AssetManager(double scaleFactor, EventLoop* loop)
    : scaleFactor_(scaleFactor > 0 ? scaleFactor : 1), loop_(loop), alive_(std::make_shared<bool>(true)) {}

AssetManager::~AssetManager() {
  // A font leaves the shared library only if the library still holds this very object; another
  // font registered since under the same name stays.
  for (const auto& [name, font] : fonts_)
    if (FontLibrary::shared().find(name) == font) FontLibrary::shared().remove(name);
}

void AssetManager::enqueue(const std::filesystem::path& folderOrFile) {
  // The error_code overloads keep a missing or unreadable path from throwing here.
  std::error_code error;
  if (!std::filesystem::is_directory(folderOrFile, error)) {
    enqueueFile(folderOrFile);
    return;
  }
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folderOrFile, error))
    if (entry.is_regular_file(error)) files.push_back(entry.path());
  // Directory order is unspecified, so sorting makes the load order repeatable. The name is the
  // file stem, so "a.jpg" and "a.png" share the key "a" and the later "a.png" wins. Subfolders are
  // not entered.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) enqueueFile(file);
}

// The extension picks the loader now, but the file is read when its item runs. Files with other
// extensions are ignored.
void AssetManager::enqueueFile(const std::filesystem::path& file) {
  const std::string ext = lowerExtension(file);
  const std::string name = file.stem().string();
  if (isPicture(ext)) {
    queue_.push_back([this, file, name] {
      if (auto texture = Texture::fromFile(file, scaleFactor_)) addTexture(name, texture);
    });
  } else if (isFont(ext)) {
    queue_.push_back([this, file, name] {
      auto font = std::make_shared<Font>(name, file);
      fonts_[name] = font;
      FontLibrary::shared().add(font);
    });
  } else if (isDocument(ext)) {
    queue_.push_back([this, file, name] {
      // A file that cannot be read adds no entry and leaves an earlier text of that name in place.
      if (auto text = fileio::readFile(file)) texts_[name] = std::move(*text);
    });
  }
}

void AssetManager::enqueueTextureBytes(const std::string& name, std::string bytes, double scale) {
  queue_.push_back([this, name, bytes = std::move(bytes), scale]() mutable {
    // A scale of zero or less means the manager's own scale factor.
    if (auto texture = Texture::fromBytes(std::move(bytes), scale > 0 ? scale : scaleFactor_))
      addTexture(name, texture);
  });
}

void AssetManager::enqueueTexture(const std::string& name, std::shared_ptr<Texture> texture) {
  queue_.push_back([this, name, texture] { addTexture(name, texture); });
}

void AssetManager::enqueueAtlas(std::shared_ptr<Texture> texture, std::string map) {
  queue_.push_back([this, texture, map = std::move(map)] { addAtlasRegions(texture, map); });
}

void AssetManager::addAtlasRegions(const std::shared_ptr<Texture>& texture, const std::string& map) {
  if (!texture) return;
  auto start = map.find_first_not_of(" \t\r\n");
  // The first character that is not blank decides the format: "<" means XML, anything else is
  // parsed as JSON.
  bool isXml = start != std::string::npos && map[start] == '<';
  std::vector<Region> regions = isXml ? regionsFromXml(map) : regionsFromJson(json::parseOr(map));
  const double scale = texture->scale();
  for (const Region& region : regions) {
    // Maps give pixels while sub-textures are cut in points. At scale 2, a region at x 100 with
    // width 50 becomes x 50 with width 25.
    Rectangle points{region.pixels.x / scale, region.pixels.y / scale, region.pixels.width / scale,
                     region.pixels.height / scale};
    addTexture(region.name, Texture::fromTexture(texture, points));
  }
}

void AssetManager::enqueueBytes(const std::string& name, std::string bytes) {
  queue_.push_back([this, name, bytes = std::move(bytes)]() mutable { bytes_[name] = std::move(bytes); });
}

void AssetManager::enqueueText(const std::string& name, std::string text) {
  queue_.push_back([this, name, text = std::move(text)]() mutable { texts_[name] = std::move(text); });
}

void AssetManager::loadQueue(Progress onProgress) {
  // Shared so that the successive posted steps use one callback object instead of copying it.
  auto progress = std::make_shared<Progress>(std::move(onProgress));
  loading_ = true;
  scheduleNext(progress, numQueuedAssets());
}

void AssetManager::scheduleNext(const std::shared_ptr<Progress>& onProgress, int total) {
  EventLoop& loop = loop_ ? *loop_ : Runtime::current().loop();
  std::weak_ptr<bool> alive = alive_;
  // Posting one item at a time lets the loop do other work between items. The weak flag is checked
  // before this is touched, so a step that fires after destruction does nothing.
  loop.post([this, alive, onProgress, total] {
    if (!alive.expired()) loadNext(onProgress, total);
  });
}

void AssetManager::loadNext(const std::shared_ptr<Progress>& onProgress, int total) {
  if (!queue_.empty()) {
    // The item is moved out of the queue before it runs, so changes to the queue meanwhile cannot
    // destroy the running closure.
    Item item = std::move(queue_.front());
    queue_.pop_front();
    item();
  }
  if (queue_.empty()) {
    // Cleared before the last callback, so that the callback already sees loading as finished. An
    // empty queue also ends here and reports 1.
    loading_ = false;
    if (*onProgress) (*onProgress)(1);
    return;
  }
  int done = total - numQueuedAssets();
  // With a total of 4 and 3 items left this reports 0.25. The cap at 0.99 keeps 1 for the end: 999
  // of 1000 reports 0.99.
  if (*onProgress) (*onProgress)(total > 0 ? std::min(0.99, static_cast<double>(done) / total) : 0);
  scheduleNext(onProgress, total);
}

// Blocks until the queue is empty, without using the event loop or loading_.
void AssetManager::loadQueueNow(const Progress& onProgress) {
  int total = numQueuedAssets();
  int done = 0;
  while (!queue_.empty()) {
    Item item = std::move(queue_.front());
    queue_.pop_front();
    item();
    ++done;
    // Skipped after the last item, because the final 1 follows below. Four items report 0.25, 0.5,
    // 0.75 and 1.
    if (onProgress && !queue_.empty()) onProgress(std::min(0.99, static_cast<double>(done) / total));
  }
  if (onProgress) onProgress(1);
}

std::shared_ptr<Texture> AssetManager::getTexture(const std::string& name) const {
  auto found = textures_.find(name);
  return found == textures_.end() ? nullptr : found->second;
}

std::vector<std::shared_ptr<Texture>> AssetManager::getTextures(const std::string& prefix) const {
  std::vector<std::shared_ptr<Texture>> found;
  for (const auto& name : getTextureNames(prefix)) found.push_back(textures_.at(name));
  return found;
}

// An empty prefix matches every name.
std::vector<std::string> AssetManager::getTextureNames(const std::string& prefix) const {
  std::vector<std::string> names;
  for (const auto& [name, texture] : textures_)
    if (name.starts_with(prefix)) names.push_back(name);
  return names;
}

std::shared_ptr<Font> AssetManager::getFont(const std::string& name) const {
  auto found = fonts_.find(name);
  return found == fonts_.end() ? nullptr : found->second;
}

std::optional<std::string> AssetManager::getText(const std::string& name) const {
  auto found = texts_.find(name);
  if (found == texts_.end()) return std::nullopt;
  return found->second;
}

boost::json::value AssetManager::getObject(const std::string& name) const {
  auto found = texts_.find(name);
  if (found == texts_.end()) return nullptr;
  // The text is parsed anew at each call, so callers should keep the result if they need it often.
  // An unknown name gives a JSON null.
  return json::parseOr(found->second, nullptr);
}

std::optional<std::string> AssetManager::getByteArray(const std::string& name) const {
  auto found = bytes_.find(name);
  if (found == bytes_.end()) return std::nullopt;
  return found->second;
}

void AssetManager::addTexture(const std::string& name, std::shared_ptr<Texture> texture) {
  // A replaced texture is released here but not disposed, so other holders can go on using it.
  textures_[name] = std::move(texture);
}

void AssetManager::removeTexture(const std::string& name, bool dispose) {
  auto found = textures_.find(name);
  if (found == textures_.end()) return;
  // Without the dispose flag only this manager's reference goes; with it, the texture is disposed
  // for its other holders too.
  if (dispose && found->second) found->second->dispose();
  textures_.erase(found);
}

void AssetManager::dispose() {
  // Textures are disposed even if others still hold them, while fonts are just unregistered and
  // released. Queued items that have not run are discarded.
  for (auto& [name, texture] : textures_)
    if (texture) texture->dispose();
  for (const auto& [name, font] : fonts_)
    if (FontLibrary::shared().find(name) == font) FontLibrary::shared().remove(name);
  textures_.clear();
  fonts_.clear();
  texts_.clear();
  bytes_.clear();
  queue_.clear();
  loading_ = false;
}

}  // namespace lumo
