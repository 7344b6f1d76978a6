/*
 * Turns the typed registration form into a JSON record and hands it to Game::createNewCustomer.
 * The constructor loads the layout, which binds the input fields, then adds a send strip named
 * "registration". A tap on that strip arrives in onButton, which passes it to sendRegistration.
 * There registrationFault picks a message key from the four typed texts, and only an empty key
 * lets registrationRecord read the fields again and build the record.
 */
#include "src/screens/NewUserPage.hpp"

#include "platform/controls/DateTimeSpinner.hpp"
#include "platform/controls/Label.hpp"
#include "platform/controls/TextInput.hpp"
#include "platform/controls/Utf8.hpp"
#include "platform/display/Button.hpp"
#include "platform/display/Event.hpp"
#include "src/Game.hpp"
#include "src/screens/StripButton.hpp"
#include "src/utils/ButtonName.hpp"
#include "src/utils/EmailAddress.hpp"

#include <chrono>
#include <cstdio>

namespace {

constexpr int kBirthYear = 1970;

// Only the ASCII digits count as digits: "Ann4" is refused, while accented letters, spaces and
// hyphens pass.
bool emptyOrHoldsDigit(const std::string& name) {
  return name.empty() || name.find_first_of("0123456789") != std::string::npos;
}

}  // namespace

NewUserPage::NewUserPage(const std::string& email) {
  addStageBackground();
  // Binds the members listed in declareLayoutFields. They are null before this call, so every use
  // of them must come after it.
  addCentredLayout("newuserpage", true);
  _lastnameTextInput->setPrompt(Game::l.getLang("lastname"));
  _fornameTextInput->setPrompt(Game::l.getLang("firstname"));
  _emailTextInput->setPrompt(Game::l.getLang("email"));
  _passTextInput->setPrompt(Game::l.getLang("password"));
  _emailTextInput->setText(email);
  _passTextInput->setDisplayAsPassword(true);
  // Hidden, and left out of the layout so that it leaves no gap.
  _bdayTimeSpinner->setVisible(false);
  _bdayTimeSpinner->setIncludeInLayout(false);
  // Although hidden, the field still supplies the record's birthday, which birthdayText reads back
  // from it.
  _bdayTimeSpinner->setValue(kBirthYear, 1, 1);
  auto send = std::make_shared<StripButton>(STRIP_WIDTH, STRIP_HEIGHT);
  send->setText(Game::l.getLang("Send registration"));
  // onButton recognises the strip by this name, so the two strings must stay equal.
  send->setName("registration");
  _loginCont->addChild(send);
}

void NewUserPage::declareLayoutFields(lumo::LayoutFields& fields) {
  fields.add("_close", _close).add("_settings", _settings).add("_title", _title);
  fields.add("_lastnameTextInput", _lastnameTextInput).add("_fornameTextInput", _fornameTextInput);
  fields.add("_emailTextInput", _emailTextInput).add("_passTextInput", _passTextInput);
  fields.add("_bdayTimeSpinner", _bdayTimeSpinner).add("_loginCont", _loginCont);
}

// Works on its arguments alone, so it needs no page. Each result is a language key for
// Game::addMessage, and the order of the tests decides which one is shown when several fields are
// wrong.
std::string NewUserPage::registrationFault(const std::string& lastname, const std::string& firstname,
                                           const std::string& email, const std::string& password) {
  if (emptyOrHoldsDigit(lastname)) return "CheckLastname";
  if (emptyOrHoldsDigit(firstname)) return "CheckForname";
  if (!EmailAddress::accepted(email)) return "CheckEmail";
  // Counts characters, not bytes: seven "é" take 14 bytes in UTF-8 and are still too short.
  if (lumo::utf8::length(password) < SHORTEST_PASSWORD) return "PasswordLengthMin8Chars";
  return "";
}

std::string NewUserPage::birthdayText() const {
  static constexpr const char* kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::chrono::year_month_day date = _bdayTimeSpinner->value();
  // The weekday is computed from the date. c_encoding counts from Sunday as 0, which is why
  // kWeekdays starts with "Sun"; 1 January 1970 gives 4, "Thu". Months count from 1, hence the
  // minus one in the kMonths index.
  const std::chrono::weekday weekday{std::chrono::sys_days{date}};
  char text[32];
  std::snprintf(text, sizeof text, "%s %s %02u %04d", kWeekdays[weekday.c_encoding()],
                kMonths[static_cast<unsigned>(date.month()) - 1], static_cast<unsigned>(date.day()),
                static_cast<int>(date.year()));
  return text;
}

// Takes the texts exactly as typed and checks nothing, so registrationFault has to run first. The
// ids are sent as strings, not numbers.
boost::json::object NewUserPage::registrationRecord() const {
  return {{"passwd", _passTextInput->text()},
          {"lastname", _lastnameTextInput->text()},
          {"firstname", _fornameTextInput->text()},
          {"email", _emailTextInput->text()},
          {"id_lang", "2"},
          {"id_group", "1"},
          {"id_gender", "1"},
          {"id_country", "1"},
          {"birthday", birthdayText()}};
}

// A name not handled here leaves the event unstopped, so it bubbles on.
void NewUserPage::onButton(const ButtonName& button, lumo::Event& event) {
  const std::string& name = button.kind();
  if (name == "_close" || name == "_settings") {
    closePage(event);
  } else if (name == "registration") {
    event.stopPropagation();
    sendRegistration();
  }
}

void NewUserPage::sendRegistration() {
  const std::string fault = registrationFault(_lastnameTextInput->text(), _fornameTextInput->text(),
                                              _emailTextInput->text(), _passTextInput->text());
  if (!fault.empty()) {
    Game::addMessage(fault);
    return;
  }
  // The page stays, with what was typed, until the answer signs the new customer in.
  Game::createNewCustomer(registrationRecord());
}
