#pragma once
// The registration page, a full page opened from the account page with the e-mail
// address typed there. "registration" checks the fields in order (last name, first
// name, e-mail form, password length) and shows the first failure's message, keeping
// the page and everything typed; when all pass it sends the registration record and
// stays, under the progress indicator, until the shop's answer: a new customer closes
// it, a refusal leaves it as typed. The hidden birthday field stays at 1 January 1970.
#include "src/screens/PageTB.hpp"

#include <boost/json/object.hpp>

#include <memory>
#include <string>

namespace lumo {
class Button;
class DateTimeSpinner;
class Label;
class TextInput;
}  // namespace lumo

class NewUserPage : public PageTB {
 public:
  static constexpr double STRIP_WIDTH = 300;
  static constexpr double STRIP_HEIGHT = 40;
  static constexpr std::size_t SHORTEST_PASSWORD = 8;  // characters

  explicit NewUserPage(const std::string& email);

  // The message key of the first check the typed texts fail, or "" when all pass.
  static std::string registrationFault(const std::string& lastname, const std::string& firstname,
                                       const std::string& email, const std::string& password);
  // The record the registration request sends, from the page's fields.
  boost::json::object registrationRecord() const;
  // The birthday field's date as the record carries it: weekday, month, day, year
  // ("Thu Jan 01 1970").
  std::string birthdayText() const;

  std::shared_ptr<lumo::Button> _close;
  std::shared_ptr<lumo::Button> _settings;
  std::shared_ptr<lumo::Label> _title;
  std::shared_ptr<lumo::TextInput> _lastnameTextInput;
  std::shared_ptr<lumo::TextInput> _fornameTextInput;
  std::shared_ptr<lumo::TextInput> _emailTextInput;
  std::shared_ptr<lumo::TextInput> _passTextInput;
  std::shared_ptr<lumo::DateTimeSpinner> _bdayTimeSpinner;
  std::shared_ptr<lumo::Sprite> _loginCont;

 private:
  void declareLayoutFields(lumo::LayoutFields& fields) override;
  void onButton(const ButtonName& button, lumo::Event& event) override;
  void sendRegistration();
};
