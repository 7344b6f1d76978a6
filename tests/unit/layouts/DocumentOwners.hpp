/*
 * Each function here builds a fresh FieldsOwner and declares on it, by type and name, the fields
 * that one screen offers to its layout documents. The table at the end pairs every document name
 * with such a function and with the names that this document is expected to bind. Several
 * documents can share one owner and bind different fields of it. Names are plain strings, so the
 * compiler does not notice when a name in the table and its declaration drift apart.
 */
#pragma once
// Stand-in owners of the app's layout documents, each declaring the fields its
// screen binds, and the table of documents with the trim flag and bound names.
#include "platform/controls/DateTimeSpinner.hpp"
#include "platform/controls/Label.hpp"
#include "platform/controls/LayoutGroup.hpp"
#include "platform/controls/NumericStepper.hpp"
#include "platform/controls/ScrollContainer.hpp"
#include "platform/controls/TextInput.hpp"
#include "platform/display/Button.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/TextField.hpp"
#include "tests/unit/layouts/FieldsOwner.hpp"

#include <string>
#include <vector>

namespace document_owners {

using namespace lumo;

// The owners of the documents, with the fields their screens bind.
inline FieldsOwner mainScreen() {
  // Serves two documents: "top" binds the back and search buttons, "bottom" the other four fields.
  // The calls can be chained because field() hands back something that takes the next field().
  FieldsOwner owner;
  owner.field<Button>("_back").field<Button>("_searchButton").field<LayoutGroup>("_buttons");
  owner.field<Sprite>("_products").field<Sprite>("_myaccount").field<Sprite>("_stores");
  return owner;
}

inline FieldsOwner categoriesList() {
  FieldsOwner owner;
  owner.field<ScrollContainer>("_scrollContainer").field<ScrollContainer>("_promoScroll");
  owner.field<LayoutGroup>("_layoutGroup");
  return owner;
}

inline FieldsOwner catButtonCont() {
  FieldsOwner owner;
  owner.field<LayoutGroup>("_textCont").field<Label>("_cattext").field<LayoutGroup>("_catButtonLayout");
  return owner;
}

inline FieldsOwner productsListScreen() {
  // Shared by "productslist" and "searchfield". _catLayGroup and _settingsButton are declared but
  // stand in neither row, so a field here does not have to be bound by a document.
  FieldsOwner owner;
  owner.field<ScrollContainer>("_scrollContainer").field<LayoutGroup>("_layoutGroup");
  owner.field<LayoutGroup>("_catLayGroup").field<Button>("_settingsButton").field<TextInput>("_searchInput");
  return owner;
}

inline FieldsOwner productThumbnailRenderer() {
  // One owner for the three thumbnail documents, which differ most in how the sale is shown:
  // "prod_thumb" binds the text field _sale, "prod_thumb2" the sprite _sale_sp and "prod_thumb1"
  // the group _sale_lg. All three bind _imageCont and _price.
  FieldsOwner owner;
  owner.field<Sprite>("_imageCont").field<TextField>("_sale").field<Label>("_price").field<LayoutGroup>("_pCont");
  owner.field<Label>("_name").field<Sprite>("_sale_sp").field<LayoutGroup>("_sale_lg");
  return owner;
}

inline FieldsOwner productPage() {
  // The table takes its expected names from this very list through names(), so a field added here
  // is at once expected of the "productpage" document too.
  FieldsOwner owner;
  owner.field<ScrollContainer>("_scrollContainer").field<Label>("_description").field<Sprite>("_addToCartC");
  owner.field<Sprite>("_colors").field<Label>("_pname").field<LayoutGroup>("_sale_lg");
  owner.field<LayoutGroup>("_layoutColor").field<Sprite>("_tsContainer").field<Button>("_closebutton");
  return owner;
}

inline FieldsOwner selectSizeColor() {
  // The colour and the size choice each come as a pair, a scroll container and a layout group, and
  // their types must not be swapped when one is edited.
  FieldsOwner owner;
  owner.field<Quad>("_bgscs").field<LayoutGroup>("_layoutRoot").field<Button>("_close");
  owner.field<ScrollContainer>("_scrollColor").field<LayoutGroup>("_layoutColor");
  owner.field<ScrollContainer>("_scrollSize").field<LayoutGroup>("_layoutSize");
  owner.field<NumericStepper>("_qtyStepper");
  return owner;
}

inline FieldsOwner myCartPage() {
  FieldsOwner owner;
  owner.field<ScrollContainer>("_cartitems").field<LayoutGroup>("_cartlist");
  // Fields of the same type are declared in a loop over their names. With the two above, this
  // owner has ten fields, and the "cart" row expects them all.
  for (const char* name : {"_delAddrLabel", "_invAddrLabel", "_delivLabel", "_payLabel"}) owner.field<Label>(name);
  for (const char* name : {"_deladdresses", "_invaddresses", "_seldev", "_selpay"}) owner.field<ScrollContainer>(name);
  return owner;
}

inline FieldsOwner cartLine() {
  FieldsOwner owner;
  owner.field<Button>("_bgbutton").field<Sprite>("_thumb").field<Button>("_delprod");
  for (const char* name : {"_pname", "_qty", "_price", "_pov"}) owner.field<Label>(name);
  return owner;
}

inline FieldsOwner myAccountPage() {
  // Holds the fields of the login and new-customer panels next to those of the user's data, since
  // a single document, "myaccountpage", binds them all.
  FieldsOwner owner;
  owner.field<Button>("_settings").field<Button>("_close").field<LayoutGroup>("_userInfos");
  owner.field<LayoutGroup>("_loginPanel").field<Label>("_ExistingCustomer").field<Label>("_NewCustomer");
  owner.field<Sprite>("_loginCont").field<Sprite>("_newUserCont");
  for (const char* name : {"_euFirstName", "_euLastName", "_euEmail", "_euBirthDay", "_emailTextInput",
                           "_passTextInput", "_newEmailTextInput"}) {
    owner.field<TextInput>(name);
  }
  return owner;
}

inline FieldsOwner newUserPage() {
  FieldsOwner owner;
  owner.field<Button>("_close").field<Button>("_settings").field<Label>("_title");
  // The birthday is a DateTimeSpinner here, while the account page has a TextInput for it. Names
  // such as _loginCont and _emailTextInput occur in both owners without a clash, because each
  // function builds its own.
  owner.field<DateTimeSpinner>("_bdayTimeSpinner").field<Sprite>("_loginCont");
  for (const char* name : {"_lastnameTextInput", "_fornameTextInput", "_emailTextInput", "_passTextInput"}) {
    owner.field<TextInput>(name);
  }
  return owner;
}

// Must stay above kDocuments: that table calls addressEdit() while it is being initialized, and
// addressEdit() reads this list. Variables in a header are set up in their order of definition, so
// with the two swapped the list would be read before it exists.
inline const std::vector<std::string> kAddressInputs = {"_euFirstName", "_euLastName", "_euCountry",   "_euAddr1",
                                                 "_euAddr2",     "_euZip",      "_euCity",      "_euOtherInfo",
                                                 "_euHomePhone", "_euMobilPhone", "_euAddressName"};

inline FieldsOwner addressEdit() {
  FieldsOwner owner;
  owner.field<Sprite>("_root").field<Button>("_close").field<Button>("_settings").field<Sprite>("_addressEdit");
  // Adds the eleven inputs to the four fields above, fifteen in all, so a new address input needs
  // a change only in the shared list.
  for (const std::string& name : kAddressInputs) owner.field<TextInput>(name);
  return owner;
}

inline FieldsOwner recentlyViewedStrip() {
  FieldsOwner owner;
  owner.field<LayoutGroup>("_recentTitleRow").field<Label>("_recentTitle").field<ScrollContainer>("_recentScroll");
  return owner;
}

inline FieldsOwner sortFilterLine() {
  FieldsOwner owner;
  owner.field<Button>("_lineButton").field<Label>("_lineText");
  return owner;
}

inline FieldsOwner sortFilterChoices() {
  FieldsOwner owner;
  owner.field<Label>("_title").field<Button>("_close").field<ScrollContainer>("_choices");
  return owner;
}

inline FieldsOwner orderRow() {
  FieldsOwner owner;
  owner.field<Button>("_bgbutton").field<Label>("_date").field<Label>("_reference");
  owner.field<Label>("_pieces").field<Label>("_total").field<Label>("_state");
  return owner;
}

inline FieldsOwner orderLinesView() {
  // Split between two documents that together cover it: "orderlines" binds the title, the close
  // button and the list, "ordertotals" the two captions and their values.
  FieldsOwner owner;
  owner.field<Label>("_title").field<Button>("_close").field<ScrollContainer>("_lines");
  owner.field<Label>("_deliveryCaption").field<Label>("_delivery").field<Label>("_totalCaption").field<Label>("_total");
  return owner;
}

inline FieldsOwner orderLineRow() {
  FieldsOwner owner;
  owner.field<Label>("_pname").field<Label>("_pov").field<Label>("_qtyPrice");
  return owner;
}

// One row of the table: the document's name, its trim flag, the function that makes its owner and
// the fields it must bind.
struct DocumentCase {
  const char* name;
  bool trim;
  // A function instead of a finished owner, so each use can build a new one and bindings made for
  // one document do not show up in the next.
  FieldsOwner (*owner)();
  // May be a part of the owner's fields, as with the documents that share an owner.
  std::vector<std::string> bound;
};

// Rows whose document binds the whole owner can use names(). Rows that share an owner have to list
// their names one by one, as names() would also demand the fields of the sibling document: "top"
// would then be expected to bind _stores. A new document needs a row here, and a new owner
// function only when no existing one has its fields.
inline const std::vector<DocumentCase> kDocuments = {
    {"top", true, mainScreen, {"_back", "_searchButton"}},
    {"bottom", true, mainScreen, {"_buttons", "_products", "_myaccount", "_stores"}},
    {"categorieslist", false, categoriesList, {"_scrollContainer", "_promoScroll", "_layoutGroup"}},
    {"categButton", true, catButtonCont, {"_textCont", "_cattext", "_catButtonLayout"}},
    {"productslist", false, productsListScreen, {"_scrollContainer", "_layoutGroup"}},
    {"searchfield", false, productsListScreen, {"_searchInput"}},
    {"prod_thumb", true, productThumbnailRenderer, {"_imageCont", "_sale", "_price"}},
    {"prod_thumb2", true, productThumbnailRenderer, {"_pCont", "_imageCont", "_name", "_price", "_sale_sp"}},
    {"prod_thumb1", true, productThumbnailRenderer, {"_pCont", "_imageCont", "_name", "_price", "_sale_lg"}},
    {"productpage", true, productPage, productPage().names()},
    {"selColoSize", true, selectSizeColor, selectSizeColor().names()},
    {"cart", true, myCartPage, myCartPage().names()},
    {"cartline", true, cartLine, cartLine().names()},
    {"myaccountpage", true, myAccountPage, myAccountPage().names()},
    {"newuserpage", true, newUserPage, newUserPage().names()},
    {"addressedit", true, addressEdit, addressEdit().names()},
    {"recentstrip", false, recentlyViewedStrip, recentlyViewedStrip().names()},
    {"sortfilterline", false, sortFilterLine, sortFilterLine().names()},
    {"sortfilter", false, sortFilterChoices, sortFilterChoices().names()},
    {"orderrow", false, orderRow, orderRow().names()},
    {"orderlines", false, orderLinesView, {"_title", "_close", "_lines"}},
    {"orderline", false, orderLineRow, orderLineRow().names()},
    {"ordertotals", false, orderLinesView, {"_deliveryCaption", "_delivery", "_totalCaption", "_total"}},
};

}  // namespace document_owners
