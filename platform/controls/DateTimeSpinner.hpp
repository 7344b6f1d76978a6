#pragma once
// A date field: year, month and day side by side, each with a button above that
// moves it up and one below that moves it down. The day is kept within its month
// (31 January plus one month gives the last day of February). Only the editing mode
// "date" is offered. Every change of the date sends "change".
#include "platform/controls/Control.hpp"
#include "platform/controls/Label.hpp"
#include "platform/display/Button.hpp"

#include <array>
#include <chrono>
#include <memory>
#include <string>

namespace lumo {

class DateTimeSpinner : public Control {
 public:
  inline static const std::string DATE = "date";
  static constexpr int MINIMUM_YEAR = 1900;
  static constexpr int MAXIMUM_YEAR = 2100;
  enum class Field { Year, Month, Day };

  DateTimeSpinner();
  ~DateTimeSpinner() override;

  const std::string& editingMode() const { return editingMode_; }
  void setEditingMode(std::string mode);

  std::chrono::year_month_day value() const { return value_; }
  // Out-of-range parts are brought within range (years 1900..2100, the month's days).
  void setValue(std::chrono::year_month_day date);
  void setValue(int year, unsigned month, unsigned day);
  // "YYYY-MM-DD".
  std::string dateText() const;

  // Moves one field by whole steps (months and days wrap around within their range).
  void stepField(Field field, int steps);
  Button& upButton(Field field);
  Button& downButton(Field field);
  Label& fieldLabel(Field field);

 protected:
  void initialize() override;
  void draw() override;

 private:
  struct Column {
    std::shared_ptr<Button> up;
    std::shared_ptr<Label> label;
    std::shared_ptr<Button> down;
  };

  static std::chrono::year_month_day normalized(int year, unsigned month, unsigned day);
  Column makeColumn(Field field);
  std::string fieldText(Field field) const;
  Column& column(Field field);
  void layoutColumns(double width, double height);

  std::string editingMode_ = DATE;
  std::chrono::year_month_day value_{std::chrono::year{1970}, std::chrono::January, std::chrono::day{1}};
  std::array<Column, 3> columns_;
};

}  // namespace lumo
