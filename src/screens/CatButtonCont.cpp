/*
 * Lays the strip button down first and the "categButton" layout over it, then passes the owner's
 * text to the title, its name to the strip button and its objects to the group.
 */
#include "src/screens/CatButtonCont.hpp"

#include "platform/controls/Label.hpp"
#include "platform/controls/LayoutGroup.hpp"
#include "platform/display/AssetManager.hpp"
#include "platform/display/Button.hpp"
#include "platform/display/Event.hpp"
#include "src/Game.hpp"

CatButtonCont::CatButtonCont() {
  auto white = Game::assets->getTexture("white");
  // The pressed look is the same texture, so the strip does not shrink.
  stripButton_ = addChild(std::make_shared<lumo::Button>(white, "", white));
  stripButton_->setWidth(STRIP_WIDTH);
  stripButton_->setHeight(STRIP_HEIGHT);
  addChild(Game::buildLayout("categButton", true, this));
  // The layout fields are filled while the layout is built, so they can be used from here on.
  _textCont->setTouchable(false);
  _cattext->setTouchable(false);
  // Since removal disposes the block, it cannot be taken out and added again; make a new one
  // instead.
  addEventListener(lumo::Event::REMOVED, [this](lumo::Event&) { dispose(); });
}

void CatButtonCont::declareLayoutFields(lumo::LayoutFields& fields) {
  fields.add("_textCont", _textCont).add("_cattext", _cattext).add("_catButtonLayout", _catButtonLayout);
}

void CatButtonCont::text(const std::string& value) { _cattext->setText(value); }

void CatButtonCont::setname(const std::string& value) { stripButton_->setName(value); }

void CatButtonCont::addToLayout(std::shared_ptr<lumo::DisplayObject> object, int position) {
  if (position >= 0) {
    _catButtonLayout->addChildAt(std::move(object), position);
  } else {
    _catButtonLayout->addChild(std::move(object));
  }
}
