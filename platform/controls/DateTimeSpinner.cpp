/*
 * Edits a calendar date through three columns of buttons and shows it as text. A button press runs
 * stepField(), which computes the new parts and hands them to setValue(); that brings them into
 * range, stores the date, marks DATA and sends Event::CHANGE. The next draw() writes the fields
 * from dateText() and places the columns. The columns exist only after the first validation, and
 * their array order is that of the Field enum.
 */
#include "platform/controls/DateTimeSpinner.hpp"

#include <algorithm>
#include <cstdio>

namespace lumo {

namespace {
constexpr double BUTTON_HEIGHT = 20;
constexpr double DEFAULT_WIDTH = 200;
constexpr std::uint32_t BUTTON_COLOR = 0x000000;
constexpr std::uint32_t BUTTON_TEXT_COLOR = 0xFFFFFF;

int wrapped(int value, int low, int high) {
  // The % operator keeps the sign of its left side, hence the second + span. For 1..12, 13 gives 1
  // + 0 = 1, and 0 gives (-1 + 12) % 12 = 11, so 12.
  const int span = high - low + 1;
  return low + ((value - low) % span + span) % span;
}

unsigned daysIn(int year, unsigned month) {
  using namespace std::chrono;
  return static_cast<unsigned>(year_month_day_last{std::chrono::year{year}, month_day_last{std::chrono::month{month}}}
                                   .day());
}
}  // namespace

DateTimeSpinner::DateTimeSpinner() = default;
DateTimeSpinner::~DateTimeSpinner() = default;

void DateTimeSpinner::setEditingMode(std::string mode) { editingMode_ = std::move(mode); }

std::chrono::year_month_day DateTimeSpinner::normalized(int year, unsigned month, unsigned day) {
  // Year and month are settled first because the day's limit depends on both: 2023, 2, 31 becomes
  // 28 February 2023.
  year = std::clamp(year, MINIMUM_YEAR, MAXIMUM_YEAR);
  month = std::clamp(month, 1u, 12u);
  day = std::clamp(day, 1u, daysIn(year, month));
  return {std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
}

void DateTimeSpinner::setValue(std::chrono::year_month_day date) {
  setValue(static_cast<int>(date.year()), static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
}

void DateTimeSpinner::setValue(int year, unsigned month, unsigned day) {
  const auto next = normalized(year, month, day);
  // The comparison uses the date already brought into range, so a request that ends at the current
  // date sends no event.
  if (next == value_) return;
  value_ = next;
  invalidate(DATA);
  dispatchEventWith(Event::CHANGE);
}

std::string DateTimeSpinner::dateText() const {
  // Ten characters and the terminator fit, as the year is held to four digits. fieldText() relies
  // on these fixed positions.
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(value_.year()),
                static_cast<unsigned>(value_.month()), static_cast<unsigned>(value_.day()));
  return text;
}

void DateTimeSpinner::stepField(Field field, int steps) {
  // Signed numbers let a negative step go below 1 before wrapping. A wrap does not carry into the
  // next field: December plus one month is January of the same year. A day too large for the new
  // month or year is cut by setValue(), so 29 February 2024 plus one year gives 28 February 2025.
  int year = static_cast<int>(value_.year());
  int month = static_cast<int>(static_cast<unsigned>(value_.month()));
  int day = static_cast<int>(static_cast<unsigned>(value_.day()));
  if (field == Field::Year) year = std::clamp(year + steps, MINIMUM_YEAR, MAXIMUM_YEAR);
  if (field == Field::Month) month = wrapped(month + steps, 1, 12);
  if (field == Field::Day) day = wrapped(day + steps, 1, static_cast<int>(daysIn(year, static_cast<unsigned>(month))));
  setValue(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
}

DateTimeSpinner::Column& DateTimeSpinner::column(Field field) {
  // The first validation runs initialize(); before it the column's pointers are null.
  validate();
  return columns_[static_cast<std::size_t>(field)];
}

Button& DateTimeSpinner::upButton(Field field) { return *column(field).up; }
Button& DateTimeSpinner::downButton(Field field) { return *column(field).down; }
Label& DateTimeSpinner::fieldLabel(Field field) { return *column(field).label; }

void DateTimeSpinner::initialize() {
  for (Field field : {Field::Year, Field::Month, Field::Day}) columns_[static_cast<std::size_t>(field)] = makeColumn(field);
}

DateTimeSpinner::Column DateTimeSpinner::makeColumn(Field field) {
  auto makeButton = [this, field](const std::string& caption, int steps) {
    auto button = std::make_shared<Button>(Texture::fromColor(DEFAULT_WIDTH / 3, BUTTON_HEIGHT, BUTTON_COLOR), caption);
    button->setFontColor(BUTTON_TEXT_COLOR);
    button->addEventListener(Event::TRIGGERED, [this, field, steps](Event& event) {
      // The button's own event ends here; listeners hear of the step through Event::CHANGE. The
      // lambda holds a plain this, so the button must not fire after the spinner is gone.
      event.stopPropagation();
      stepField(field, steps);
    });
    addChild(button);
    return button;
  };
  Column made;
  made.up = makeButton("+", 1);
  made.label = std::make_shared<Label>();
  made.label->setTextAlign(HorizontalAlign::Center);
  made.label->setTouchable(false);
  addChild(made.label);
  made.down = makeButton("-", -1);
  return made;
}

std::string DateTimeSpinner::fieldText(Field field) const {
  const std::string date = dateText();
  if (field == Field::Year) return date.substr(0, 4);
  if (field == Field::Month) return date.substr(5, 2);
  return date.substr(8, 2);
}

void DateTimeSpinner::draw() {
  double labelHeight = 0;
  for (Field field : {Field::Year, Field::Month, Field::Day}) {
    Label& label = *columns_[static_cast<std::size_t>(field)].label;
    // The texts go in before the height is read, since the tallest label decides the measured
    // height: a label of 15 gives 2 * 20 + 15 = 55.
    label.setText(fieldText(field));
    labelHeight = std::max(labelHeight, label.height());
  }
  const double width = resolveWidth(DEFAULT_WIDTH);
  const double height = resolveHeight(2 * BUTTON_HEIGHT + labelHeight);
  setMeasuredSize(width, height);
  layoutColumns(width, height);
}

void DateTimeSpinner::layoutColumns(double width, double height) {
  const double columnWidth = width / 3;
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    Column& part = columns_[i];
    const double left = columnWidth * static_cast<double>(i);
    for (Button* button : {part.up.get(), part.down.get()}) {
      button->setWidth(columnWidth);
      button->setHeight(BUTTON_HEIGHT);
    }
    part.up->setPosition(left, 0);
    part.down->setPosition(left, height - BUTTON_HEIGHT);
    part.label->setWidth(columnWidth);
    // The label is centred over the full height: 55 high with a label of 15 puts it at 20, right
    // below the upper button.
    part.label->setPosition(left, (height - part.label->height()) / 2);
  }
}

}  // namespace lumo
