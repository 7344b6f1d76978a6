#include "platform/display/AssetManager.hpp"

#include "platform/display/FontLibrary.hpp"

namespace lumo {

AssetManager::AssetManager(double scaleFactor, EventLoop* loop)
    : scaleFactor_(scaleFactor), loop_(loop), alive_(std::make_shared<bool>(true)) {}

AssetManager::~AssetManager() = default;

void AssetManager::enqueue(const std::filesystem::path&) {}
void AssetManager::enqueueTextureBytes(const std::string&, std::string, double) {}
void AssetManager::enqueueTexture(const std::string& name, std::shared_ptr<Texture> texture) {
  queue_.push_back([this, name, texture] { addTexture(name, texture); });
}
void AssetManager::enqueueAtlas(std::shared_ptr<Texture>, std::string) {}
void AssetManager::enqueueBytes(const std::string&, std::string) {}
void AssetManager::enqueueText(const std::string&, std::string) {}
void AssetManager::loadQueue(Progress onProgress) { loadQueueNow(onProgress); }
void AssetManager::loadQueueNow(const Progress& onProgress) {
  while (!queue_.empty()) {
    Item item = std::move(queue_.front());
    queue_.pop_front();
    item();
  }
  if (onProgress) onProgress(1);
}
void AssetManager::loadNext(std::weak_ptr<bool>, std::shared_ptr<Progress>, int) {}
void AssetManager::enqueueFile(const std::filesystem::path&) {}
void AssetManager::addAtlasRegions(const std::shared_ptr<Texture>&, const std::string&) {}

std::shared_ptr<Texture> AssetManager::getTexture(const std::string& name) const {
  auto found = textures_.find(name);
  return found == textures_.end() ? nullptr : found->second;
}

std::vector<std::shared_ptr<Texture>> AssetManager::getTextures(const std::string& prefix) const {
  std::vector<std::shared_ptr<Texture>> found;
  for (const auto& name : getTextureNames(prefix)) found.push_back(textures_.at(name));
  return found;
}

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

boost::json::value AssetManager::getObject(const std::string&) const { return nullptr; }

std::optional<std::string> AssetManager::getByteArray(const std::string& name) const {
  auto found = bytes_.find(name);
  if (found == bytes_.end()) return std::nullopt;
  return found->second;
}

void AssetManager::addTexture(const std::string& name, std::shared_ptr<Texture> texture) {
  textures_[name] = std::move(texture);
}

void AssetManager::removeTexture(const std::string& name, bool dispose) {
  auto found = textures_.find(name);
  if (found == textures_.end()) return;
  if (dispose && found->second) found->second->dispose();
  textures_.erase(found);
}

void AssetManager::dispose() {
  for (auto& [name, texture] : textures_)
    if (texture) texture->dispose();
  for (auto& [name, font] : fonts_) FontLibrary::shared().remove(name);
  textures_.clear();
  fonts_.clear();
  texts_.clear();
  bytes_.clear();
  queue_.clear();
}

}  // namespace lumo
