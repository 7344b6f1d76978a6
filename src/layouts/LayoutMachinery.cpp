/*
 * Builds the connected parts of the layout system and hands them to the caller, who keeps them.
 */
#include "src/layouts/LayoutMachinery.hpp"

#include "src/Game.hpp"
#include "src/layouts/LocalizationHandler.hpp"
#include "src/layouts/ParsedLayouts.hpp"

LayoutMachinery::Parts LayoutMachinery::setUp(std::shared_ptr<lumo::AssetManager> assets) {
  Parts parts;
  parts.assetMediator = std::make_shared<AssetMediator>(std::move(assets));
  lumo::LayoutStrings strings([](const std::string& key) { return Game::l.getLang(key); }, LOCALE);
  parts.builder = std::make_shared<lumo::LayoutBuilder>(parts.assetMediator, std::move(strings));
  parts.builder->setLocaleHook(&LocalizationHandler::handle);
  // Loading can throw on an invalid document, and then no parts are returned.
  ParsedLayouts::load();
  return parts;
}
