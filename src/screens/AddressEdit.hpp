#pragma once
// The address page. Built with an address record it shows that address filled in;
// built with nothing it is empty but for the country "Hungary". "_ok" checks the
// inputs in order (first name, last name, first address line, postcode, city, one
// phone that checkPhoneNumber accepts, address name) and shows the first failure's
// message, keeping the page and everything typed; when all pass it sends the inputs
// as typed as a new address (reqAddNewAddress) and stays until the answer closes the
// overlay. Every submission adds a new address, also for an edited one. Presses on
// its buttons go no further than the page.
//
// Callers open it with AddressEdit::open: an existing address as a full page, a new
// one as a centred dialog over the blurred screen.
#include "src/screens/PageTB.hpp"

#include <boost/json/object.hpp>
#include <boost/json/value.hpp>

#include <memory>
#include <string>

namespace lumo {
class Button;
class TextInput;
}  // namespace lumo

class AddressEdit : public PageTB {
 public:
  static constexpr double OK_HEIGHT = 40;

  // address: the record to show, or nullptr for a new address.
  explicit AddressEdit(const boost::json::value* address = nullptr);

  // Opens the page for address as a full page, or, with nullptr, an empty page as a
  // centred dialog.
  static void open(const boost::json::value* address);

  // The message of the first check the new-address record fails, or "" when all pass.
  static std::string addressFault(const boost::json::object& newAddress);
  // The new-address record from the inputs as typed.
  boost::json::object newAddressRecord() const;

  std::shared_ptr<lumo::Sprite> _root;
  std::shared_ptr<lumo::Button> _close;
  std::shared_ptr<lumo::Button> _settings;
  std::shared_ptr<lumo::Sprite> _addressEdit;
  std::shared_ptr<lumo::TextInput> _euFirstName;
  std::shared_ptr<lumo::TextInput> _euLastName;
  std::shared_ptr<lumo::TextInput> _euCountry;
  std::shared_ptr<lumo::TextInput> _euAddr1;
  std::shared_ptr<lumo::TextInput> _euAddr2;
  std::shared_ptr<lumo::TextInput> _euZip;
  std::shared_ptr<lumo::TextInput> _euCity;
  std::shared_ptr<lumo::TextInput> _euOtherInfo;
  std::shared_ptr<lumo::TextInput> _euHomePhone;
  std::shared_ptr<lumo::TextInput> _euMobilPhone;
  std::shared_ptr<lumo::TextInput> _euAddressName;

 private:
  // An input with its prompt key and the address member that fills it.
  struct Field {
    std::shared_ptr<lumo::TextInput> AddressEdit::*input;
    const char* prompt;
    const char* member;
  };
  static const Field kFields[];

  void declareLayoutFields(lumo::LayoutFields& fields) override;
  void onButton(const ButtonName& button, lumo::Event& event) override;
  void fillFrom(const boost::json::value* address);
  void addOkStrip();
  void submit();
};
