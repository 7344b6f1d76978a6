/*
 * Builds the list of message texts in two steps: entries() lays down the fixed ones, each as a key
 * with its Hungarian and English text, then has addStockCaptions() append the captions that differ
 * by a number. The result is a fresh vector on each call, so a caller may change its own without
 * touching another's; there is no shared state and no order of calls to keep. Nothing in these two
 * functions checks that a key is unique, so that is up to whoever adds an entry.
 */
#include "server/WordsTable.hpp"

namespace lumo::shop {

namespace {

// The stepper of the size and colour selector goes up to 100 pieces.
constexpr int kLargestLimitedStock = 99;

}  // namespace

// Each call pays for a full build: the literals become strings, are copied out of the initializer
// list into the vector, and the captions follow, so a caller with many lookups does better to keep
// the result. Some rules are repeated in the texts and must be changed together: the minimum of 8
// characters stands in "password" and in "PasswordLengthMin8Chars", in both languages.
std::vector<WordsTable::Entry> WordsTable::entries() {
  // The fields stand in the order key, Hungarian, English. All three are plain strings, so swapped
  // texts still compile and show up only as the wrong language. Keys differ by case: "Email" and
  // "email", or "LastName" and "lastname", are separate entries even where their texts agree. Some
  // keys are whole English sentences, yet they are still keys: the one for the Zip field stays as
  // it is although the text shown says postcode. A changed key no longer matches code that looks
  // up the old one.
  std::vector<Entry> entries = {
      {"search", "Keresés", "Search"},
      {"NoProductsMatch", "Nincs találat:", "No products match:"},
      {"AddToCart", "Kosárba", "Add to cart"},
      {"PleaseLogIn", "Jelentkezz be a vásárláshoz", "Sign in to buy"},
      {"PleaseSelectColorSize", "Válassz színt és méretet", "Choose a colour and a size"},
      {"PleaseSelectColor", "Válassz színt", "Choose a colour"},
      {"PleaseSelectSize", "Válassz méretet", "Choose a size"},
      {"NoAvaliableProduct", "Ez a változat elfogyott", "This option is sold out"},
      {"RemoveFromCart", "Törlés a kosárból", "Remove from cart"},
      {"plsSelDel", "Válassz szállítási módot", "Choose a delivery method"},
      {"plsSelInvAddr", "Válassz számlázási címet", "Choose an invoice address"},
      {"plsSelDelAddr", "Válassz szállítási címet", "Choose a delivery address"},
      {"plsSelPayment", "Válassz fizetési módot", "Choose a payment method"},
      {"PlaceOrder", "Megrendelem", "Place order"},
      {"newaddress", "Új cím hozzáadása", "Add a new address"},
      {"Your cart is empty.", "A kosarad üres.", "Your cart is empty."},
      {"Email", "E-mail-cím", "E-mail address"},
      {"Password", "Jelszó", "Password"},
      {"ExistingCustomer", "Már vásároltál nálunk?", "Already a customer?"},
      {"NewCustomer", "Új vásárló vagy?", "New customer?"},
      {"NewUserEmail", "E-mail-cím a regisztrációhoz", "E-mail address to register"},
      {"Login", "Bejelentkezés", "Sign in"},
      {"NewUser", "Regisztráció", "Register"},
      {"lastname", "Vezetéknév", "Last name"},
      {"firstname", "Keresztnév", "First name"},
      {"email", "E-mail-cím", "E-mail address"},
      {"password", "Jelszó (legalább 8 karakter)", "Password (at least 8 characters)"},
      {"Send registration", "Regisztráció elküldése", "Send registration"},
      {"CheckLastname", "Add meg a vezetékneved, számjegyek nélkül.",
       "Please enter your last name, without digits."},
      {"CheckForname", "Add meg a keresztneved, számjegyek nélkül.",
       "Please enter your first name, without digits."},
      {"CheckEmail", "Ez nem érvényes e-mail-cím.", "This is not a valid e-mail address."},
      {"PasswordLengthMin8Chars", "A jelszó legalább 8 karakter legyen.",
       "The password must be at least 8 characters long."},
      {"FirstName", "Keresztnév", "First name"},
      {"LastName", "Vezetéknév", "Last name"},
      {"Country", "Ország", "Country"},
      {"Addr1", "Utca, házszám", "Street and number"},
      {"Addr2", "Emelet, ajtó (nem kötelező)", "Floor, door (optional)"},
      {"Zip", "Irányítószám", "Postcode"},
      {"City", "Település", "Town or city"},
      {"OtherInfo", "Megjegyzés a futárnak", "Note for the courier"},
      {"HomePhone", "Vezetékes telefon", "Landline phone"},
      {"MobilPhone", "Mobiltelefon", "Mobile phone"},
      {"AddressName", "A cím neve (pl. Otthon)", "Name of the address (e.g. Home)"},
      {"OK", "Mentés", "Save"},
      {"Please fill the FirstName field too!", "Add meg a keresztnevet is!",
       "Please fill in the first name too!"},
      {"Please fill the LastName field too!", "Add meg a vezetéknevet is!",
       "Please fill in the last name too!"},
      {"Please fill the Address field too!", "Add meg az utcát és a házszámot is!",
       "Please fill in the street and number too!"},
      {"Please fill the Zip field too!", "Add meg az irányítószámot is!",
       "Please fill in the postcode too!"},
      {"Please fill the City field too!", "Add meg a települést is!",
       "Please fill in the town or city too!"},
      {"Please fill least one Phone field too! For example: +36201234567",
       "Adj meg legalább egy telefonszámot! Például: +36201234567",
       "Please fill in at least one phone number! For example: +36201234567"},
      {"Please fill the AddressName field too!", "Adj nevet a címnek is!",
       "Please give the address a name too!"},
      {"CartSendOk", "Köszönjük! A rendelésedet megkaptuk, hamarosan e-mailben visszaigazoljuk.",
       "Thank you! We have received your order and will confirm it by e-mail shortly."},
      {"There was an error processing. Please contact us.",
       "Hiba történt a rendelés feldolgozásakor. Kérjük, vedd fel velünk a kapcsolatot.",
       "There was an error processing your order. Please contact us."},
      {"The email or password is incorrect!", "Hibás e-mail-cím vagy jelszó!",
       "The e-mail address or password is incorrect!"},
      {"The shop did not answer. Please try again.", "A bolt nem válaszolt. Kérjük, próbáld újra.",
       "The shop did not answer. Please try again."},
      {"The shop sent more than this app can take.",
       "A bolt több adatot küldött, mint amennyit ez az alkalmazás fogadni tud.",
       "The shop sent more than this app can take."},
      {"This product is no longer available.", "Ez a termék már nem kapható.",
       "This product is no longer available."},
      {"Please remove the products that are no longer available from your cart.",
       "Kérjük, töröld a kosárból a már nem kapható termékeket.",
       "Please remove the products that are no longer available from your cart."},
      {"CheckingStock", "Készlet ellenőrzése…", "Checking the stock…"},
      {"StockUnknown", "A készlet nem ismert", "Stock unknown"},
      {"StockCheckFailed", "Nem sikerült lekérdezni a termék készletét, a tétel nem változott. Kérjük, próbáld újra később.",
       "The stock of this product could not be checked, so the line was left unchanged. Please try again later."},
      {"ChooseQuantity", "Válassz mennyiséget", "Choose a quantity"},
      {"NotOrderable", "Így nem rendelhető", "Cannot be ordered as it is"},
      {"RemoveUnorderableRows", "Kérjük, töröld vagy javítsd a kosárban a nem rendelhető tételeket.",
       "Please remove or correct the lines of your cart that cannot be ordered."},
      {"ProductsTotal", "Termékek:", "Products:"},
      {"DeliveryPrice", "Szállítás:", "Delivery:"},
      {"SumToPay", "Fizetendő:", "To pay:"},
      {"NoDeliveryPrice", "A választott szállítási módnak nincs ára, ezért a rendelés nem küldhető el. Válassz másik szállítási módot, vagy próbáld újra később.",
       "The chosen delivery method has no price, so the order cannot be sent. Please choose another delivery method or try again later."},
      {"ChooseAddressAgain", "A választott cím már nincs a címeid között. Kérjük, válassz címet.",
       "The chosen address is no longer among your addresses. Please choose an address."},
      {"SignInFailed", "A bejelentkezés nem sikerült. Kérjük, próbáld újra.", "Signing in did not succeed. Please try again."},
      {"RegistrationRefused", "A bolt nem fogadta el a regisztrációt. Ha ez az e-mail-cím már regisztrálva van, zárd be ezt az oldalt, és jelentkezz be vele.",
       "The shop did not accept this registration. If this e-mail address is already registered, close this page and sign in with it."},
      {"RegistrationDone", "Üdvözlünk! A regisztrációd kész, be is jelentkeztél.",
       "Welcome! Your registration is complete and you are signed in."},
      {"SignOut", "Kijelentkezés", "Sign out"},
      {"ShopUnreachable", "A bolt most nem érhető el. Amint újra elérhető, betöltjük a kínálatot.",
       "The shop cannot be reached right now. The catalogue loads as soon as it can be reached again."},
      {"TooManyCartRows", "A kosár túl sok tételt tartalmaz, ezért most nem jeleníthető meg. Kérjük, vedd fel velünk a kapcsolatot.",
       "Your cart holds too many lines to show. Please contact us."},
      {"TooManyAddresses", "Túl sok cím érkezett, ezért most nem jeleníthetők meg. Kérjük, vedd fel velünk a kapcsolatot.",
       "There are too many addresses to show. Please contact us."},
      {"TooManyDeliveryOptions", "Túl sok szállítási mód érkezett, ezért most nem jeleníthetők meg. Kérjük, vedd fel velünk a kapcsolatot.",
       "There are too many delivery options to show. Please contact us."},
      {"TooManyCountries", "Túl sok ország érkezett, ezért most nem jeleníthetők meg. Kérjük, vedd fel velünk a kapcsolatot.",
       "There are too many countries to show. Please contact us."},
  };
  // Extends the same vector in place, so the fixed entries keep their positions in front and the
  // captions come last, in rising order of stock.
  addStockCaptions(entries);
  return entries;
}

// Only adds and never looks at what is already there, so a second call on the same vector would
// leave each caption in it twice. The keys are put together from the number of pieces, and a
// lookup has to spell that number the same way: plain digits with no leading zero, as
// std::to_string writes them.
void WordsTable::addStockCaptions(std::vector<Entry>& entries) {
  // One piece stands apart because its key and its English text are singular, while the Hungarian
  // "darab" is the same after each number. The loop can therefore start at 2.
  entries.push_back({"Only1PieceAvailable", "Csak 1 darab van raktáron", "Only 1 piece in stock"});
  // The bound is included: 2 to 99 makes 98 entries, 99 with the one above. No caption is made for
  // 0 or for 100 and more, so a key built from such a number has no entry.
  for (int n = 2; n <= kLargestLimitedStock; ++n) {
    const std::string count = std::to_string(n);
    // For n = 2 this adds "Only2PiecesAvailable" with "Csak 2 darab van raktáron" and "Only 2
    // pieces in stock"; the last key, for n = 99, is "Only99PiecesAvailable". The number is
    // already written into both texts, so no placeholder is left to fill in.
    entries.push_back({"Only" + count + "PiecesAvailable", "Csak " + count + " darab van raktáron",
                       "Only " + count + " pieces in stock"});
  }
}

}  // namespace lumo::shop
