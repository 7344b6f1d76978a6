/*
 * Shows an address form, filled from a record or nearly blank for a new address, and sends what
 * was typed. The layout must be added first in the constructor, because it supplies the inputs
 * that the prompts and the filling then use. kFields drives both of those steps. The OK strip
 * leads through onButton to submit, which builds the record, checks it and either shows the first
 * fault or makes the request.
 */
#include "src/screens/AddressEdit.hpp"

#include "platform/controls/TextInput.hpp"
#include "platform/display/Button.hpp"
#include "platform/display/Event.hpp"
#include "platform/json/Json.hpp"
#include "src/Game.hpp"
#include "src/screens/StripButton.hpp"
#include "src/utils/ButtonName.hpp"

namespace {

constexpr const char* kNewAddressCountry = "Hungary";
constexpr int kCountryId = 143;

// Only text values count: a missing member, a null or a number reads as empty.
std::string text(const boost::json::object& record, const char* name) {
  const boost::json::value* value = record.if_contains(name);
  return value != nullptr && value->is_string() ? std::string(value->get_string()) : std::string();
}

// One accepted number is enough, and the mobile one is tried first.
bool phoneAccepted(const boost::json::object& newAddress) {
  return Game::checkPhoneNumber(text(newAddress, "phone_mobile")) || Game::checkPhoneNumber(text(newAddress, "phone"));
}

}  // namespace

// Each row ties an input to the key of its prompt and to its member in an address record. A new
// input also needs a line in declareLayoutFields, and one in newAddressRecord if it is to be sent.
const AddressEdit::Field AddressEdit::kFields[] = {
    {&AddressEdit::_euFirstName, "FirstName", "firstname"}, {&AddressEdit::_euLastName, "LastName", "lastname"},
    {&AddressEdit::_euCountry, "Country", "country"},       {&AddressEdit::_euAddr1, "Addr1", "address1"},
    {&AddressEdit::_euAddr2, "Addr2", "address2"},          {&AddressEdit::_euZip, "Zip", "postcode"},
    {&AddressEdit::_euCity, "City", "city"},                {&AddressEdit::_euOtherInfo, "OtherInfo", "other"},
    {&AddressEdit::_euHomePhone, "HomePhone", "phone"},     {&AddressEdit::_euMobilPhone, "MobilPhone", "phone_mobile"},
    {&AddressEdit::_euAddressName, "AddressName", "alias"},
};

AddressEdit::AddressEdit(const boost::json::value* address) {
  addStageBackground();
  // Untrimmed: the fields keep the document's equal margins (its settings button lies
  // nearer the left edge than they do).
  addCentredLayout("addressedit", false);
  _settings->setVisible(true);
  for (const Field& field : kFields) (this->*field.input)->setPrompt(Game::l.getLang(field.prompt));
  fillFrom(address);
  addOkStrip();
}

void AddressEdit::open(const boost::json::value* address) {
  auto page = std::make_shared<AddressEdit>(address);
  // A given address opens as a full page, a new one as a dialog over the blurred main screen.
  if (address != nullptr) {
    Game::addOverlayFullPage(page);
  } else {
    Game::addOverlay(page);
  }
}

// Connects the layout's element names with the members; an input left out here would not be set
// when the constructor uses it.
void AddressEdit::declareLayoutFields(lumo::LayoutFields& fields) {
  fields.add("_root", _root).add("_close", _close).add("_settings", _settings).add("_addressEdit", _addressEdit);
  fields.add("_euFirstName", _euFirstName).add("_euLastName", _euLastName).add("_euCountry", _euCountry);
  fields.add("_euAddr1", _euAddr1).add("_euAddr2", _euAddr2).add("_euZip", _euZip).add("_euCity", _euCity);
  fields.add("_euOtherInfo", _euOtherInfo).add("_euHomePhone", _euHomePhone).add("_euMobilPhone", _euMobilPhone);
  fields.add("_euAddressName", _euAddressName);
}

void AddressEdit::fillFrom(const boost::json::value* address) {
  // Without a usable record only the country is prefilled, in the shopper's language.
  if (address == nullptr || !address->is_object()) {
    _euCountry->setText(Game::l.getLang(kNewAddressCountry));
    return;
  }
  // Members the record lacks set their field to empty text.
  for (const Field& field : kFields) (this->*field.input)->setText(text(address->get_object(), field.member));
}

void AddressEdit::addOkStrip() {
  auto ok = std::make_shared<StripButton>(Game::stageWidth, OK_HEIGHT);
  ok->setText(Game::l.getLang("OK"));
  ok->setName("_ok");
  // The strip's lower edge meets the bottom of stageHeight: at height 1000 and a strip of 80, y
  // would be 920.
  ok->setY(Game::stageHeight - OK_HEIGHT);
  addChild(ok);
}

// Returns the first fault found, or an empty text when the record can be sent. addMessage looks
// the text up as a language key, so rewording one here also needs a matching entry in the words
// table.
std::string AddressEdit::addressFault(const boost::json::object& newAddress) {
  static constexpr std::pair<const char*, const char*> kRequired[] = {
      {"firstname", "Please fill the FirstName field too!"},
      {"lastname", "Please fill the LastName field too!"},
      {"address1", "Please fill the Address field too!"},
      {"postcode", "Please fill the Zip field too!"},
      {"city", "Please fill the City field too!"},
  };
  for (const auto& [member, message] : kRequired)
    if (text(newAddress, member).empty()) return message;
  // Comes after the required texts and before the alias, so one message at a time leads the
  // shopper through the form.
  if (!phoneAccepted(newAddress)) return "Please fill least one Phone field too! For example: +36201234567";
  if (text(newAddress, "alias").empty()) return "Please fill the AddressName field too!";
  return "";
}

boost::json::object AddressEdit::newAddressRecord() const {
  const boost::json::value* customerId = lumo::json::walk(Game::settings, {"customer", "id_customer"});
  // The id is copied with the JSON type it has in the settings, and becomes an empty text when no
  // customer is stored.
  return {{"id_customer", customerId != nullptr ? *customerId : boost::json::value("")},
          {"id_country", kCountryId},
          {"id_state", 0},
          {"alias", _euAddressName->text()},
          {"id_manufacturer", 0},
          {"id_supplier", 0},
          {"id_warehouse", 0},
          {"deleted", 0},
          {"lastname", _euLastName->text()},
          {"firstname", _euFirstName->text()},
          {"address1", _euAddr1->text()},
          {"address2", _euAddr2->text()},
          {"postcode", _euZip->text()},
          {"city", _euCity->text()},
          {"phone_mobile", _euMobilPhone->text()},
          {"phone", _euHomePhone->text()}};
}

void AddressEdit::onButton(const ButtonName& button, lumo::Event& event) {
  // Stopped for every button, known or not, so listeners further up do not handle the same tap.
  event.stopPropagation();
  const std::string& name = button.kind();
  if (name == "_close" || name == "_settings") {
    Game::removeOverlay();
  } else if (name == "_ok") {
    submit();
  }
}

void AddressEdit::submit() {
  // The record that is checked is the very one that is sent.
  const boost::json::object record = newAddressRecord();
  const std::string fault = addressFault(record);
  if (!fault.empty()) {
    // The form stays open beneath the message, so what was typed is kept for correction.
    Game::addMessage(fault);
    return;
  }
  Game::reqAddNewAddress(record);
}
