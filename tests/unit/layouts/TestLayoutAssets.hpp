/*
 * Serves lookups from two in-memory maps filled up front, and answers a name that is in neither
 * with null instead of an error.
 */
#pragma once
// Layout assets for tests: solid-colour textures of the given names and documents
// registered by name.
#include "platform/layoutbuilder/LayoutAssets.hpp"

#include <boost/json.hpp>

#include <initializer_list>
#include <map>
#include <string>

class TestLayoutAssets : public lumo::LayoutAssets {
 public:
  TestLayoutAssets(std::initializer_list<std::string> textureNames) {
    for (const std::string& name : textureNames) textures_[name] = lumo::Texture::fromColor(20, 10, 0x808080);
  }

  // Malformed text throws from the parse; registering a name again replaces its value in place.
  void addDocument(const std::string& name, const std::string& text) { documents_[name] = boost::json::parse(text); }

  std::shared_ptr<lumo::Texture> texture(const std::string& name) const override {
    auto found = textures_.find(name);
    return found == textures_.end() ? nullptr : found->second;
  }
  // The pointer aims into the map, so it is valid only while this object lives; adding other names
  // does not move it.
  const boost::json::value* document(const std::string& name) const override {
    auto found = documents_.find(name);
    return found == documents_.end() ? nullptr : &found->second;
  }

 private:
  std::map<std::string, std::shared_ptr<lumo::Texture>> textures_;
  std::map<std::string, boost::json::value> documents_;
};
