/*
 * Answers the layout builder's lookups from two places: textures come from the set passed in,
 * giving nullptr without one, while documents come from the shared ParsedLayouts.
 */
#include "src/layouts/AssetMediator.hpp"

#include "platform/display/AssetManager.hpp"
#include "src/layouts/ParsedLayouts.hpp"

AssetMediator::AssetMediator(std::shared_ptr<lumo::AssetManager> assets) : assets_(std::move(assets)) {}

std::shared_ptr<lumo::Texture> AssetMediator::texture(const std::string& name) const {
  return assets_ ? assets_->getTexture(name) : nullptr;
}

const boost::json::value* AssetMediator::document(const std::string& name) const {
  return ParsedLayouts::get(name);
}
