// The checks the registration and address pages make before anything is sent, and the
// address block the cart page shows.
#include "src/Game.hpp"
#include "src/screens/AddressEdit.hpp"
#include "src/screens/NewUserPage.hpp"
#include "src/utils/EmailAddress.hpp"

#include <gtest/gtest.h>

namespace {

struct EmailCase {
  const char* email;
  bool accepted;
};

class EmailFormTest : public ::testing::TestWithParam<EmailCase> {};

TEST_P(EmailFormTest, AcceptsOnlyTheWrittenForm) {
  // The address goes into the failure text because the generated test names carry only an index.
  EXPECT_EQ(EmailAddress::accepted(GetParam().email), GetParam().accepted) << GetParam().email;
}

// Several cases sit just either side of a rule: a last label of .h fails where .hu passes, and
// three digit groups fail where four pass. anna@-.hu is accepted, so a lone hyphen serves as a
// domain label, and ánna passes, so an unquoted local part may hold letters outside ASCII. Quotes
// with nothing between them are refused.
INSTANTIATE_TEST_SUITE_P(
    Forms, EmailFormTest,
    ::testing::Values(EmailCase{"anna@example.hu", true}, EmailCase{"Anna.Kovacs@Example.COM", true},
                      EmailCase{"a.b.c@mail.shop-test.hu", true},
                      // an address literal of four digit groups
                      EmailCase{"anna@[192.168.0.1]", true}, EmailCase{"anna@[1.2.3]", false},
                      EmailCase{"anna@[1.2.3.4444]", false},
                      // the domain needs a dot and a last label of two letters or more
                      EmailCase{"anna@localhost", false}, EmailCase{"anna@example.h", false},
                      EmailCase{"anna@example.h1", false}, EmailCase{"anna@example.", false},
                      EmailCase{"anna@-.hu", true},
                      // runs joined by single dots; a quoted local part may hold anything
                      EmailCase{"anna..kovacs@example.hu", false}, EmailCase{".anna@example.hu", false},
                      EmailCase{"anna.@example.hu", false}, EmailCase{"\"anna kovacs\"@example.hu", true},
                      EmailCase{"\"\"@example.hu", false}, EmailCase{"anna kovacs@example.hu", false},
                      EmailCase{"anna,k@example.hu", false}, EmailCase{"anna(k)@example.hu", false},
                      EmailCase{"ánna@example.hu", true},
                      // the whole text must match
                      EmailCase{"", false}, EmailCase{"@example.hu", false}, EmailCase{"anna@example.hu ", false},
                      EmailCase{"anna@@example.hu", false}, EmailCase{"anna@exa mple.hu", false}));

struct RegistrationCase {
  const char* lastname;
  const char* firstname;
  const char* email;
  const char* password;
  // Message key of the first check that fails, or an empty string when the four fields pass.
  const char* fault;
};

class RegistrationChecksTest : public ::testing::TestWithParam<RegistrationCase> {};

TEST_P(RegistrationChecksTest, TheFirstFailingCheckNamesItsMessage) {
  const RegistrationCase& c = GetParam();
  EXPECT_EQ(NewUserPage::registrationFault(c.lastname, c.firstname, c.email, c.password), c.fault);
}

// The checks run in the order last name, first name, email, password, so a case aimed at a later
// check needs valid values in the fields before it. A name fails when it is empty or holds a
// digit, as in Kovács2 and An9a. Seven á take 14 bytes in UTF-8, so a byte count would let them
// through the limit of eight.
INSTANTIATE_TEST_SUITE_P(
    InOrder, RegistrationChecksTest,
    ::testing::Values(RegistrationCase{"Kovács", "Anna", "anna@example.hu", "12345678", ""},
                      RegistrationCase{"", "Anna", "anna@example.hu", "12345678", "CheckLastname"},
                      RegistrationCase{"Kovács2", "Anna", "anna@example.hu", "12345678", "CheckLastname"},
                      // nothing is trimmed: blanks are a last name
                      RegistrationCase{"   ", "Anna", "anna@example.hu", "12345678", ""},
                      RegistrationCase{"Kovács", "", "anna@example.hu", "12345678", "CheckForname"},
                      RegistrationCase{"Kovács", "An9a", "anna@example.hu", "12345678", "CheckForname"},
                      RegistrationCase{"Kovács", "Anna", "anna@example", "12345678", "CheckEmail"},
                      RegistrationCase{"Kovács", "Anna", "anna@example.hu", "1234567", "PasswordLengthMin8Chars"},
                      RegistrationCase{"Kovács", "Anna", "anna@example.hu", "", "PasswordLengthMin8Chars"},
                      // characters are counted, not bytes
                      RegistrationCase{"Kovács", "Anna", "anna@example.hu", "ááááááá", "PasswordLengthMin8Chars"},
                      RegistrationCase{"Kovács", "Anna", "anna@example.hu", "áááááááá", ""},
                      // every check fails: the first one is named
                      RegistrationCase{"1", "2", "x", "y", "CheckLastname"},
                      RegistrationCase{"Kovács", "2", "x", "y", "CheckForname"},
                      RegistrationCase{"Kovács", "Anna", "x", "y", "CheckEmail"}));

struct PhoneCase {
  const char* number;
  bool accepted;
};

class PhoneNumberTest : public ::testing::TestWithParam<PhoneCase> {};

TEST_P(PhoneNumberTest, OptionalPlusOrDoubleZeroThenFourToThirteenDigits) {
  EXPECT_EQ(Game::checkPhoneNumber(GetParam().number), GetParam().accepted) << GetParam().number;
}

// Blanks, brackets, hyphens and slashes are not counted: (06-1) 234/5678 leaves the ten digits
// 0612345678. A leading 00 stands outside the limit of thirteen, so 00 with 13 digits passes and
// 00 with 14 fails. A plus is accepted at the front only, and +123 fails because three digits are
// too few. Literals split after 00 are joined by the compiler; the split just shows where the
// prefix ends.
INSTANTIATE_TEST_SUITE_P(
    Numbers, PhoneNumberTest,
    ::testing::Values(PhoneCase{"+36201234567", true}, PhoneCase{"+36 20 123 4567", true},
                      PhoneCase{"06 20 123 4567", true}, PhoneCase{"1234", true},
                      PhoneCase{"00" "1234567890123", true}, PhoneCase{"1234567890123", true},
                      PhoneCase{"+1234567890123", true}, PhoneCase{"(06-1) 234/5678", true},
                      PhoneCase{"123", false}, PhoneCase{"12345678901234", false}, PhoneCase{"+123", false},
                      PhoneCase{"+36+201234567", false}, PhoneCase{"3620+1234567", false},
                      PhoneCase{"00" "12345678901234", false}, PhoneCase{"+00" "1234", true}, PhoneCase{"", false},
                      PhoneCase{"no number", false}, PhoneCase{"+", false}));

TEST(AddressTextTest, FourLinesWithBlanksWhereMembersAreEmptyOrMissing) {
  const boost::json::value address = boost::json::parse(
      R"({"alias":"Home","company":"","firstname":"Anna","lastname":"Kovács","address1":"Fő utca 1",)"
      R"("address2":"","postcode":"1011","city":"Budapest"})");
  // The separators stay when a member is empty: the second line starts with the blank that follows
  // the empty company, and the third ends with the blank before the empty address2.
  EXPECT_EQ(Game::addressText(&address), "Home\n Anna Kovács\nFő utca 1 \n1011 Budapest");

  // Alias is null, the names and street are missing, and the postcode is a number instead of text.
  const boost::json::value sparse = boost::json::parse(R"({"alias":null,"city":"Pécs","postcode":7621})");
  // Null and missing members both read as empty text, which leaves two blanks on the name line and
  // one on the street line. The number 7621 is written as its digits.
  EXPECT_EQ(Game::addressText(&sparse), "\n  \n \n7621 Pécs");
  // Without a record the result is empty, not four blank lines.
  EXPECT_EQ(Game::addressText(nullptr), "");
}

struct AddressCase {
  const char* emptied;  // member emptied in a complete record ("" for none)
  // Expected message, or an empty string when the record is still acceptable.
  const char* fault;
};

class AddressChecksTest : public ::testing::TestWithParam<AddressCase> {
 protected:
  // A record that passes every check, built anew for each case so that emptying a member cannot
  // affect another case. address2 and phone are empty from the start, as neither is required here.
  static boost::json::object complete() {
    return {{"firstname", "Anna"}, {"lastname", "Kovács"}, {"address1", "Fő utca 1"}, {"address2", ""},
            {"postcode", "1011"},  {"city", "Budapest"},   {"phone_mobile", "+36201234567"},
            {"phone", ""},         {"alias", "Home"}};
  }
};

TEST_P(AddressChecksTest, EachRequiredFieldHasItsMessage) {
  boost::json::object record = complete();
  // The guard keeps the complete record untouched for the case without a name; indexing with an
  // empty key would add a member under that key.
  if (*GetParam().emptied != '\0') record[GetParam().emptied] = "";
  EXPECT_EQ(AddressEdit::addressFault(record), GetParam().fault);
}

// Emptying phone_mobile gives the phone message because phone is already empty in the complete
// record, so no number is left. Emptying address2 changes nothing and gives no message.
INSTANTIATE_TEST_SUITE_P(
    Fields, AddressChecksTest,
    ::testing::Values(AddressCase{"", ""}, AddressCase{"firstname", "Please fill the FirstName field too!"},
                      AddressCase{"lastname", "Please fill the LastName field too!"},
                      AddressCase{"address1", "Please fill the Address field too!"},
                      AddressCase{"address2", ""}, AddressCase{"postcode", "Please fill the Zip field too!"},
                      AddressCase{"city", "Please fill the City field too!"},
                      AddressCase{"phone_mobile", "Please fill least one Phone field too! For example: +36201234567"},
                      AddressCase{"alias", "Please fill the AddressName field too!"}));

// Starts with a record in which every check fails and repairs one field per step, so each step
// must uncover the message of the next check.
TEST(AddressChecksOrderTest, ChecksRunInTheirOrderAndEitherPhoneWillDo) {
  // The phone 123 is filled but has fewer than four digits, so it must still lead to the phone
  // message. phone_mobile stays empty to the end, which shows that a valid phone is enough without
  // it.
  boost::json::object record{{"firstname", ""}, {"lastname", ""},     {"address1", ""},     {"postcode", ""},
                             {"city", ""},      {"phone_mobile", ""}, {"phone", "123"},     {"alias", ""}};
  // Entry n is the message expected once n fields are filled, so this list is one longer than the
  // fills: seven fills, eight results, the last one empty.
  const char* expected[] = {"Please fill the FirstName field too!", "Please fill the LastName field too!",
                            "Please fill the Address field too!", "Please fill the Zip field too!",
                            "Please fill the City field too!",
                            "Please fill least one Phone field too! For example: +36201234567",
                            "Please fill the AddressName field too!", ""};
  // Must follow the order of the checks. With two entries swapped, the message for the skipped
  // field would remain for one step more than expected.
  const std::pair<const char*, const char*> fills[] = {{"firstname", "Anna"}, {"lastname", "Kovács"},
                                                       {"address1", "Fő utca 1"}, {"postcode", "1011"},
                                                       {"city", "Budapest"},      {"phone", "06 1 234 5678"},
                                                       {"alias", "Home"}};
  // Runs one step past the last fill, so that the finished record is checked too.
  for (std::size_t step = 0; step <= std::size(fills); ++step) {
    EXPECT_EQ(AddressEdit::addressFault(record), expected[step]) << "after filling " << step << " fields";
    // The check comes before the fill, and the final step has nothing left to fill.
    if (step < std::size(fills)) record[fills[step].first] = fills[step].second;
  }
}

}  // namespace
