#pragma once
// One block of the categories screen (and a sub-category strip of the product list):
// a title strip over a vertical group that holds whatever the owner adds. Under the
// title lies a white texture button, 320 x 50, that does not shrink when pressed; the
// title takes no touches, so a touch on the strip reaches that button, whose name is
// what the touch reports. Taken off the display tree, the block disposes itself.
#include "platform/display/Sprite.hpp"
#include "platform/layoutbuilder/LayoutOwner.hpp"

#include <memory>
#include <string>

namespace lumo {
class Button;
class Label;
class LayoutGroup;
}  // namespace lumo

class CatButtonCont : public lumo::Sprite, public lumo::LayoutOwner {
 public:
  static constexpr double STRIP_WIDTH = 320;
  static constexpr double STRIP_HEIGHT = 50;

  CatButtonCont();

  void text(const std::string& value);
  void setname(const std::string& value);
  // At `position` when it is 0 or more, otherwise at the end.
  void addToLayout(std::shared_ptr<lumo::DisplayObject> object, int position = -1);

  const std::shared_ptr<lumo::Button>& stripButton() const { return stripButton_; }

  std::shared_ptr<lumo::LayoutGroup> _textCont;
  std::shared_ptr<lumo::Label> _cattext;
  std::shared_ptr<lumo::LayoutGroup> _catButtonLayout;

 private:
  void declareLayoutFields(lumo::LayoutFields& fields) override;

  std::shared_ptr<lumo::Button> stripButton_;
};
