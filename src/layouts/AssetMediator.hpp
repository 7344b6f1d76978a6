#pragma once
// The layout builder's source of outside data, over the controller's asset set:
// textures by name from the set, documents by name from ParsedLayouts ("source").
#include "platform/layoutbuilder/LayoutAssets.hpp"

#include <memory>

namespace lumo {
class AssetManager;
}

class AssetMediator : public lumo::LayoutAssets {
 public:
  explicit AssetMediator(std::shared_ptr<lumo::AssetManager> assets);

  std::shared_ptr<lumo::Texture> texture(const std::string& name) const override;
  const boost::json::value* document(const std::string& name) const override;

 private:
  std::shared_ptr<lumo::AssetManager> assets_;
};
