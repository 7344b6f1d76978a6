/*
 * Edits one line of text while holding a focus that all inputs share. Taking the focus connects
 * the input to the runtime's text and key signals, starts the caret timer and listens on the stage
 * for touches elsewhere; losing it undoes all of that. Typed text and backspace pass through
 * editText to setText, which stores the text, invalidates the data and sends the change event.
 * Drawing then copies the text, or its mask, into a text field and places the prompt and caret to
 * match.
 */
#include "platform/controls/TextInput.hpp"

#include "platform/controls/TextMeasure.hpp"
#include "platform/controls/Utf8.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/TouchEvent.hpp"
#include "platform/runtime/Runtime.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace lumo {

namespace {
constexpr double DEFAULT_WIDTH = 160;
constexpr double CARET_WIDTH = 1;

// Starts without a size; layoutParts gives the field its box.
std::shared_ptr<TextField> makeOneLineField() {
  auto field = std::make_shared<TextField>(0, 0);
  field->setVAlign(VAlign::Top);
  field->setWordWrap(false);
  field->setTouchable(false);
  return field;
}

// The text inputs that can take the focus, in drawing order.
void collectFocusable(DisplayObject& object, std::vector<TextInput*>& inputs) {
  // A hidden or untouchable container rules out everything inside it.
  if (!object.visible() || !object.touchable()) return;
  if (auto* input = dynamic_cast<TextInput*>(&object)) {
    if (input->isEditable()) inputs.push_back(input);
    return;
  }
  if (auto* container = dynamic_cast<Sprite*>(&object))
    for (const auto& child : container->children()) collectFocusable(*child, inputs);
}
}  // namespace

// A raw pointer, so an input must clear it before it goes away: removal from the stage, dispose
// and the destructor all do.
TextInput* TextInput::focused_ = nullptr;

TextInput::TextInput() {
  addEventListener(TouchEvent::TOUCH, [this](Event& event) { onTouch(static_cast<TouchEvent&>(event)); });
  addEventListener(Event::REMOVED_FROM_STAGE, [this](Event&) { clearFocus(); });
}

TextInput::~TextInput() { clearFocus(); }

void TextInput::setText(std::string value) {
  if (value == text_) return;
  text_ = std::move(value);
  invalidate(DATA);
  dispatchEventWith(Event::CHANGE);
}

void TextInput::setPrompt(std::string value) {
  if (value == prompt_) return;
  prompt_ = std::move(value);
  invalidate(DATA);
}

void TextInput::setDisplayAsPassword(bool value) {
  if (value == displayAsPassword_) return;
  displayAsPassword_ = value;
  invalidate(DATA);
}

void TextInput::setMaxChars(std::size_t value) {
  maxChars_ = value;
  // A limit of 0 means none. Setting 3 on "hello" leaves "hel" and sends "change".
  if (maxChars_ > 0 && utf8::length(text_) > maxChars_) setText(utf8::prefix(text_, maxChars_));
}

void TextInput::setIsEditable(bool value) {
  editable_ = value;
  if (!editable_) clearFocus();
}

void TextInput::setFontStyle(FontStyle style) {
  if (style == fontStyle_) return;
  fontStyle_ = std::move(style);
  invalidate(SKIN);
}

void TextInput::setPromptFontStyle(FontStyle style) {
  if (style == promptFontStyle_) return;
  promptFontStyle_ = std::move(style);
  invalidate(SKIN);
}

void TextInput::setTextAlign(HorizontalAlign value) {
  if (value == textAlign_) return;
  textAlign_ = value;
  invalidate(STATE);
}

void TextInput::setPadding(Padding value) {
  if (value == padding_) return;
  padding_ = value;
  invalidate(SIZE);
}

void TextInput::setBackgroundSkin(std::shared_ptr<DisplayObject> skin) {
  if (skin == backgroundSkin_) return;
  if (backgroundSkin_) removeChild(backgroundSkin_.get());
  backgroundSkin_ = std::move(skin);
  if (backgroundSkin_) {
    backgroundSkin_->setTouchable(true);
    // Index 0 keeps the skin behind the text, prompt and caret, whether it is set before or after
    // they are created.
    addChildAt(backgroundSkin_, 0);
  }
  invalidate(SKIN);
}

const TextField& TextInput::textRenderer() {
  validate();
  return *textField_;
}

const TextField& TextInput::promptRenderer() {
  validate();
  return *promptField_;
}

bool TextInput::caretVisible() const { return caretShown_ && hasFocus(); }

void TextInput::initialize() {
  textField_ = makeOneLineField();
  promptField_ = makeOneLineField();
  caret_ = std::make_shared<Quad>(CARET_WIDTH, 1, fontStyle_.color);
  caret_->setTouchable(false);
  caret_->setVisible(false);
  addChild(textField_);
  addChild(promptField_);
  addChild(caret_);
}

void TextInput::draw() {
  fontStyle_.applyTo(*textField_);
  promptFontStyle_.applyTo(*promptField_);
  caret_->setColor(fontStyle_.color);
  caret_->setVisible(caretVisible());
  // Texts and styles go in before the layout, which reads the bounds of the text to place the
  // caret.
  textField_->setText(shownText());
  promptField_->setText(prompt_);
  promptField_->setVisible(text_.empty() && !prompt_.empty());
  const double line = lineHeight();
  const double width = resolveWidth(DEFAULT_WIDTH);
  // A line of 20 with 5 of padding above and below makes a natural height of 30.
  const double height = resolveHeight(line + padding_.top + padding_.bottom);
  setMeasuredSize(width, height);
  layoutParts(width, height, line);
}

std::string TextInput::shownText() const {
  if (!displayAsPassword_) return text_;
  std::string masked;
  // One bullet for each unit of the text's length, and the caret is later placed by the width of
  // the bullets, not of the hidden text.
  for (std::size_t i = utf8::length(text_); i > 0; --i) masked += PASSWORD_BULLET;
  return masked;
}

// The height of one line of the text's font.
double TextInput::lineHeight() {
  // Measures fixed letters, one tall and one reaching below the baseline, so the height does not
  // depend on what was typed and an empty input is as high as a filled one.
  TextField probe(0, 0, "Wg");
  fontStyle_.applyTo(probe);
  return TextMeasure::fit(probe, std::nullopt, std::nullopt).height;
}

void TextInput::layoutParts(double width, double height, double line) {
  if (backgroundSkin_) {
    backgroundSkin_->setPosition(0, 0);
    backgroundSkin_->setWidth(width);
    backgroundSkin_->setHeight(height);
  }
  // With a height of 30, padding of 5 above and below and a line of 16, the inner height is 20 and
  // the line starts at 5 + 2 = 7.
  const double innerWidth = std::max(0.0, width - padding_.left - padding_.right);
  const double innerHeight = std::max(0.0, height - padding_.top - padding_.bottom);
  // One line, centred in the room inside the padding; padding that leaves no room
  // still shows the line, centred on the middle, rather than hiding the text.
  const double top = padding_.top + (innerHeight - line) / 2;
  // Both fields share one box, so the prompt stands where the text will appear.
  for (TextField* field : {textField_.get(), promptField_.get()}) {
    field->setHAlign(textFieldAlign(textAlign_));
    field->setBoxSize(innerWidth, line);
    field->setPosition(padding_.left, top);
  }
  // An empty text has no bounds to follow, so the caret starts by alignment: in an inner width of
  // 100 at 50 when centred, 100 when right-aligned and 0 otherwise.
  const double emptyStart = textAlign_ == HorizontalAlign::Center  ? innerWidth / 2
                            : textAlign_ == HorizontalAlign::Right ? innerWidth
                                                                   : 0;
  // Text wider than the room holds the caret at the right inner edge.
  const double textRight = std::min(innerWidth, text_.empty() ? emptyStart : textField_->textBounds().right());
  caret_->readjustSize(CARET_WIDTH, line);
  caret_->setPosition(padding_.left + textRight, top);
}

void TextInput::setFocus() {
  if (!editable_ || hasFocus() || isDisposed()) return;
  // The previous holder lets go first. Done later, its stopListeningForInput would hide the
  // keyboard this input has just shown.
  if (focused_) focused_->clearFocus();
  focused_ = this;
  startListeningForInput();
  dispatchEventWith(FOCUS_IN);
}

void TextInput::clearFocus() {
  if (!hasFocus()) return;
  // Cleared before the rest so that a nested call, for example from a FOCUS_OUT listener, returns
  // at once.
  focused_ = nullptr;
  stopListeningForInput();
  dispatchEventWith(FOCUS_OUT);
}

void TextInput::startListeningForInput() {
  // The callbacks hold a weak reference, so a connected signal or timer does not keep the input
  // alive.
  std::weak_ptr<TextInput> self = weakAs<TextInput>();
  if (Runtime::hasCurrent()) {
    inputRuntime_ = &Runtime::current();
    textToken_ = inputRuntime_->textInput.connect([self](const std::string& typed) {
      if (auto input = self.lock()) input->onTextTyped(typed);
    });
    keyToken_ = inputRuntime_->keyDown.connect([self](int key) {
      if (auto input = self.lock()) input->onKeyDown(key);
    });
    inputRuntime_->showSoftKeyboard(true);
    caretTimer_ = std::make_unique<Timer>(inputRuntime_->loop(), CARET_BLINK_MS, [self] {
      if (auto input = self.lock()) input->blinkCaret();
    });
    caretTimer_->start();
  }
  if (Stage* stage = this->stage()) {
    // Kept because the listener must be removed from this same stage, even when the input has
    // since left it.
    focusStage_ = stage;
    stageTouchToken_ = stage->addEventListener(TouchEvent::TOUCH, [self](Event& event) {
      if (auto input = self.lock()) input->onStageTouch(static_cast<TouchEvent&>(event));
    });
  }
  showCaret(true);
}

void TextInput::stopListeningForInput() {
  caretTimer_.reset();
  // The stored pointer is followed only while it is still the current runtime; one that has ended
  // or been replaced is just dropped.
  if (inputRuntime_ && Runtime::hasCurrent() && &Runtime::current() == inputRuntime_) {
    inputRuntime_->textInput.disconnect(textToken_);
    inputRuntime_->keyDown.disconnect(keyToken_);
    inputRuntime_->showSoftKeyboard(false);
  }
  inputRuntime_ = nullptr;
  if (focusStage_) focusStage_->removeEventListener(stageTouchToken_);
  focusStage_ = nullptr;
  showCaret(false);
}

void TextInput::showCaret(bool shown) {
  caretShown_ = shown;
  invalidate(STATE);
}

void TextInput::blinkCaret() {
  if (!hasFocus()) return;
  showCaret(!caretShown_);
  // Starts the timer again after each flip, which keeps the caret blinking. With the focus held
  // the timer exists, hence the check above.
  caretTimer_->start();
}

void TextInput::onTouch(TouchEvent& event) {
  const Touch* touch = event.getTouch(this, TouchPhase::Ended);
  if (touch == nullptr || touch->cancelled()) return;
  Point local = touch->getLocation(this);
  // A finger that slid off before lifting does not give the focus.
  if (Rectangle{0, 0, actualWidth(), actualHeight()}.contains(local)) setFocus();
}

void TextInput::onStageTouch(TouchEvent& event) {
  for (const Touch& touch : event.touches()) {
    if (touch.phase() != TouchPhase::Began) continue;
    DisplayObject* target = touch.target();
    // A touch on the input's own parts keeps the focus; one that begins elsewhere ends it, and
    // another input takes it only when that touch ends there.
    if (target != this && !contains(target)) clearFocus();
  }
}

void TextInput::onTextTyped(const std::string& typed) {
  if (!hasFocus()) return;
  std::string added = typed;
  if (maxChars_ > 0) {
    // With a limit of 5 and 3 characters present, typing "abcd" adds "ab". The inner minimum stops
    // the unsigned subtraction from wrapping when the text is already over the limit.
    const std::size_t room = maxChars_ - std::min(maxChars_, utf8::length(text_));
    added = utf8::prefix(added, room);
  }
  if (!added.empty()) editText(text_ + added);
}

void TextInput::onKeyDown(int key) {
  if (!hasFocus()) return;
  if (key == KEY_BACKSPACE && !text_.empty()) editText(utf8::dropLast(text_));
  if (key == KEY_ENTER) dispatchEventWith(ENTER);
  if (key == KEY_TAB) focusNextInput();
}

void TextInput::focusNextInput() {
  Stage* stage = this->stage();
  if (stage == nullptr) return;
  std::vector<TextInput*> inputs;
  collectFocusable(*stage, inputs);
  auto at = std::find(inputs.begin(), inputs.end(), this);
  // The increment moves to the next input in drawing order. On the last one Tab does nothing and
  // the focus stays.
  if (at != inputs.end() && ++at != inputs.end()) (*at)->setFocus();
}

// Takes the text by reference: a string moved in here makes GCC 12 at -O3 report a
// false maybe-uninitialized inside setText's comparison.
void TextInput::editText(const std::string& value) {
  setText(value);
  // Shows the caret and restarts the blink, so it stays steady while typing. The timer may be gone
  // by now, since a listener of the change event can clear the focus.
  showCaret(true);
  if (caretTimer_) caretTimer_->start();
}

DisplayObject* TextInput::hitTest(Point local) {
  if (!visible() || !touchable()) return nullptr;
  // The size must be current before it is tested. The whole rectangle answers as the input itself,
  // so its parts do not become touch targets.
  validate();
  return Rectangle{0, 0, actualWidth(), actualHeight()}.contains(local) ? this : nullptr;
}

void TextInput::dispose() {
  // Releases the signals, timer and keyboard before the base class disposes of the control.
  clearFocus();
  Control::dispose();
}

}  // namespace lumo
