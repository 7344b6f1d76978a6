#include "src/screens/PageTB.hpp"

#include "platform/display/Event.hpp"
#include "platform/display/Quad.hpp"
#include "src/Game.hpp"
#include "src/utils/ButtonName.hpp"

namespace {
constexpr std::uint32_t kWhite = 0xFFFFFF;
}  // namespace

PageTB::PageTB(Lifetime lifetime, char separator) : lifetime_(lifetime), separator_(separator) {
  addEventListener(lumo::Event::TRIGGERED, [this](lumo::Event& event) { onTriggered(event); });
  addEventListener(lumo::Event::REMOVED_FROM_STAGE, [this](lumo::Event& event) {
    // Only the page's own removal disposes it, not that of one of its children.
    if (lifetime_ != Lifetime::DisposedWhenRemoved) return;
    if (event.targetAs<lumo::DisplayObject>() != this || isDisposed()) return;
    onLeavingStage();
    dispose();
  });
}

void PageTB::addBackground(double width, double height) {
  addChildAt(std::make_shared<lumo::Quad>(width, height, kWhite), 0);
}

void PageTB::addStageBackground() { addBackground(Game::stageWidth, Game::stageHeight); }

std::shared_ptr<lumo::DisplayObject> PageTB::addLayout(const std::string& name, bool trim) {
  return addChild(Game::buildLayout(name, trim, this));
}

std::shared_ptr<lumo::DisplayObject> PageTB::addCentredLayout(const std::string& name, bool trim) {
  auto document = addLayout(name, trim);
  centreOnStage(*document);
  return document;
}

void PageTB::centreOnStage(lumo::DisplayObject& document) { document.setX(Game::documentLeft()); }

void PageTB::onTriggered(lumo::Event& event) {
  auto* button = event.targetAs<lumo::DisplayObject>();
  if (button == nullptr || button == this) return;
  onButton(ButtonName(button->name(), separator_), event);
}
