#pragma once
// The layout machinery that the controller sets up at start, in this order: the
// asset mediator over the asset set, the layout strings table from the embedded
// "strings" document with the locale "en_US", the builder with that mediator and
// table and LocalizationHandler as its locale hook, then the layout loader, which
// parses every embedded document into ParsedLayouts.
#include "platform/layoutbuilder/LayoutBuilder.hpp"
#include "src/layouts/AssetMediator.hpp"

#include <memory>

class LayoutMachinery {
 public:
  inline static const std::string LOCALE = "en_US";

  struct Parts {
    std::shared_ptr<AssetMediator> assetMediator;
    std::shared_ptr<lumo::LayoutBuilder> builder;
  };

  static Parts setUp(std::shared_ptr<lumo::AssetManager> assets);
};
