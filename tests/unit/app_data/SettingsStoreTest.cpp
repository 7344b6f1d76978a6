/*
 * Exercises Game::aa_readwriteSOL, which reads the settings record and, when given changes, merges
 * them in. Results are checked against the live tree in Game::settings, the record in the settings
 * file and the calls noted in Game::screenCalls. Tests seed the file with launcherFile,
 * storeRecord or a direct write, make store calls, then compare setting(...) with storedRecord().
 * A write may land after its call returns, so helpers flush before they touch the file, and
 * restartFromFile shows what a later start finds. Case tables run inside one fixture, so what one
 * case leaves behind is there for the next unless the loop resets it.
 */
#include "AppFixture.hpp"

#include "src/utils/SearchText.hpp"
#include "src/utils/SettingsFile.hpp"

#include <gmock/gmock.h>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

namespace json = boost::json;

class SettingsStoreTest : public AppFixture {
 protected:
  // Puts down a file with a root but no "data" member, so the next store call finds no record and
  // starts one. The flush comes first because a write still waiting from an earlier case could
  // otherwise land on top of this file.
  void launcherFile() {
    Game::flushSettings();
    lumo::fileio::writeFileAtomic(Game::settingsFile(), R"({"valid":true})");
  }
  // The file's identity once every write has landed: a rewrite renames a new file over it.
  static lumo::fileio::FileStamp fileStamp() {
    // Without the flush the stamp could belong to the file before a waiting write, and a rewrite
    // would go unnoticed or be blamed on the wrong call.
    Game::flushSettings();
    return lumo::fileio::stampOf(Game::settingsFile()).value();
  }
};

// The record keeps the device's language as it is, and only settleLanguage narrows it to one the
// app shows: with device "de" the record says "de" while Game::lang and the Lang object end on
// "en".
TEST_F(SettingsStoreTest, AFirstStartMakesTheDefaultRecordAndTakesTheDeviceLanguage) {
  struct Case {
    const char* device;
    const char* settled;
  } cases[] = {{"hu", "hu"}, {"de", "en"}, {"en", "en"}};
  for (const Case& c : cases) {
    // Replacing the file drops the previous case's record, so every pass is a first start again.
    launcherFile();
    Game::devicelang = c.device;
    Game::lang = "en";
    Game::aa_readwriteSOL();
    json::value expected = {{"vers", "a1.0"}, {"lang", c.device}, {"selDelivAddr", ""},
                            {"selInvAddr", ""},  {"selPayment", ""},  {"selDeliv", ""}};
    EXPECT_EQ(storedRecord(), expected);
    EXPECT_EQ(Game::settings, expected);
    // "valid" sits beside the record in the root and has to survive the store's write.
    EXPECT_EQ(lumo::json::member(fileRoot(), "valid")->as_bool(), true);
    Game::settleLanguage();
    EXPECT_EQ(Game::lang, c.settled);
    EXPECT_EQ(Game::l.currLang(), c.settled);
  }
}

// The stored version a0.9 differs from a1.0, so the old record is dropped except for its customer.
// Whether that stays follows script-like truthiness: an object or a non-empty string is kept,
// while null, false, 0 and "" are not.
TEST_F(SettingsStoreTest, ANewVersionKeepsOnlyASignedInCustomerAndEmptiesThePictureCache) {
  struct Case {
    const char* customer;
    bool kept;
  } cases[] = {
      {R"({"id_customer":"7","firstname":"Anna"})", true},
      {R"("x")", true},
      {"null", false},
      {"false", false},
      {"0", false},
      {R"("")", false},
  };
  for (const Case& c : cases) {
    storeRecord(std::string(R"({"vers":"a0.9","lang":"en","selDeliv":"3","products":{"1":{}},"customer":)") +
                c.customer + "}");
    // Gives the content folder something to lose; without a file there the later check that the
    // folder is gone would prove nothing.
    lumo::fileio::writeFile(Game::contentDir / "shop.test:8080" / "img" / "p" / "1.jpg", "jpeg");
    // Calls pile up across cases, and ElementsAre below asks for exactly one.
    Game::screenCalls.clear();
    Game::aa_readwriteSOL();

    // The old selDeliv "3", the products and the stored "en" must not come through. Whole trees
    // are compared, so a leftover member fails the test as surely as a missing one; the order of
    // members does not matter.
    json::object expected{{"vers", "a1.0"}};
    if (c.kept) expected["customer"] = json::parse(c.customer);
    for (auto [key, value] : std::initializer_list<std::pair<const char*, const char*>>{
             {"lang", "hu"}, {"selDelivAddr", ""}, {"selInvAddr", ""}, {"selPayment", ""}, {"selDeliv", ""}})
      expected[key] = value;
    EXPECT_EQ(storedRecord(), json::value(expected)) << c.customer;
    EXPECT_FALSE(std::filesystem::exists(Game::contentDir)) << c.customer;
    EXPECT_THAT(Game::screenCalls, ElementsAre("deleteContentDir()"));
  }
}

// Four shapes count as having no usable record: no "data", data without "vers", a null "vers", and
// data that is no object. The member "x" marks old content, so its absence shows that the record
// was begun anew and not merely given a version.
TEST_F(SettingsStoreTest, AMissingRecordOrVersionStartsAFreshRecord) {
  for (const char* root : {R"({"valid":true})", R"({"valid":true,"data":{"lang":"de","x":1}})",
                           R"({"valid":true,"data":{"vers":null,"x":1}})", R"({"valid":true,"data":5})"}) {
    lumo::fileio::writeFileAtomic(Game::settingsFile(), root);
    Game::aa_readwriteSOL();
    EXPECT_EQ(lumo::json::toText(setting({"vers"})), "a1.0") << root;
    EXPECT_EQ(setting({"x"}), nullptr) << root;
  }
}

TEST_F(SettingsStoreTest, LaterStartsTakeTheStoredLanguage) {
  struct Case {
    const char* stored;
    const char* settled;
  } cases[] = {{"hu", "hu"}, {"de", "en"}};
  for (const Case& c : cases) {
    storeRecord(std::string(R"({"vers":"a1.0","lang":")") + c.stored + R"("})");
    // Both the current and the device language are "en", so a result of "hu" can only have come
    // from the record. The reset also undoes the "hu" that the first case left.
    Game::lang = "en";
    Game::devicelang = "en";
    Game::aa_readwriteSOL();
    Game::settleLanguage();
    EXPECT_EQ(Game::lang, c.settled) << c.stored;
  }
}

TEST_F(SettingsStoreTest, AFullReadAppliesTheStoredWordsAndCategoriesButAMergeDoesNot) {
  storeRecord(R"({"vers":"a1.0","lang":"en","basetexts":{"search":{"en":"Find"}},"categories":[null,{"id":"1"}]})");
  // A call with changes stores the new word but does not apply it, so the word table is still null
  // afterwards.
  Game::aa_readwriteSOL(json::object{{"basetexts", json::parse(R"({"search":{"en":"Later"}})")}});
  EXPECT_TRUE(Game::l.words.is_null());

  // A call without arguments is the full read. It yields "Later" rather than "Find", which shows
  // that the earlier merge replaced the stored basetexts.
  Game::aa_readwriteSOL();
  EXPECT_EQ(Game::l.getLang("search"), "Later");
  EXPECT_THAT(Game::screenCalls, ElementsAre("showCategoriesList()"));

  Game::screenCalls.clear();
  // Once firstLoaded is set, the same full read no longer asks for the category list to be shown.
  Game::firstLoaded = true;
  Game::aa_readwriteSOL();
  EXPECT_THAT(Game::screenCalls, IsEmpty());
}

// The calls depend on the changed members and on firstLoaded. A new lastCatMod shows the category
// list before the first load but refreshes catlist after it. Refreshes are not merged: products
// and categories together give two. Stock and customer cause none.
TEST_F(SettingsStoreTest, ChangesRefreshTheScreensThatShowThem) {
  struct Case {
    const char* changes;
    bool firstLoaded;
    std::vector<std::string> calls;
  } cases[] = {
      {R"({"currCart":{"id":"4"}})", true, {"refresh(mycart)"}},
      {R"({"lastCatMod":"2024"})", false, {"showCategoriesList()"}},
      {R"({"lastCatMod":"2024"})", true, {"refresh(catlist)"}},
      {R"({"products":{}})", false, {"refresh(catlist)"}},
      {R"({"products":{},"categories":[]})", true, {"refresh(catlist)", "refresh(catlist)"}},
      {R"({"stock":{},"customer":{}})", true, {}},
  };
  launcherFile();
  Game::aa_readwriteSOL();
  for (const Case& c : cases) {
    Game::screenCalls.clear();
    Game::firstLoaded = c.firstLoaded;
    Game::aa_readwriteSOL(json::parse(c.changes).as_object());
    EXPECT_EQ(Game::screenCalls, c.calls) << c.changes;
    json::value changes = json::parse(c.changes);
    // The file must hold the changed members exactly as given, whether or not a screen was
    // refreshed for them.
    for (const auto& member : changes.as_object())
      EXPECT_EQ(*lumo::json::member(storedRecord(), member.key()), member.value()) << c.changes;
  }
}

// The store call that stores products, and the first read of a stored catalogue, give
// the search index the catalogue now in settings: an update's new name is found and the
// old one no longer.
TEST_F(SettingsStoreTest, StoringProductsRebuildsTheSearchIndex) {
  auto catalogue = [](const char* name) {
    return json::object{{"7", json::object{{"id", "7"}, {"name", json::object{{"language", json::array{name}}}}}}};
  };
  // The query goes through SearchText::words, and every word must be held. Plain "teli kabat" has
  // to match the stored "Téli kabát", so accents and capitals must not count. at("7") throws if
  // the product has no text in the index.
  auto finds = [](const char* query) {
    return SearchText::holdsAll(Game::productSearch.texts()->at("7"), SearchText::words(query));
  };
  storeRecord(R"({"vers":"a1.0","lang":"en","products":{"7":{"id":"7","name":{"language":["Kötött sál"]}}}})");
  Game::aa_readwriteSOL();
  pump();
  ASSERT_TRUE(Game::productSearch.ready());
  EXPECT_TRUE(finds("kotott"));
  Game::aa_readwriteSOL(json::object{{"products", catalogue("Téli kabát")}});
  // The index stops being ready as soon as new products are stored, so the old texts are not
  // offered as current; pump then lets the rebuild finish.
  EXPECT_FALSE(Game::productSearch.ready());
  pump();
  ASSERT_TRUE(Game::productSearch.ready());
  EXPECT_FALSE(finds("kotott"));
  EXPECT_TRUE(finds("teli kabat"));
}

// The texts gathered with the preread at start, and those of an answer's products
// gathered on the parsing worker, are in the language the app shows once they are
// stored.
TEST_F(SettingsStoreTest, SearchTextsGatheredOffTheEventThreadAreInTheShownLanguage) {
  // A product's names are matched to languages by position: "en" is 0 and "hu" is 1, so for
  // ["Dress","Ruha"] a stored "hu" picks "Ruha". A stored "de" is not in the list and settles on
  // "en", which picks "Dress".
  const char* langs = R"([{"iso_code":"en"},{"iso_code":"hu"}])";
  auto finds = [](const char* query) {
    return SearchText::holdsAll(Game::productSearch.texts()->at("7"), SearchText::words(query));
  };
  struct Case {
    const char* storedLang;
    const char* found;
    const char* notFound;
  } cases[] = {{"hu", "ruha", "dress"}, {"de", "dress", "ruha"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.storedLang);
    // Starts each case from an empty index, so texts found later cannot be those of the case
    // before.
    Game::productSearch = ProductSearchIndex{};
    // The preread runs while Game::lang is still "en", so in the "hu" case the texts must follow
    // the stored language and not the current one.
    Game::lang = "en";
    storeRecord(std::string(R"({"vers":"a1.0","lang":")") + c.storedLang + R"(","langs":)" + langs +
                R"(,"products":{"7":{"id":"7","name":{"language":["Dress","Ruha"]}}}})");
    Game::settings = json::object{};
    Game::prereadSettings();
    Game::aa_readwriteSOL();
    pump();
    ASSERT_TRUE(Game::productSearch.ready());
    EXPECT_TRUE(finds(c.found));
    EXPECT_FALSE(finds(c.notFound));
  }

  // An answer that brings the languages with the products: its texts follow them.
  Game::lang = "hu";
  // The stored list has "hu" at position 1, but this answer puts it at 0. Texts gathered by the
  // old position would be "Coat"; following the answer's own list gives "Kabát".
  json::value answer = json::parse(R"({"reqLangs":{"language":[{"iso_code":"hu"},{"iso_code":"en"}]},
      "reqProductsUpdate":[{"id":"7","name":{"language":["Kabát","Coat"]},
                            "associations":{"images":{"image":[]},"categories":{"category":[]}}}]})");
  // Must run before aa_loaded, because the next line moves the answer away. It is handed the
  // language and position as they stand before the answer is stored.
  PreparedAnswer prepared = Game::prepareAnswer(answer, Game::lang, Game::shownLanguagePosition());
  Game::aa_loaded(std::move(answer), std::move(prepared));
  pump();
  ASSERT_TRUE(Game::productSearch.ready());
  EXPECT_TRUE(finds("kabat"));
  EXPECT_FALSE(finds("coat"));
}

// Removing a member triggers the same refresh as changing it: dropping products refreshes catlist
// and dropping currCart refreshes mycart. Naming a member that was never there is harmless, and
// changes given in the same call still apply.
TEST_F(SettingsStoreTest, MembersChangedToUndefinedLeaveTheRecordAndCountAsChanges) {
  struct Case {
    const char* changes;  // nullptr: only the undefined members are given
    std::vector<std::string> undefinedMembers;
    std::vector<std::string> calls;
  } cases[] = {
      {R"({"selDeliv":"2"})", {"products"}, {"refresh(catlist)"}},
      {nullptr, {"currCart"}, {"refresh(mycart)"}},
      {nullptr, {"lastCatMod"}, {"refresh(catlist)"}},
      {R"({"currCart":{"id":"4"}})", {"pai", "pac", "absent"}, {"refresh(mycart)"}},
  };
  launcherFile();
  Game::aa_readwriteSOL();
  const json::object kept{{"vers", "a1.0"}, {"lang", "hu"}, {"basetexts", {{"search", {{"en", "Find"}}}}}};
  for (const Case& c : cases) {
    // Puts back what the previous case removed. It runs before screenCalls is cleared, so the
    // refreshes it causes are not counted.
    Game::aa_readwriteSOL(json::parse(R"({"products":{"1":{}},"currCart":{"id":"3"},"lastCatMod":"2024",
        "pai":{},"pac":{},"basetexts":{"search":{"en":"Find"}}})").as_object());
    Game::firstLoaded = true;
    Game::screenCalls.clear();
    std::optional<json::object> changes;
    if (c.changes != nullptr) changes = json::parse(c.changes).as_object();
    Game::aa_readwriteSOL(changes, c.undefinedMembers);

    EXPECT_EQ(Game::screenCalls, c.calls) << c.undefinedMembers[0];
    EXPECT_TRUE(Game::l.words.is_null()) << "a change applies no stored words";
    for (const std::string& name : c.undefinedMembers) {
      EXPECT_EQ(lumo::json::member(storedRecord(), name), nullptr) << name;
      EXPECT_EQ(setting({name}), nullptr) << name;
    }
    // Members the call did not name must come through untouched.
    for (const auto& member : kept) EXPECT_EQ(*setting({member.key()}), member.value()) << member.key();
    if (changes) {
      for (const auto& member : *changes) EXPECT_EQ(*setting({member.key()}), member.value()) << member.key();
    }
    restartFromFile();
    for (const std::string& name : c.undefinedMembers) EXPECT_EQ(setting({name}), nullptr) << name;
    // The next case again expects the word table to be null, so words applied by the restart are
    // dropped here.
    Game::l = Lang{};
  }
}

TEST_F(SettingsStoreTest, SettingsIsAFreshCopyAndDirectEditsDoNotLast) {
  launcherFile();
  json::value categories = json::parse(R"([null,null,null,{"id":"3"},null,null,null,{"id":"7"}])");
  Game::aa_readwriteSOL(json::object{{"categories", categories}});
  // Two kinds of edit bypass the store: a new member at the top, and a change deep inside a
  // member. The path step "3" is an array index, which is why the list is padded with nulls up to
  // that place.
  Game::settings.as_object()["note"] = "edited in place";
  lumo::json::walkMutable(Game::settings, {"categories", "3"})->as_object()["id"] = "changed";

  // A plain read is enough to discard both edits: "note" disappears and entry 3 has its id "3"
  // back.
  Game::aa_readwriteSOL();
  EXPECT_EQ(setting({"note"}), nullptr);
  EXPECT_EQ(*setting({"categories"}), categories);
  restartFromFile();
  EXPECT_EQ(*setting({"categories"}), categories);
  EXPECT_EQ(*lumo::json::member(storedRecord(), "categories"), categories);
}

// A catalogue-sized member that a call leaves alone keeps its stored bytes (the writer
// copies them over); an in-place edit of it is still undone by the next call, in
// settings and in the file.
TEST_F(SettingsStoreTest, ALargeMemberLeftAloneKeepsItsBytesAndAnEditOfItIsUndone) {
  launcherFile();
  json::object products;
  // An entry takes about 45 bytes, so 8000 of them come to roughly 360,000, well over the 262,144
  // asserted below. The quotes in the names are escaped in the file, so copied bytes have to carry
  // escapes through unharmed.
  for (int id = 1; id <= 8000; ++id)
    products[std::to_string(id)] = json::object{{"id", std::to_string(id)}, {"name", "Dress \"" + std::to_string(id) + "\""}};
  ASSERT_GT(json::serialize(products).size(), 256u * 1024);
  Game::aa_readwriteSOL(json::object{{"products", products}, {"selDeliv", "1"}});
  const json::value stored = products;

  Game::aa_readwriteSOL(json::object{{"selDeliv", "2"}});
  EXPECT_EQ(*lumo::json::member(storedRecord(), "products"), stored);
  // The file's text equals a fresh serialization of its own tree, so the copied bytes join the
  // newly written ones without a gap or a change of form.
  EXPECT_EQ(lumo::fileio::readFile(Game::settingsFile()).value(), json::serialize(fileRoot()));

  // The following call changes only selDeliv but forces a write, which is the moment the edited
  // name could slip into the file.
  lumo::json::walkMutable(Game::editedSetting("products"), {"7"})->as_object()["name"] = "edited";
  Game::aa_readwriteSOL(json::object{{"selDeliv", "3"}});
  EXPECT_EQ(*setting({"products"}), stored);
  EXPECT_EQ(*lumo::json::member(storedRecord(), "products"), stored);
  restartFromFile();
  EXPECT_EQ(*setting({"products"}), stored);
  EXPECT_EQ(lumo::json::toText(setting({"selDeliv"})), "3");
}

TEST_F(SettingsStoreTest, TheFileIsReadAgainWhenSomethingElseReplacedIt) {
  launcherFile();
  Game::aa_readwriteSOL(json::object{{"selDeliv", "1"}});
  // Replaces the file without going through a store call. Reading "2" instead of the "1" just
  // stored shows that the record remembered from the earlier call is not used.
  storeRecord(R"({"vers":"a1.0","lang":"hu","selDeliv":"2","categories":[null,null,null,{"id":"3"}]})");
  Game::aa_readwriteSOL();
  EXPECT_EQ(lumo::json::toText(setting({"selDeliv"})), "2");
  EXPECT_EQ(*setting({"categories"}), json::parse(R"([null,null,null,{"id":"3"}])"));
}

TEST_F(SettingsStoreTest, AnUnreadableFileIsMovedAsideAndAFreshRecordStarted) {
  // Three ways to be unreadable: JSON that is cut off, valid JSON whose root is no object, and
  // bytes that are not UTF-8.
  const std::vector<std::string> broken = {"{\"valid\":true,\"data\":{", "[1,2]", std::string("\xff\xfe", 2)};
  for (std::size_t i = 0; i < broken.size(); ++i) {
    lumo::fileio::writeFile(Game::settingsFile(), broken[i]);
    Game::aa_readwriteSOL();
    // The number goes up with every broken file, from .broken-1 to .broken-3, so an earlier one is
    // not overwritten and its bytes can still be read.
    std::filesystem::path aside = Game::settingsFile().string() + ".broken-" + std::to_string(i + 1);
    EXPECT_EQ(lumo::fileio::readFile(aside).value_or(""), broken[i]);
    EXPECT_EQ(lumo::json::toText(lumo::json::member(storedRecord(), "vers")), "a1.0");
    EXPECT_TRUE(lumo::json::member(fileRoot(), "valid")->as_bool());
  }
}

TEST_F(SettingsStoreTest, DeeplyNestedAnswerValuesReadBackAfterARestart) {
  launcherFile();
  std::string nested = "1";
  // These 31 arrays sit inside the root and data objects, making 33 levels in the file.
  // Boost.JSON's parser stops at 32 by default, so reading the record back needs a higher limit
  // than parsing the value alone.
  for (int depth = 0; depth < 31; ++depth) nested = "[" + nested + "]";  // the deepest answer value
  Game::aa_readwriteSOL(json::object{{"pImOrder", json::parse(nested)}});
  restartFromFile();
  EXPECT_EQ(*setting({"pImOrder"}), json::parse(nested));
}

}  // namespace

namespace {

TEST_F(SettingsStoreTest, NumbersJsonCannotHoldAreStoredAsNull) {
  lumo::fileio::writeFileAtomic(Game::settingsFile(), R"({"valid":true})");
  Game::aa_readwriteSOL(boost::json::object{{"stock", {{"8_1", NAN}, {"8_2", 4}}}, {"list", {INFINITY, 1.5}}});
  boost::json::value expectedStock = boost::json::parse(R"({"8_1":null,"8_2":4})");
  boost::json::value expectedList = boost::json::parse("[null,1.5]");
  // The live tree already holds null before any restart, so settings and file agree from the call
  // on.
  EXPECT_EQ(*setting({"stock"}), expectedStock);
  restartFromFile();
  EXPECT_EQ(*setting({"stock"}), expectedStock);
  EXPECT_EQ(*setting({"list"}), expectedList);
}

// A number out of range reads as infinity (and 0e400 as NaN): the record read from such
// a file holds null there, is written back as valid JSON, and the next start keeps it.
TEST_F(SettingsStoreTest, NumbersOutOfRangeInTheFileReadAsNullAndTheRecordSurvives) {
  // An integer of 401 digits has no exponent but still exceeds the largest double, about 1.8e308.
  const std::string manyDigits = "1" + std::string(400, '0');
  for (const std::string& number : {std::string("1e400"), std::string("0e400"), std::string("-1e400"), manyDigits}) {
    SCOPED_TRACE(number);
    for (const std::string& where : {std::string(R"("stock":{"1_1":)") + number + "}",
                                     std::string(R"("customer":{"id_customer":"5","secure_key":"k","n":[)") + number + "]}"}) {
      Game::flushSettings();
      lumo::fileio::writeFileAtomic(Game::settingsFile(),
                                    R"({"valid":true,"data":{"vers":"a1.0","lang":"hu","currCartId":"7",)" + where + "}}");
      // Empties the live settings so that the next call has to take the record from the file.
      Game::settings = json::object{};
      Game::aa_readwriteSOL();
      // A real change makes the store write the record out again, after which the restart reads
      // what it wrote.
      Game::aa_readwriteSOL(json::object{{"selDeliv", "3"}});
      restartFromFile();
      EXPECT_EQ(lumo::json::toText(setting({"currCartId"})), "7");
      EXPECT_EQ(lumo::json::toText(setting({"selDeliv"})), "3");
      // The number stands either directly under a key or inside an array, so the cleaned value is
      // null in the first place and [null] in the second.
      const json::value* cleaned = where.starts_with(R"("stock")") ? setting({"stock", "1_1"}) : setting({"customer", "n"});
      ASSERT_NE(cleaned, nullptr);
      EXPECT_TRUE(cleaned->is_null() || *cleaned == json::parse("[null]")) << *cleaned;
      // An out-of-range number must not make the whole file count as broken; if it did, the
      // customer and cart id would be lost with it.
      EXPECT_FALSE(std::filesystem::exists(Game::settingsFile().string() + ".broken-1"));
      EXPECT_EQ(json::serialize(fileRoot()), lumo::fileio::readFile(Game::settingsFile()).value());
    }
  }

  // Whatever a value holds, its bytes are JSON.
  SettingsFile::SerializedValue bytes(json::object{{"a", INFINITY}, {"b", json::array{NAN, -INFINITY, 2.5}}});
  // The serialized value comes in pieces, and only the joined text is complete JSON. 2.5E0 is how
  // Boost.JSON writes the double 2.5.
  std::string text;
  for (const std::string& chunk : bytes.takeChunks()) text += chunk;
  EXPECT_EQ(text, R"({"a":null,"b":[null,null,2.5E0]})");
}

// What counts is the resulting bytes, not whether changes were passed: storing selDeliv "1" over
// "1", or removing an absent "pai", leaves the file's stamp as it was.
TEST_F(SettingsStoreTest, ACallThatChangesNoByteOfTheFileLeavesItAlone) {
  const json::value categories = json::parse(R"([null,{"id":"1","name":{"language":["Women"]}}])");
  struct Case {
    const char* name;
    std::optional<json::object> changes;
    std::vector<std::string> undefinedMembers;
    bool rewrites;
  } cases[] = {
      {"a read", std::nullopt, {}, false},
      {"the stored values again", json::object{{"selDeliv", "1"}, {"categories", categories}}, {}, false},
      {"a member that is not there made undefined", std::nullopt, {"pai"}, false},
      {"a new value", json::object{{"selDeliv", "2"}}, {}, true},
      {"a new member", json::object{{"pImOrder", json::object{}}}, {}, true},
      {"a stored member made undefined", std::nullopt, {"categories"}, true},
  };
  for (const Case& c : cases) {
    launcherFile();
    Game::aa_readwriteSOL(json::object{{"selDeliv", "1"}, {"categories", categories}});
    // Taken after a flush, so the write made by the setup call is not mistaken for one made by the
    // case.
    const lumo::fileio::FileStamp before = fileStamp();
    Game::aa_readwriteSOL(c.changes, c.undefinedMembers);
    EXPECT_EQ(fileStamp() != before, c.rewrites) << c.name;
  }
}

// Both files hold the same record and differ only in blanks. The spaced one is rewritten in the
// store's form although the call changes nothing, while the compact one keeps its stamp.
TEST_F(SettingsStoreTest, AStartLeavesAFileInTheStoresOwnFormAloneAndRewritesAnyOther) {
  struct Case {
    const char* name;
    const char* file;
    bool rewrites;
  } cases[] = {
      {"the store's own bytes", R"({"valid":true,"data":{"vers":"a1.0","lang":"hu","selDeliv":"1"}})", false},
      {"the same record spaced out", R"({ "valid": true, "data": {"vers": "a1.0", "lang": "hu", "selDeliv": "1"} })", true},
  };
  for (const Case& c : cases) {
    Game::flushSettings();
    lumo::fileio::writeFileAtomic(Game::settingsFile(), c.file);
    Game::settings = json::object{};
    const lumo::fileio::FileStamp before = fileStamp();
    Game::aa_readwriteSOL();
    EXPECT_EQ(fileStamp() != before, c.rewrites) << c.name;
    EXPECT_EQ(lumo::json::toText(setting({"selDeliv"})), "1") << c.name;
  }
}

TEST_F(SettingsStoreTest, QuickCallsLandInTheOrderMadeAndSettingsHoldsEachAtOnce) {
  launcherFile();
  Game::aa_readwriteSOL();
  // Nothing is flushed between this call and the next, so the second may be made while the first
  // write is still under way. Reading the setting in between shows that the live tree is updated
  // within the call itself.
  Game::aa_readwriteSOL(json::object{{"selDeliv", "1"}});
  EXPECT_EQ(lumo::json::toText(setting({"selDeliv"})), "1");
  Game::aa_readwriteSOL(json::object{{"selPayment", "bankwire"}});
  EXPECT_EQ(lumo::json::toText(setting({"selPayment"})), "bankwire");
  // The second write holds both changes; the first landing after it would lose one.
  const json::value stored = storedRecord();
  EXPECT_EQ(lumo::json::toText(lumo::json::member(stored, "selDeliv")), "1");
  EXPECT_EQ(lumo::json::toText(lumo::json::member(stored, "selPayment")), "bankwire");
  restartFromFile();
  EXPECT_EQ(lumo::json::toText(setting({"selDeliv"})), "1");
  EXPECT_EQ(lumo::json::toText(setting({"selPayment"})), "bankwire");
}

}  // namespace
