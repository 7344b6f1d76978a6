/*
 * Checks the number stepper and the date spinner, both by direct calls and by taps on their
 * buttons. They keep their values in range in different ways: the stepper stops at its ends, while
 * a date field that is stepped past its end wraps round without touching the next larger field.
 * Taps go to stage coordinates worked out from the sizes set here, so changing a size moves the
 * targets.
 */
#include "platform/controls/DateTimeSpinner.hpp"
#include "platform/controls/NumericStepper.hpp"
#include "tests/unit/controls/ControlsFixture.hpp"

#include <gtest/gtest.h>

#include <memory>

using namespace lumo;

namespace {

class NumericStepperTest : public ControlsFixture {
 protected:
  // Covers y 100 to 140 of the stage, so the taps at y 120 hit its middle.
  NumericStepperTest() {
    stepper_ = stage_->addChild(std::make_shared<NumericStepper>());
    stepper_->setMinimum(0);
    stepper_->setMaximum(100);
    stepper_->setStep(1);
    stepper_->setPosition(0, 100);
    stepper_->setSize(200, 40);
    stepper_->addEventListener(Event::CHANGE, [this](Event&) { ++changes_; });
  }

  std::shared_ptr<NumericStepper> stepper_;
  int changes_ = 0;
};

// Setting a value only clamps it: 7.5 stays although the step is 1.
TEST_F(NumericStepperTest, ValueIsClampedToTheRange) {
  struct Case {
    double set, expected;
  } cases[] = {{50, 50}, {-3, 0}, {100, 100}, {250, 100}, {7.5, 7.5}};
  for (const Case& c : cases) {
    stepper_->setValue(c.set);
    EXPECT_DOUBLE_EQ(stepper_->value(), c.expected) << c.set;
  }
}

// The grid counts from the minimum: 1, 4, 7, 10. A value between two points goes to the next one
// in its direction, so 5 rises to 7, not 8, and 2 falls to 1.
TEST_F(NumericStepperTest, StepsLandOnTheGridAndStopAtTheEnds) {
  stepper_->setMinimum(1);
  stepper_->setMaximum(10);
  stepper_->setStep(3);
  stepper_->setValue(1);
  stepper_->increment();
  EXPECT_DOUBLE_EQ(stepper_->value(), 4);
  stepper_->setValue(5);
  stepper_->increment();
  EXPECT_DOUBLE_EQ(stepper_->value(), 7);
  stepper_->increment();
  stepper_->increment();
  EXPECT_DOUBLE_EQ(stepper_->value(), 10);
  stepper_->setValue(2);
  stepper_->decrement();
  EXPECT_DOUBLE_EQ(stepper_->value(), 1);
}

TEST_F(NumericStepperTest, ButtonsChangeTheValueAndEveryChangeIsReported) {
  stepper_->setValue(1);
  changes_ = 0;
  int bubbled = 0;
  // The inner buttons' own TRIGGERED must not get out of the stepper, or listeners above would
  // take it for a button of theirs.
  stage_->addEventListener(Event::TRIGGERED, [&](Event&) { ++bubbled; });
  tap(195, 120);  // the increment button, on the right
  tap(195, 120);
  EXPECT_DOUBLE_EQ(stepper_->value(), 3);
  tap(5, 120);  // the decrement button, on the left
  EXPECT_DOUBLE_EQ(stepper_->value(), 2);
  EXPECT_EQ(changes_, 3);
  EXPECT_EQ(bubbled, 0);
  // Setting the value it already has reports no change.
  stepper_->setValue(2);
  EXPECT_EQ(changes_, 3);
  EXPECT_EQ(stepper_->textInput().text(), "2");
}

TEST_F(NumericStepperTest, TheValueFieldCannotBeTypedInto) {
  stepper_->setValue(5);
  tap(100, 120);
  EXPECT_FALSE(stepper_->textInput().hasFocus());
  runtime_->textInput.emit("9");
  EXPECT_DOUBLE_EQ(stepper_->value(), 5);
  EXPECT_FALSE(stepper_->textInput().isEditable());
}

TEST_F(NumericStepperTest, PartsFillTheStepper) {
  stepper_->validate();
  EXPECT_DOUBLE_EQ(stepper_->decrementButton().x(), 0);
  EXPECT_DOUBLE_EQ(stepper_->incrementButton().x() + stepper_->incrementButton().width(), 200);
  EXPECT_DOUBLE_EQ(stepper_->textInput().x(), stepper_->decrementButton().width());
  EXPECT_DOUBLE_EQ(stepper_->textInput().height(), 40);
}

class DateTimeSpinnerTest : public ControlsFixture {};

TEST_F(DateTimeSpinnerTest, DateTextIsTheDateOnly) {
  DateTimeSpinner spinner;
  EXPECT_EQ(spinner.editingMode(), DateTimeSpinner::DATE);
  EXPECT_EQ(spinner.dateText(), "1970-01-01");
  spinner.setValue(2024, 2, 29);
  EXPECT_EQ(spinner.dateText(), "2024-02-29");
  // The day is cut to the length of the month, and below the year, month and day are each brought
  // to their nearest limit.
  spinner.setValue(2023, 2, 31);
  EXPECT_EQ(spinner.dateText(), "2023-02-28");
  spinner.setValue(1800, 13, 0);
  EXPECT_EQ(spinner.dateText(), "1900-12-01");
}

// January 31 to February cuts the day to 28; one day more wraps to 1 within February; two months
// back wraps to December of the same year. The five changes are the setValue and the four steps.
TEST_F(DateTimeSpinnerTest, FieldsStepWithinTheirRanges) {
  auto spinner = std::make_shared<DateTimeSpinner>();
  int changes = 0;
  spinner->addEventListener(Event::CHANGE, [&](Event&) { ++changes; });
  spinner->setValue(2023, 1, 31);
  spinner->stepField(DateTimeSpinner::Field::Month, 1);
  EXPECT_EQ(spinner->dateText(), "2023-02-28");
  spinner->stepField(DateTimeSpinner::Field::Day, 1);
  EXPECT_EQ(spinner->dateText(), "2023-02-01");
  spinner->stepField(DateTimeSpinner::Field::Month, -2);
  EXPECT_EQ(spinner->dateText(), "2023-12-01");
  spinner->stepField(DateTimeSpinner::Field::Year, -1);
  EXPECT_EQ(spinner->dateText(), "2022-12-01");
  EXPECT_EQ(changes, 5);
}

TEST_F(DateTimeSpinnerTest, UpAndDownButtonsMoveTheirField) {
  auto spinner = stage_->addChild(std::make_shared<DateTimeSpinner>());
  spinner->setValue(1970, 1, 1);
  spinner->setWidth(210);
  spinner->validate();
  // The down buttons are at the bottom edge, so this is one unit inside it. The width of 210 gives
  // three columns of 70 with centres at 35, 105 and 175.
  const double bottom = spinner->height() - 1;
  tap(175, 5);        // the day's up button
  tap(105, bottom);   // the month's down button
  tap(35, 5);         // the year's up button
  // The month wraps from 1 to 12 and leaves the year alone; 1971 comes from the year's own button.
  EXPECT_EQ(spinner->dateText(), "1971-12-02");
  EXPECT_EQ(spinner->fieldLabel(DateTimeSpinner::Field::Month).text(), "12");
}

}  // namespace
