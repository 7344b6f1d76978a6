#pragma once
// The layout machinery that the controller sets up at start, in this order: the
// asset mediator over the asset set, the layout strings that take every text key
// of a document to the controller's words table (so a document's texts show in the
// shopper's language at the time the document is built), the builder with that
// mediator and those strings and LocalizationHandler as its locale hook, then the
// layout loader, which parses every embedded document into ParsedLayouts.
#include "platform/layoutbuilder/LayoutBuilder.hpp"
#include "src/layouts/AssetMediator.hpp"

#include <memory>

class LayoutMachinery {
 public:
  // The locale the hook is told: the app's faces cover the Latin scripts of its
  // languages.
  inline static const std::string LOCALE = "en_US";

  struct Parts {
    std::shared_ptr<AssetMediator> assetMediator;
    std::shared_ptr<lumo::LayoutBuilder> builder;
  };

  static Parts setUp(std::shared_ptr<lumo::AssetManager> assets);
};
