/*
 * Keeps one number inside a range and shows it between a minus and a plus button. A button's
 * triggered event leads to decrement or increment, which round the stepped value onto the grid and
 * hand it to setValue; that clamps it, marks the data invalid and sends the change event. Drawing
 * then writes the number into the text input and places the three parts, which exist only once
 * initialize has run.
 */
#include "platform/controls/NumericStepper.hpp"

#include "platform/controls/Theme.hpp"
#include "platform/json/Json.hpp"

#include <algorithm>
#include <cmath>
#include <typeindex>

namespace lumo {

namespace {
constexpr double BUTTON_SIZE = 40;
constexpr double VALUE_FIELD_WIDTH = 80;
}  // namespace

NumericStepper::NumericStepper() = default;
NumericStepper::~NumericStepper() = default;

void NumericStepper::setMinimum(double value) {
  // The limit is stored first because setValue clamps against it: raising the minimum to 5 moves a
  // value of 0 to 5 and sends "change".
  minimum_ = value;
  setValue(value_);
  invalidate(DATA);
}

void NumericStepper::setMaximum(double value) {
  maximum_ = value;
  setValue(value_);
  invalidate(DATA);
}

void NumericStepper::setStep(double value) { step_ = value; }

void NumericStepper::setValue(double value) {
  const double next = clamped(value);
  if (next == value_) return;
  value_ = next;
  invalidate(DATA);
  dispatchEventWith(Event::CHANGE);
}

void NumericStepper::decrement() { setValue(steppedBy(-step_)); }

void NumericStepper::increment() { setValue(steppedBy(step_)); }

double NumericStepper::clamped(double value) const {
  // std::clamp is undefined when the lower bound exceeds the upper one, so crossed limits are
  // swapped: a minimum of 20 with a maximum of 10 gives the range 10 to 20.
  return std::clamp(value, std::min(minimum_, maximum_), std::max(minimum_, maximum_));
}

double NumericStepper::steppedBy(double delta) const {
  double next = value_ + delta;
  // With a range of 0 to 10 and steps of 3, going down from 10 gives 7, which rounds to 6. A step
  // of 0 skips this, as it would divide by zero.
  if (step_ != 0) next = std::round((next - minimum_) / step_) * step_ + minimum_;
  return clamped(next);
}

Button& NumericStepper::decrementButton() {
  validate();
  return *decrementButton_;
}

Button& NumericStepper::incrementButton() {
  validate();
  return *incrementButton_;
}

TextInput& NumericStepper::textInput() {
  validate();
  return *textInput_;
}

void NumericStepper::initialize() {
  decrementButton_ = makeButton(DECREMENT_BUTTON_STYLE, "-");
  incrementButton_ = makeButton(INCREMENT_BUTTON_STYLE, "+");
  decrementButton_->addEventListener(Event::TRIGGERED, [this](Event& event) {
    event.stopPropagation();
    decrement();
  });
  incrementButton_->addEventListener(Event::TRIGGERED, [this](Event& event) {
    event.stopPropagation();
    increment();
  });
  textInput_ = std::make_shared<TextInput>();
  textInput_->setIsEditable(false);
  textInput_->setTextAlign(HorizontalAlign::Center);
  textInput_->setStyleName(TEXT_INPUT_STYLE);
  addChild(textInput_);
  addChild(decrementButton_);
  addChild(incrementButton_);
}

std::shared_ptr<Button> NumericStepper::makeButton(const std::string& styleName, const std::string& label) {
  auto button = std::make_shared<Button>(Texture::fromColor(BUTTON_SIZE, BUTTON_SIZE, 0x000000), label);
  button->setName(styleName);
  return button;
}

void NumericStepper::draw() {
  // Comes before measuring, since a theme may change the button sizes read below.
  if (isDrawing(STYLES)) styleButtons();
  textInput_->setText(json::numberText(value_));
  textInput_->setIsEditable(false);
  const double buttonsWidth = decrementButton_->width() + incrementButton_->width();
  const double tallest = std::max({decrementButton_->height(), incrementButton_->height(), textInput_->height()});
  const double width = resolveWidth(buttonsWidth + VALUE_FIELD_WIDTH);
  const double height = resolveHeight(tallest);
  setMeasuredSize(width, height);
  layoutParts(width, height);
}

void NumericStepper::styleButtons() {
  Theme* theme = Theme::current();
  if (!theme) return;
  theme->apply(*decrementButton_, std::type_index(typeid(Button)), {DECREMENT_BUTTON_STYLE});
  theme->apply(*incrementButton_, std::type_index(typeid(Button)), {INCREMENT_BUTTON_STYLE});
}

void NumericStepper::layoutParts(double width, double height) {
  const double left = decrementButton_->width();
  const double right = incrementButton_->width();
  decrementButton_->setHeight(height);
  incrementButton_->setHeight(height);
  decrementButton_->setPosition(0, 0);
  incrementButton_->setPosition(width - right, 0);
  // The field gets what the buttons leave: 100 wide with two buttons of 40 leaves 20, and a
  // narrower control leaves 0 rather than a negative width.
  textInput_->setSize(std::max(0.0, width - left - right), height);
  textInput_->setPosition(left, 0);
}

}  // namespace lumo
