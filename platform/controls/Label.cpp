/*
 * Shows a string through a single TextField child and takes its size from the measured text.
 * Setters store a changed value and invalidate; the field itself is updated when validation
 * reaches draw(), which sets font, text and alignment and then has measureText() report the size.
 */
#include "platform/controls/Label.hpp"

#include "platform/controls/TextMeasure.hpp"

#include <algorithm>

namespace lumo {

Label::Label() = default;
Label::~Label() = default;

void Label::setText(std::string value) {
  if (value == text_) return;
  text_ = std::move(value);
  invalidate(DATA);
}

void Label::setWordWrap(bool value) {
  if (value == wordWrap_) return;
  wordWrap_ = value;
  invalidate(SIZE);
}

void Label::setTextAlign(HorizontalAlign value) {
  if (value == textAlign_) return;
  textAlign_ = value;
  invalidate(STATE);
}

void Label::setFontStyle(FontStyle style) {
  if (style == fontStyle_) return;
  fontStyle_ = std::move(style);
  invalidate(SKIN);
}

void Label::setPadding(Padding value) {
  if (value == padding_) return;
  padding_ = value;
  invalidate(SIZE);
}

const TextField& Label::textRenderer() {
  // The first validation also creates the field through initialize(), so the dereference below
  // depends on it.
  validate();
  return *textField_;
}

void Label::initialize() {
  textField_ = std::make_shared<TextField>(0, 0);
  textField_->setVAlign(VAlign::Top);
  textField_->setTouchable(false);
  addChild(textField_);
}

// A one-line label narrower than its text ends with an ellipsis rather than a cut glyph.
void Label::draw() {
  // The font goes first because the ellipsis is worked out on this field.
  fontStyle_.applyTo(*textField_);
  const std::optional<double> width = explicitWidth();
  // text_ keeps the full string, so a wider label shows more again. Width 100 with 10 of padding
  // on both sides leaves 80 for the text.
  if (!wordWrap_ && width)
    textField_->setText(TextMeasure::ellipsized(*textField_, text_, std::max(0.0, *width - padding_.left - padding_.right)));
  else
    textField_->setText(text_);
  textField_->setHAlign(textFieldAlign(textAlign_));
  measureText();
}

void Label::measureText() {
  const double horizontalPadding = padding_.left + padding_.right;
  const double verticalPadding = padding_.top + padding_.bottom;
  std::optional<double> innerWidth;
  std::optional<double> innerHeight;
  if (explicitWidth()) innerWidth = std::max(0.0, *explicitWidth() - horizontalPadding);
  if (explicitHeight()) innerHeight = std::max(0.0, *explicitHeight() - verticalPadding);
  // Without an explicit width there is nothing to wrap to, so the text stays unwrapped even with
  // wordWrap_ on.
  textField_->setWordWrap(wordWrap_ && innerWidth.has_value());
  const Rectangle text = TextMeasure::fit(*textField_, innerWidth, innerHeight);
  textField_->setPosition(padding_.left, padding_.top);
  setMeasuredSize(text.width + horizontalPadding, text.height + verticalPadding);
}

}  // namespace lumo
