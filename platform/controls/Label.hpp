#pragma once
// A text in the theme's look: the style name selects font, size and colour (changing
// it later restyles the label). The label measures its text: without an explicit
// width it is as wide as its text on one line; with one, and word wrap on, the text
// wraps to that width and the height follows; with one and word wrap off, a text too
// long for it ends with an ellipsis.
#include "platform/controls/Control.hpp"
#include "platform/controls/FontStyle.hpp"
#include "platform/controls/LayoutAlign.hpp"
#include "platform/controls/Padding.hpp"
#include "platform/display/TextField.hpp"

#include <memory>
#include <string>

namespace lumo {

class Label : public Control {
 public:
  Label();
  ~Label() override;

  const std::string& text() const { return text_; }
  void setText(std::string value);
  bool wordWrap() const { return wordWrap_; }
  void setWordWrap(bool value);
  HorizontalAlign textAlign() const { return textAlign_; }
  void setTextAlign(HorizontalAlign value);
  const FontStyle& fontStyle() const { return fontStyle_; }
  void setFontStyle(FontStyle style);
  const Padding& padding() const { return padding_; }
  void setPadding(Padding value);
  void setPadding(double all) { setPadding(Padding::all(all)); }

  // The text as drawn (validated first).
  const TextField& textRenderer();

 protected:
  void initialize() override;
  void draw() override;

 private:
  void measureText();

  std::string text_;
  bool wordWrap_ = false;
  HorizontalAlign textAlign_ = HorizontalAlign::Left;
  FontStyle fontStyle_;
  Padding padding_;
  std::shared_ptr<TextField> textField_;
};

}  // namespace lumo
