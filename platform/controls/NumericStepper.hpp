#pragma once
// A number between minimum and maximum, changed in steps by a decrement button on
// the left and an increment button on the right; the value shows in a text input
// between them that cannot be typed into. The theme styles the three parts by the
// part style names below. Every change of the value sends "change".
#include "platform/controls/Control.hpp"
#include "platform/controls/TextInput.hpp"
#include "platform/display/Button.hpp"

#include <memory>
#include <string>

namespace lumo {

class NumericStepper : public Control {
 public:
  inline static const std::string DECREMENT_BUTTON_STYLE = "lumo-numeric-stepper-decrement-button";
  inline static const std::string INCREMENT_BUTTON_STYLE = "lumo-numeric-stepper-increment-button";
  inline static const std::string TEXT_INPUT_STYLE = "lumo-numeric-stepper-text-input";

  NumericStepper();
  ~NumericStepper() override;

  double minimum() const { return minimum_; }
  void setMinimum(double value);
  double maximum() const { return maximum_; }
  void setMaximum(double value);
  double step() const { return step_; }
  void setStep(double value);
  double value() const { return value_; }
  // Clamped to minimum..maximum; sends "change" when the value differs.
  void setValue(double value);
  // One step down or up, onto the grid of steps from the minimum, within the range.
  void decrement();
  void increment();

  // The parts (created on first validation).
  Button& decrementButton();
  Button& incrementButton();
  TextInput& textInput();

 protected:
  void initialize() override;
  void draw() override;

 private:
  double clamped(double value) const;
  double steppedBy(double delta) const;
  std::shared_ptr<Button> makeButton(const std::string& styleName, const std::string& label);
  void styleButtons();
  void layoutParts(double width, double height);

  double minimum_ = 0;
  double maximum_ = 10;
  double step_ = 1;
  double value_ = 0;
  std::shared_ptr<Button> decrementButton_;
  std::shared_ptr<Button> incrementButton_;
  std::shared_ptr<TextInput> textInput_;
};

}  // namespace lumo
