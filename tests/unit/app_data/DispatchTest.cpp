/*
 * Feeds whole server answers to Game::aa_loaded and checks the three things they can change: the
 * settings file, Game::settings in memory and Game::screenCalls, the recorded screen effects. A
 * test usually puts a known record in place, clears the recorded calls, dispatches an answer and
 * then compares. stored() flushes and reads the file, so what it returns has been through a real
 * write, while setting() looks in memory and restartFromFile() shows what the next start would
 * load. Game's state is static and carries over from one table case to the next, so cases that
 * depend on it set it again before they dispatch.
 */
#include "AppFixture.hpp"
#include "platform/json/RecordPool.hpp"
#include "src/utils/PreparedAnswer.hpp"
#include "src/utils/StoredText.hpp"
#include "tests/support/StoredForm.hpp"

#include <gmock/gmock.h>

#include <lumo/AppLimits.hpp>

#include <algorithm>
#include <functional>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

namespace json = boost::json;

class DispatchTest : public AppFixture {
 protected:
  // The base fixture has already reset the controller to the private folder. A minimal valid file
  // is then loaded, and the calls recorded by that load are dropped so that a test sees just its
  // own.
  DispatchTest() {
    lumo::fileio::writeFileAtomic(Game::settingsFile(), R"({"valid":true})");
    Game::aa_readwriteSOL();
    Game::screenCalls.clear();
  }
  // Goes through the app's own store call, so file and memory agree, unlike storeRecord(), which
  // writes the file alone. Members not named here stay as they were, which some tests rely on. The
  // text must be a JSON object, or as_object() throws.
  void storeMembers(const std::string& members) {
    Game::aa_readwriteSOL(json::parse(members).as_object());
    Game::screenCalls.clear();
  }
  // Flushes first, since a pending write would otherwise leave the bytes of an earlier store to be
  // compared. A missing file reads as an empty string.
  std::string fileBytes() const {
    Game::flushSettings();
    return lumo::fileio::readFile(Game::settingsFile()).value_or("");
  }
  // Returns the text "<absent>" for a missing member, so that a member stored as null and one that
  // was removed can be told apart.
  json::value stored(const char* member) const {
    json::value record = storedRecord();
    const json::value* v = lumo::json::member(record, member);
    return v != nullptr ? *v : json::value("<absent>");
  }
};

// Covers values that are no objects, an empty object, an unknown member and two answers whose
// records would be stored if they came alone. Comparing the bytes of the file after each answer
// also catches a rewrite that changes something small, such as a time marker.
TEST_F(DispatchTest, EmptyAndRefusedAnswersStoreAndShowNothing) {
  const std::string before = fileBytes();
  for (const char* answer :
       {"null", "false", "0", R"("text")", "[1]", "{}", R"({"B":1,"reqProductsUpdate":[{"id":"5"}]})",
        R"({"O":null,"reqCategoriesUpdate":[{"id":"1","active":"1"}],"reqLogin":true})", R"({"unknown":1})"}) {
    dispatch(answer);
    EXPECT_EQ(fileBytes(), before) << answer;
  }
  EXPECT_THAT(Game::screenCalls, IsEmpty());
  // One of the answers above carries product 5, which must not have been counted.
  EXPECT_EQ(Game::maxProdId, 0);
}

// The members stand in the answer in another order than their effects are expected: reqAddToCart
// comes first in the text but acts near the end. The sequence therefore comes from the
// dispatcher's own rows, not from the JSON.
TEST_F(DispatchTest, ScreenEffectsRunInRowOrderBeforeTheStoreCall) {
  // With the first load done, a new category modification refreshes the list. While this is false
  // the same member opens the categories instead, as the next test expects.
  Game::firstLoaded = true;
  dispatch(R"({"reqAddToCart":1,"reqLogin":false,"reqUpdateChart":1,"reqPlaceOrder":{"ok":false},
               "reqAddNewAddress":{"ok":false},"reqNewCart":1,"reqProductsUpdate":[],
               "reqLastCatModification":"new"})");
  EXPECT_THAT(Game::screenCalls,
              ElementsAre("hideProgressInd()",                                          // reqNewCart
                          "refresh(mycart)", "hideProgressInd()", "removeOverlay()",    // reqAddNewAddress
                          "hideProgressInd()", "removeOverlay()",                       // reqPlaceOrder
                          "addMessage(There was an error processing. Please contact us.)",
                          "hideProgressInd()",                                          // reqUpdateChart
                          "hideProgressInd()",                                          // reqLogin
                          "addMessage(The email or password is incorrect!)",
                          "showCart()", "removeOverlay()",                              // reqAddToCart
                          "prodlistUpdate()",                                           // reqProductsUpdate
                          "refresh(catlist)", "refresh(catlist)"));                     // the store call
}

// Pictures are deleted only when a different modification was stored before. With none stored
// there is nothing outdated to remove, and with an equal one nothing happens at all.
TEST_F(DispatchTest, ANewCategoryModificationDeletesTheCategoryPictures) {
  struct Case {
    const char* storedMod;  // nullptr: none stored yet
    std::vector<std::string> calls;
  } cases[] = {
      {nullptr, {"showCategoriesList()"}},
      {"2024-01", {}},
      {"2023-12", {"deleteCatPictures()", "showCategoriesList(false)", "refresh(catlist)"}},
  };
  for (const Case& c : cases) {
    // Starts each case from an empty record; otherwise "2024-01", stored by the case before, would
    // be found here.
    lumo::fileio::writeFileAtomic(Game::settingsFile(), R"({"valid":true})");
    Game::aa_readwriteSOL();
    Game::firstLoaded = false;
    if (c.storedMod != nullptr) storeMembers(std::string(R"({"lastCatMod":")") + c.storedMod + "\"}");
    Game::screenCalls.clear();
    lumo::fileio::writeFile(Game::catImagesDir / "5-appCateg2.jpg", "jpeg");
    // One category picture and one product picture: a deletion has to take the first out of memory
    // and leave the second, so 1 of 2 remains.
    Game::loadedTextures = {{"x/img/c/5-appCateg2.jpg", {}}, {"x/img/p/1/1-toapp2.jpg", {}}};
    const std::string before = fileBytes();

    dispatch(R"({"reqLastCatModification":"2024-01"})");
    EXPECT_EQ(Game::screenCalls, c.calls) << (c.storedMod ? c.storedMod : "none");
    EXPECT_EQ(stored("lastCatMod"), json::value("2024-01"));
    // Whether a deletion is expected is read off the case's own list of calls, whose first entry
    // names it.
    bool deleted = !c.calls.empty() && c.calls[0] == "deleteCatPictures()";
    EXPECT_EQ(std::filesystem::exists(Game::catImagesDir), !deleted);
    EXPECT_EQ(Game::loadedTextures.size(), deleted ? 1u : 2u);
    if (c.calls.empty()) {
      // The same modification again must not even rewrite the file.
      EXPECT_EQ(fileBytes(), before);
    }
  }
}

// The id is the position in the list, so ids 3 and 7 give eight entries, 0 to 7, with null in the
// gaps. Inactive categories are left out, as are records whose id is missing, not whole or too
// large for a position. "1" and 1 both become true.
TEST_F(DispatchTest, ActiveCategoriesAreStoredByIdWithHoles) {
  dispatch(R"({"now":"t1","reqCategoriesUpdate":[
      {"id":"3","active":"1","name":{"language":["Dresses"]}},
      {"id":"7","active":1},
      {"id":"9","active":"0"},
      {"id":"2","active":false},
      {"id":"99999999999","active":"1"},
      {"id":"4.5","active":"1"},
      {"active":"1"}]})");
  json::value expected = json::parse(R"([null,null,null,
      {"id":"3","active":true,"name":{"language":["Dresses"]}},null,null,null,{"id":"7","active":true}])");
  EXPECT_EQ(stored("categories"), expected);
  EXPECT_EQ(*setting({"categories"}), expected);
  EXPECT_EQ(stored("lastCatUpdate"), json::value("t1"));
  EXPECT_THAT(Game::screenCalls, ElementsAre("showCategoriesList()"));
  // Read back from the file, the list must keep its holes, or each category would move to another
  // id.
  restartFromFile();
  EXPECT_EQ(*setting({"categories"}), expected);
}

// Keys are the ids read as integers, while the record keeps its id as sent: "040" is stored under
// "40" and "x" under "0". Unlike categories, inactive products are kept. The record without any id
// is dropped; under key 0 it would have replaced "x" and turned active to true.
TEST_F(DispatchTest, ProductsAreKeyedByIntegerIdWithFlatAssociations) {
  dispatch(R"({"now":"t2","reqProductsUpdate":[
      {"id":"12","active":"1","my_price":"100","associations":{
          "images":{"image":{"id":"31"}},
          "categories":{"category":[{"id":"3"},{"id":"7"}]}}},
      {"id":"040","active":"0","associations":{"images":{},"categories":{"category":{"id":"3"}}}},
      {"id":"x","associations":{}},
      {"active":"1","associations":{}}]})");
  // Associations become flat lists of ids whether one record or several were sent. An empty
  // association turns into a list with a single null, not into an empty list.
  json::value expected = json::parse(R"({
      "12":{"id":"12","active":true,"my_price":"100","associations":{"images":["31"],"categories":["3","7"]}},
      "40":{"id":"040","active":false,"associations":{"images":[null],"categories":["3"]}},
      "0":{"id":"x","active":false,"associations":{"images":[null],"categories":[null]}}})");
  EXPECT_EQ(stored("products"), expected);
  EXPECT_EQ(*setting({"products"}), expected);
  EXPECT_EQ(stored("lastProdUpdate"), json::value("t2"));
  // The highest of 12, 40 and 0.
  EXPECT_EQ(Game::maxProdId, 40);
  EXPECT_THAT(Game::screenCalls, ElementsAre("prodlistUpdate()", "refresh(catlist)"));

  // The product map is replaced as a whole, but the highest id does not fall back from 40 to 30.
  dispatch(R"({"reqProductsUpdate":[{"id":"30","associations":{}}]})");
  EXPECT_EQ(Game::maxProdId, 40);
  EXPECT_EQ(stored("products").as_object().size(), 1u);  // earlier products are gone
  EXPECT_EQ(stored("lastProdUpdate"), json::value("<absent>"));  // an answer without "now" clears it
}

// The parsing worker builds the product map and the maps merged by id and serializes
// the members stored as they came; the record, the file and the trace end up as if the
// event thread had done it, whether a merged map was stored before or not.
TEST_F(DispatchTest, AnAnswerPreparedOnTheWorkerIsStoredAsTheEventThreadWouldStoreIt) {
  // Brings the three maps in three shapes: a list, a map and a single record. Image 31 comes
  // twice, one image has no id, and 1e400 is beyond a double, so it is written as null.
  constexpr const char* kMergedMaps =
      R"({"reqImagesUpdate":[{"id":"31","id_product":"12"},{"id":"5","w":1e400},{"x":1},{"id":"31","id_product":"13"}],
          "reqProductOptionsUpdate":{"2":{"id":"2","name":"Size"},"1":{"id":1}},
          "reqProductOptionValuesUpdate":{"id":"4","color":"#0000FF"}})";
  // The third answer is one that the first test expects to be refused, and preparing it must not
  // change that. The last two cases share one answer, merged first into no stored maps and then
  // into existing ones.
  const struct {
    const char* storedBefore;  // dispatched unprepared first, when there is one
    const char* answer;
  } cases[] = {
      {nullptr, R"({"now":"t1","reqProductsUpdate":[{"id":"12","active":"1","price":1e400,"associations":{
          "images":{"image":{"id":"31"}}}},{"id":"99999999999","associations":{}},{"id":"7","associations":{}}],
          "reqPAI":{"pai":{"11":["31",-1e400]},"pac":{"11":["1","5"]}},"reqImagesUpdate":[{"id":"31","id_product":"12"}]})"},
      {nullptr, R"({"reqPAI":{"pai":{"1":["2"]}},"reqProductsUpdate":{"id":"3","associations":{}}})"},
      {nullptr, R"({"B":1,"reqProductsUpdate":[{"id":"5"}]})"},
      {nullptr, kMergedMaps},
      {R"({"reqImagesUpdate":[{"id":"5","old":true},{"id":"9"}],"reqProductOptionsUpdate":[{"id":"1"}],
           "reqProductOptionValuesUpdate":[]})", kMergedMaps},
  };
  // All that an answer can leave behind and that the two ways have to agree on.
  struct Outcome {
    std::string file, trace;
    json::value settings;
    int maxProdId;
  };
  // Runs one answer from a fresh record, either with its preparation or with an empty one, which
  // leaves all the work to aa_loaded.
  auto store = [this](const char* storedBefore, const std::string& text, bool prepared) {
    lumo::fileio::writeFileAtomic(Game::settingsFile(), R"({"valid":true})");
    Game::aa_readwriteSOL();
    if (storedBefore != nullptr) dispatch(storedBefore);
    // Reset after the earlier answer, so the value compared comes from this answer and not from
    // the run before.
    Game::maxProdId = 0;
    // Parsed into the record pool's storage, as in the other test that prepares an answer.
    json::value answer = json::parse(text, lumo::json::RecordPool::storage());
    // The preparation has to be made before the answer is moved into aa_loaded, and the two are
    // handed over together.
    PreparedAnswer preparation = prepared ? Game::prepareAnswer(answer) : PreparedAnswer{};
    // Capturing starts after the preparation, so a trace line about a skipped record, such as
    // product 99999999999, has to come out of aa_loaded in both runs for the traces to match.
    testing::internal::CaptureStderr();
    Game::aa_loaded(std::move(answer), std::move(preparation));
    // Braces evaluate their values from left to right: fileBytes() flushes the store before the
    // captured trace is taken, so anything printed while writing is still part of it.
    return Outcome{fileBytes(), testing::internal::GetCapturedStderr(), Game::settings, Game::maxProdId};
  };
  for (const auto& [storedBefore, text] : cases) {
    SCOPED_TRACE(text);
    const Outcome onEventThread = store(storedBefore, text, false);
    const Outcome prepared = store(storedBefore, text, true);
    EXPECT_EQ(prepared.file, onEventThread.file);
    EXPECT_EQ(prepared.settings, onEventThread.settings);
    EXPECT_EQ(prepared.trace, onEventThread.trace);
    EXPECT_EQ(prepared.maxProdId, onEventThread.maxProdId);
  }
  // Merged into stored maps: stored ids keep their places, the last record of an id wins.
  EXPECT_EQ(json::serialize(stored("images")),
            R"({"5":{"id":"5","w":null},"9":{"id":"9"},"31":{"id":"31","id_product":"13"}})");
  EXPECT_EQ(json::serialize(stored("po")), R"({"1":{"id":1},"2":{"id":"2","name":"Size"}})");
  EXPECT_EQ(stored("products"), json::value("<absent>"));  // the last case's answers hold no products
}

// Ids and quantities beyond their integer type are refused where they are read: the
// record is skipped with a trace line instead of being converted out of range.
TEST_F(DispatchTest, OutOfRangeIdsAndQuantitiesSkipTheirRecord) {
  // Values are chosen at the edges. 2147483647 is the largest 32-bit integer and is kept, one more
  // is skipped. For quantities the 64-bit limits apply: -9223372036854775808 is the smallest value
  // and fits, while 9223372036854775808 is one too many.
  testing::internal::CaptureStderr();
  dispatch(R"({"reqProductsUpdate":[
      {"id":"99999999999999999999","associations":{}},
      {"id":2147483648,"associations":{}},
      {"id":"2147483647","associations":{}},
      {"id":"-7","associations":{}}],
    "reqStock":[
      {"id_product":"1","id_product_attribute":"2","quantity":"9223372036854775808"},
      {"id_product":"1","id_product_attribute":"3","quantity":"-9223372036854775808"},
      {"id_product":"1","id_product_attribute":"4","quantity":"1e400"}],
    "reqCategoriesUpdate":[{"id":"99999999999","active":"1"},{"id":"2","active":"1"}]})");
  const std::string trace = testing::internal::GetCapturedStderr();
  std::vector<std::string> productKeys;
  const json::value products = stored("products");
  for (const auto& product : products.as_object()) productKeys.emplace_back(product.key());
  EXPECT_THAT(productKeys, testing::UnorderedElementsAre("2147483647", "-7"));
  EXPECT_EQ(Game::maxProdId, 2147483647);
  // "1e400" is text here and is read up to the first character that is no digit, which gives 1.
  EXPECT_EQ(stored("stock"), json::parse(R"({"1_3":-9223372036854775808,"1_4":1})"));
  EXPECT_THAT(trace, testing::HasSubstr("product record skipped: id 99999999999999999999 out of range"));
  EXPECT_THAT(trace, testing::HasSubstr("product record skipped: id 2147483648 out of range"));
  EXPECT_THAT(trace, testing::HasSubstr("stock record 1_2 skipped: quantity 9223372036854775808 out of range"));
  EXPECT_THAT(trace, testing::HasSubstr("category record skipped: id 99999999999 is no list position"));
  // Category 2 still makes a list of three entries, 0 to 2; the refused id must not have stretched
  // it.
  EXPECT_EQ(stored("categories").as_array().size(), 3u);
}

// A row that stores a member the answer does not have stores it undefined: the member
// leaves the record, its earlier value included, once anything else is stored with it.
TEST_F(DispatchTest, MembersAnAnswerLacksLeaveTheRecord) {
  // Holds each member that one of the answers below can take away. The rest of them have to
  // survive every case unchanged.
  const json::object before = json::parse(R"({"pai":{"1":["2"]},"pac":{"1":["3"]},"countries":[{"id":"143"}],
      "langs":[{"id":"2"},{"id":"7"}],"reqImagesUpdate":"t0","lastpovUpdate":"t0","lastCatUpdate":"t0",
      "lastProdUpdate":"t0"})").as_object();
  struct Case {
    // The extra empty members, reqProductsImageOrder and reqCarriers, are there to be stored,
    // because a missing member is only dropped along with a real store. The last answer brings
    // nothing that can be stored, so even its missing members stay.
    const char* answer;
    std::vector<std::string> gone;  // empty: nothing is stored at all
    std::vector<std::string> calls;
  } cases[] = {
      {R"({"reqPAI":{"pai":{"1":["2"]}},"reqProductsImageOrder":{}})", {"pac"}, {}},
      {R"({"reqPAI":null,"reqProductsImageOrder":{}})", {"pai", "pac"}, {}},
      {R"({"loadCountries":{"countries":[]},"reqCarriers":{}})", {"countries"}, {"refresh(mycart)"}},
      {R"({"reqLangs":{},"reqCarriers":{}})", {"langs"}, {"refresh(mycart)"}},
      {R"({"reqImagesUpdate":[],"reqProductOptionsUpdate":[]})", {"reqImagesUpdate", "lastpovUpdate"}, {}},
      {R"({"reqProductOptionValuesUpdate":[{"id":"1"}]})", {"lastpovUpdate"}, {}},
      {R"({"reqCategoriesUpdate":[]})", {"lastCatUpdate"}, {"refresh(catlist)"}},
      {R"({"reqProductsUpdate":[]})", {"lastProdUpdate"}, {"prodlistUpdate()", "refresh(catlist)"}},
      {R"({"reqPAI":{},"loadCountries":5,"reqLangs":{"id":"2"}})", {}, {}},
  };
  for (const Case& c : cases) {
    // Puts back whatever the case before removed.
    storeMembers(json::serialize(before));
    Game::firstLoaded = true;
    const std::string bytesBefore = fileBytes();
    dispatch(c.answer);
    EXPECT_EQ(Game::screenCalls, c.calls) << c.answer;
    if (c.gone.empty()) {
      EXPECT_EQ(fileBytes(), bytesBefore) << c.answer;
    }
    // Loads the file anew, so the checks below cover what a next start would see and not just the
    // memory of this run.
    restartFromFile();
    for (const auto& member : before) {
      bool gone = std::ranges::find(c.gone, member.key()) != c.gone.end();
      const json::value* held = setting({member.key()});
      if (gone) {
        // data() may serve as a C string here, since boost::json keeps object keys
        // null-terminated.
        EXPECT_EQ(stored(member.key().data()), json::value("<absent>")) << c.answer << " " << member.key();
        EXPECT_EQ(held, nullptr) << c.answer << " " << member.key();
      } else {
        ASSERT_NE(held, nullptr) << c.answer << " " << member.key();
        // After a restart a member may be held as its text instead of as a parsed value, so it is
        // brought to its stored form before the comparison.
        EXPECT_EQ(lumo::testsupport::storedForm(*held), member.value()) << c.answer << " " << member.key();
      }
    }
  }
}

TEST_F(DispatchTest, AFirstLoadWithoutNowOrLanguagesLeavesNoMarkerAndNoLanguageList) {
  storeMembers(R"({"lastpovUpdate":"t0","langs":[{"id":"2"},{"id":"7"}]})");
  // Language 7 is the second entry of the list, so its position is 1. Once the list is gone the
  // same call gives 0.
  EXPECT_EQ(Game::getLangArrayItem(7), 1);
  // The option record gives the answer something to store. As the answer has no "now",
  // lastpovUpdate goes too, and the next first load has to ask from 0.
  dispatch(R"({"reqLangs":{},"reqProductOptionsUpdate":[{"id":"1"}]})");
  EXPECT_EQ(Game::getLangArrayItem(7), 0);  // as with no list at all
  Game::reqFirstLoad();
  EXPECT_EQ(*lumo::json::walk(lastPosted(), {"options", "lastupdate"}), json::value(0));
}

TEST_F(DispatchTest, OptionsOptionValuesAndImagesMergeIntoTheStoredMaps) {
  storeMembers(R"({"po":{"1":{"id":"1","name":"Colour"}},
                   "pov":{"1":{"id":"1","color":"#FF0000"},"2":{"id":"2","color":"#00FF00"}},
                   "images":{"5":{"id":"5"}}})");
  // Merging works by id: 1 is untouched, 2 is replaced, 3 is added, and the record without an id
  // is skipped.
  dispatch(R"({"now":"t3","reqProductOptionValuesUpdate":[{"id":"2","color":"#0000FF"},{"id":"3"},{"x":1}]})");
  EXPECT_EQ(stored("pov"), json::parse(R"({"1":{"id":"1","color":"#FF0000"},"2":{"id":"2","color":"#0000FF"},
                                            "3":{"id":"3"}})"));
  EXPECT_EQ(stored("lastpovUpdate"), json::value("t3"));

  // An update without records leaves the stored pictures as the file holds them.
  restartFromFile();
  dispatch(R"({"now":"t3","reqImagesUpdate":[]})");
  EXPECT_EQ(stored("images"), json::parse(R"({"5":{"id":"5"}})"));
  EXPECT_TRUE(StoredText::isHeld(*setting({"images"})));
  // The update comes as a map this time and has to merge just like a list, into pictures that are
  // still held as text.
  dispatch(R"({"now":"t4","reqImagesUpdate":{"6":{"id":"6"}},"reqProductOptionsUpdate":[{"id":"2","name":"Size"}]})");
  EXPECT_EQ(stored("images"), json::parse(R"({"5":{"id":"5"},"6":{"id":"6"}})"));
  EXPECT_EQ(stored("reqImagesUpdate"), json::value("t4"));
  EXPECT_EQ(stored("po"), json::parse(R"({"1":{"id":"1","name":"Colour"},"2":{"id":"2","name":"Size"}})"));
  EXPECT_EQ(stored("pov").as_object().size(), 3u);  // untouched by an answer without option values

  // Records keyed on the parsing worker merge into pictures held as their text too.
  restartFromFile();
  // Makes sure the case is really tested: had the pictures been parsed already, the merge below
  // would take another path.
  ASSERT_TRUE(StoredText::isHeld(*setting({"images"})));
  json::value answer = json::parse(R"({"now":"t5","reqImagesUpdate":[{"id":"7"},{"id":"5","x":1}]})",
                                   lumo::json::RecordPool::storage());
  PreparedAnswer prepared = Game::prepareAnswer(answer);
  Game::aa_loaded(std::move(answer), std::move(prepared));
  EXPECT_EQ(stored("images"), json::parse(R"({"5":{"id":"5","x":1},"6":{"id":"6"},"7":{"id":"7"}})"));

  // Stored pictures that are no map become one, as with no stored pictures at all.
  storeMembers(R"({"images":null})");
  restartFromFile();
  dispatch(R"({"now":"t5","reqImagesUpdate":[]})");
  EXPECT_EQ(stored("images"), json::parse("{}"));
}

// Each stock member replaces the whole map, so 1_1 from before and 8_1 from reqProdStock are both
// gone. Keys join product and attribute. Quantities are read from their leading digits, "3 pcs" as
// 3, and one with no digits is stored as null; for 8_2 the later record counts.
TEST_F(DispatchTest, StockIsReplacedByTheLatestStockMember) {
  storeMembers(R"({"stock":{"1_1":4}})");
  dispatch(R"({"reqProdStock":[{"id_product":"8","id_product_attribute":"1","quantity":"9"}],
               "reqStock":[{"id_product":"8","id_product_attribute":"2","quantity":"5"},
                           {"id_product":"8","id_product_attribute":"3","quantity":"3 pcs"},
                           {"id_product":"8","id_product_attribute":"4","quantity":"none"},
                           {"id_product":"8","id_product_attribute":"2","quantity":"6"}]})");
  EXPECT_EQ(stored("stock"), json::parse(R"({"8_2":6,"8_3":3,"8_4":null})"));
}

// Countries and languages are stored as bare lists, without the member they were wrapped in, while
// carriers keep theirs, even around a single record. Specific prices are keyed by product, and the
// later of two for product 8 stays.
TEST_F(DispatchTest, CatalogueMembersAreStoredInTheirShapes) {
  dispatch(R"({"reqPAI":{"pai":{"11":["31"]},"pac":{"11":["1","5"]}},
               "reqProductsImageOrder":{"8":["31"]},
               "loadCountries":{"country":[{"id":"143"}]},
               "reqTranslation":{"search":{"hu":"Keresés"}},
               "reqLangs":{"language":[{"id":"2"},{"id":"7"}]},
               "reqCarriers":{"carrier":{"id":"12","name":"Post"}},
               "reqSpecificPrices":{"specific_prices":{"specific_price":[
                   {"id_product":"8","reduction":"1"},{"id_product":"8","reduction":"2"}]}}})");
  EXPECT_EQ(stored("pai"), json::parse(R"({"11":["31"]})"));
  EXPECT_EQ(stored("pac"), json::parse(R"({"11":["1","5"]})"));
  EXPECT_EQ(stored("pImOrder"), json::parse(R"({"8":["31"]})"));
  EXPECT_EQ(stored("countries"), json::parse(R"([{"id":"143"}])"));
  EXPECT_EQ(stored("basetexts"), json::parse(R"({"search":{"hu":"Keresés"}})"));
  EXPECT_TRUE(Game::l.words.is_null());  // takes effect at the next start
  EXPECT_EQ(stored("langs"), json::parse(R"([{"id":"2"},{"id":"7"}])"));
  EXPECT_EQ(stored("carriers"), json::parse(R"({"carrier":{"id":"12","name":"Post"}})"));
  EXPECT_EQ(stored("specific_prices"), json::parse(R"({"8":{"id_product":"8","reduction":"2"}})"));
}

// Three steps on one record: a refused sign-in leaves the old customer alone, an accepted one
// stores the new customer and greets by first and last name, and a customer record without
// reqLogin is stored silently.
TEST_F(DispatchTest, SignInGreetsOrRefusesAndAnyCustomerRecordIsStored) {
  storeMembers(R"({"customer":{"id_customer":"1","secure_key":"k1","firstname":"Old"}})");
  dispatch(R"({"reqLogin":false})");
  EXPECT_THAT(Game::screenCalls, ElementsAre("hideProgressInd()", "addMessage(The email or password is incorrect!)"));
  EXPECT_EQ(stored("customer"), json::parse(R"({"id_customer":"1","secure_key":"k1","firstname":"Old"})"));

  Game::screenCalls.clear();
  dispatch(R"({"reqLogin":true,"reqUserUpdate":{"id_customer":"5","secure_key":"k5","firstname":"Anna","lastname":"Kiss"}})");
  EXPECT_THAT(Game::screenCalls, ElementsAre("hideProgressInd()", "removeOverlay()", "addMessage(Hello Anna Kiss!)"));
  EXPECT_EQ(stored("customer"), json::parse(R"({"id_customer":"5","secure_key":"k5","firstname":"Anna","lastname":"Kiss"})"));

  Game::screenCalls.clear();
  dispatch(R"({"reqUserUpdate":{"id_customer":"6","secure_key":"k6"},"reqNewUser":1})");
  EXPECT_EQ(stored("customer"), json::parse(R"({"id_customer":"6","secure_key":"k6"})"));
  EXPECT_THAT(Game::screenCalls, IsEmpty()) << "a refresh shows nothing";
}

// A record the app could not act for never signs anybody in, nor replaces the customer.
TEST_F(DispatchTest, AMalformedCustomerRecordIsRefused) {
  const char* stored1 = R"({"id_customer":"1","secure_key":"k1","firstname":"Old"})";
  // A usable record is an object with a non-empty id and a non-empty key. Each entry breaks one of
  // these: a list around a good record, a missing or empty member, an id that is an object, or no
  // object at all.
  for (const char* record : {R"([{"id_customer":"5","secure_key":"k"}])", R"({"lastname":"Kiss"})",
                             R"({"id_customer":"5"})", R"({"secure_key":"k"})", R"({"id_customer":"","secure_key":"k"})",
                             R"({"id_customer":"5","secure_key":""})", R"({"id_customer":{},"secure_key":"k"})",
                             R"("Anna")", "null", "true", "{}"}) {
    SCOPED_TRACE(record);
    // Run with a customer stored and with none, as the refusal must neither overwrite the first
    // nor create the second.
    for (bool signedIn : {true, false}) {
      if (signedIn) {
        storeMembers(std::string(R"({"customer":)") + stored1 + "}");
      } else {
        // Called without members to store, this removes the named one from the record.
        Game::aa_readwriteSOL(std::nullopt, {"customer"});
      }
      Game::screenCalls.clear();
      dispatch(std::string(R"({"reqLogin":true,"reqUserUpdate":)") + record + "}");
      EXPECT_EQ(stored("customer"), signedIn ? json::parse(stored1) : json::value("<absent>"));
      // The answer says reqLogin is true, yet the failure message must appear, and the overlay
      // stays open for another try.
      EXPECT_THAT(Game::screenCalls, ElementsAre("hideProgressInd()", std::string("addMessage(") + Game::kSignInFailed + ")"));
    }
  }
}

// Ids compare as numbers, so 10 beats 9, and among equal ids the first cart is taken. Without any
// cart the remembered id 3 stays although currCart becomes null. If the newest cart has already
// been ordered, the app does not fall back to cart 9 but ends up with no cart.
TEST_F(DispatchTest, TheNewestOpenCartIsChosenAndOrderedCartsAreDropped) {
  struct Case {
    const char* name;
    const char* remembered;
    const char* answer;
    const char* currCart;
    const char* currCartId;
  } cases[] = {
      {"integer ids", "", R"({"reqCarts":{"answer":{"carts":{"cart":[{"id":"9"},{"id":"10"}]}}}})",
       R"({"id":"10"})", "10"},
      {"equal ids", "", R"({"reqCarts":{"answer":{"carts":{"cart":[{"id":"5","n":1},{"id":"5","n":2}]}}}})",
       R"({"id":"5","n":1})", "5"},
      {"one record", "", R"({"reqCarts":{"answer":{"carts":{"cart":{"id":"4"}}}}})", R"({"id":"4"})", "4"},
      {"no carts", "3", R"({"reqCarts":{"answer":{}}})", "null", "3"},
      {"null cart", "3", R"({"reqCarts":{"answer":{"carts":{"cart":null}}}})", "null", "3"},
      {"empty cart list", "3", R"({"reqCarts":{"answer":{"carts":{"cart":[]}}}})", "null", "3"},
      {"newest ordered", "",
       R"({"reqOrders":[{"id_cart":"10"}],"reqCarts":{"answer":{"carts":{"cart":[{"id":"9"},{"id":"10"}]}}}})",
       "null", ""},
      {"remembered ordered", "3", R"({"reqOrders":[{"id_cart":"3","id":"70"}]})", "{}", ""},
  };
  for (const Case& c : cases) {
    // The id is held both in this variable and in the record, so both are set before the answer
    // and both are checked after it.
    Game::currCartId = c.remembered;
    storeMembers(R"({"currCart":{"id":"3"},"currCartId":"3"})");
    dispatch(c.answer);
    EXPECT_EQ(stored("currCart"), json::parse(c.currCart)) << c.name;
    EXPECT_EQ(stored("currCartId"), json::value(c.currCartId)) << c.name;
    EXPECT_EQ(Game::currCartId, c.currCartId) << c.name;
  }
  // Orders are keyed by their cart id. The list from the case before, with cart 10, has been
  // replaced and not added to.
  EXPECT_EQ(stored("orders"), json::parse(R"({"3":{"id_cart":"3","id":"70"}})"));
}

// reqAddNewAddress appends one address, and only if ok is true. reqAddress replaces the list; a
// single record becomes a list of one, and an answer without addresses empties it.
TEST_F(DispatchTest, AddressAnswersGrowOrReplaceTheList) {
  storeMembers(R"({"address":[{"id":"1"}]})");
  dispatch(R"({"reqAddNewAddress":{"ok":false,"answer":{"address":{"id":"2"}}}})");
  EXPECT_EQ(stored("address"), json::parse(R"([{"id":"1"}])"));
  dispatch(R"({"reqAddNewAddress":{"ok":true,"answer":{"address":{"id":"2"}}}})");
  EXPECT_EQ(stored("address"), json::parse(R"([{"id":"1"},{"id":"2"}])"));

  struct Case {
    const char* answer;
    const char* list;
  } cases[] = {
      {R"({"reqAddress":{"address":[{"id":"4"},{"id":"5"}]}})", R"([{"id":"4"},{"id":"5"}])"},
      {R"({"reqAddress":{"address":{"id":"6"}}})", R"([{"id":"6"}])"},
      {R"({"reqAddress":{}})", "[]"},
  };
  for (const Case& c : cases) {
    dispatch(c.answer);
    EXPECT_EQ(stored("address"), json::parse(c.list)) << c.answer;
  }
}

// An order counts as accepted only with a true ok, a valid of 1 and an id that is neither missing,
// empty nor null. The cart is emptied in that case alone, so a shopper whose order failed still
// has it.
TEST_F(DispatchTest, AnAcceptedOrderEmptiesTheCartAndShowsTheCategories) {
  struct Case {
    const char* answer;
    bool accepted;
  } cases[] = {
      {R"({"ok":true,"answer":{"order":{"valid":"1","id":"4"}}})", true},
      {R"({"ok":1,"answer":{"order":{"valid":1,"id":4}}})", true},
      {R"({"ok":true,"answer":{"order":{"valid":"1"}}})", false},
      {R"({"ok":true,"answer":{"order":{"valid":"1","id":""}}})", false},
      {R"({"ok":true,"answer":{"order":{"valid":"1","id":null}}})", false},
      {R"({"ok":true,"answer":{"order":{"valid":"0"}}})", false},
      {R"({"ok":false,"answer":{"order":{"valid":"1"}}})", false},
      {R"({"ok":true})", false},
  };
  for (const Case& c : cases) {
    storeMembers(R"({"currCart":{"id":"3"},"currCartId":"3"})");
    Game::currCartId = "3";
    dispatch(std::string(R"({"reqPlaceOrder":)") + c.answer + "}");
    // Both outcomes first hide the progress display and close the overlay, then the calls differ.
    std::vector<std::string> calls = {"hideProgressInd()", "removeOverlay()"};
    if (c.accepted) {
      calls.insert(calls.end(), {"addMessage(CartSendOk)", "showlastProd()", "refresh(mycart)"});
    } else {
      calls.push_back("addMessage(There was an error processing. Please contact us.)");
    }
    EXPECT_EQ(Game::screenCalls, calls) << c.answer;
    EXPECT_EQ(stored("currCart"), c.accepted ? json::value(nullptr) : json::parse(R"({"id":"3"})")) << c.answer;
    EXPECT_EQ(Game::currCartId, c.accepted ? "" : "3");
  }
}

// Only price and name are kept, under the carrier's id; "x" is dropped. For carrier 12 the later
// price, 1200, wins. Each answer replaces the stored deliveries, so carrier 13 is gone again in
// the last case.
TEST_F(DispatchTest, DeliveriesArePricesByCarrier) {
  struct Case {
    const char* deliveries;
    const char* stored;
  } cases[] = {
      {R"({"delivery":{"id_carrier":"12","price":"990","name":"Post","x":1}})",
       R"({"12":{"price":"990","name":"Post"}})"},
      {R"({"delivery":[{"id_carrier":"12","price":"990","name":"A"},{"id_carrier":"13","price":"0","name":"B"},
                       {"id_carrier":"12","price":"1200","name":"C"}]})",
       R"({"12":{"price":"1200","name":"C"},"13":{"price":"0","name":"B"}})"},
      // No price sent is no price stored: a null would read as a free delivery.
      {R"({"delivery":{"id_carrier":"12","name":"Post"}})", R"({"12":{"name":"Post"}})"},
  };
  for (const Case& c : cases) {
    dispatch(std::string(R"({"reqDeliveries":{"deliveries":)") + c.deliveries + "}}");
    EXPECT_EQ(stored("deliveries"), json::parse(c.stored));
  }
}

// `count` records of the form `record` (its "#" replaced by the record's number), as a list.
std::string recordList(std::size_t count, const std::string& record) {
  // Numbers start at 1: two records of {"id":"#"} give [{"id":"1"},{"id":"2"}], and a count of 0
  // gives an empty list.
  std::string list = "[";
  for (std::size_t i = 0; i < count; ++i) {
    std::string one = record;
    // Replaces the first "#" only. A record without one would make replace() throw, as find() then
    // returns a position past the end.
    one.replace(one.find('#'), 1, std::to_string(i + 1));
    list += (i == 0 ? "" : ",") + one;
  }
  return list + "]";
}

// Each stored list has a bound: an answer that keeps to it is stored, one that goes a
// record beyond is refused whole (nothing stored, a trace line) and the shopper is told.
TEST_F(DispatchTest, AnswersBeyondAListBoundAreRefusedWhole) {
  namespace limits = lumo::app_limits;
  // The lists lie in different shapes in the record: bare, inside a wrapper, as a map or deep
  // inside the cart. Each case therefore brings its own way to build an answer of a given length
  // and to measure what was stored.
  struct Case {
    const char* name;
    std::size_t bound;
    std::function<std::string(std::size_t)> answer;  // with that many records
    const char* member;                              // where they are stored
    std::function<std::size_t(const json::value&)> storedLength;
    const char* message;
  } cases[] = {
      {"countries", limits::maxCountries,
       [](std::size_t n) { return R"({"loadCountries":{"country":)" + recordList(n, R"({"id":"#"})") + "}}"; },
       "countries", [](const json::value& v) { return v.as_array().size(); }, "TooManyCountries"},
      {"carriers", limits::maxCarriers,
       [](std::size_t n) { return R"({"reqCarriers":{"carrier":)" + recordList(n, R"({"id":"#","name":"C"})") + "}}"; },
       "carriers", [](const json::value& v) { return v.at("carrier").as_array().size(); }, "TooManyDeliveryOptions"},
      {"deliveries", limits::maxDeliveries,
       [](std::size_t n) {
         return R"({"reqDeliveries":{"deliveries":{"delivery":)" + recordList(n, R"({"id_carrier":"#","price":"1"})") + "}}}";
       },
       "deliveries", [](const json::value& v) { return v.as_object().size(); }, "TooManyDeliveryOptions"},
      {"cart rows", limits::maxCartRows,
       [](std::size_t n) {
         // Cart 2 has the higher id and becomes the current cart, so its rows are the ones that
         // count against the bound.
         return R"({"reqCarts":{"answer":{"carts":{"cart":[{"id":"1"},{"id":"2","associations":{"cart_rows":{"cart_row":)" +
                recordList(n, R"({"id_product":"#","id_product_attribute":"1","quantity":"1"})") + "}}}]}}}}";
       },
       "currCart", [](const json::value& v) { return v.at_pointer("/associations/cart_rows/cart_row").as_array().size(); },
       "TooManyCartRows"},
      {"addresses", limits::maxAddresses,
       [](std::size_t n) { return R"({"reqAddress":{"address":)" + recordList(n, R"({"id":"#"})") + "}}"; },
       "address", [](const json::value& v) { return v.as_array().size(); }, "TooManyAddresses"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An answer of exactly the bound has to be stored first; it also leaves a full list that the
    // refused answer must not disturb.
    dispatch(c.answer(c.bound));
    EXPECT_EQ(c.storedLength(stored(c.member)), c.bound);

    const std::string before = fileBytes();
    // A copy of the whole record, since a refusal that left the file alone could still have
    // changed the memory.
    const json::value settingsBefore = Game::settings;
    Game::screenCalls.clear();
    testing::internal::CaptureStderr();
    dispatch(c.answer(c.bound + 1));
    const std::string trace = testing::internal::GetCapturedStderr();
    EXPECT_EQ(fileBytes(), before);
    EXPECT_EQ(Game::settings, settingsBefore);
    EXPECT_THAT(trace, testing::HasSubstr("answer refused: "));
    // The trace line names the count that was sent and the list, so the case's name is part of
    // what is checked.
    EXPECT_THAT(trace, testing::HasSubstr(std::to_string(c.bound + 1) + " " + c.name));
    EXPECT_THAT(Game::screenCalls, ElementsAre("hideProgressInd()", std::string("addMessage(") + c.message + ")"));
  }

  // A new address is added only while the list stays within its bound; the whole answer
  // is refused with it, its other members too.
  storeMembers(R"({"address":)" + recordList(limits::maxAddresses - 1, R"({"id":"#"})") + "}");
  const std::string added = R"({"reqAddNewAddress":{"ok":true,"answer":{"address":{"id":"new"}}},"reqCarriers":{"carrier":[]}})";
  dispatch(added);
  EXPECT_EQ(stored("address").as_array().size(), limits::maxAddresses);
  EXPECT_EQ(stored("carriers"), json::parse(R"({"carrier":[]})"));
  // The first answer has already stored an empty carrier list, so storing it again would go
  // unnoticed. This marker would be overwritten if any part of the refused answer got through; the
  // full address list stays as it is.
  storeMembers(R"({"carriers":"kept"})");
  const std::string before = fileBytes();
  testing::internal::CaptureStderr();
  dispatch(added);
  // Ends the capture that was started above; the text itself is not needed here.
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(fileBytes(), before);
  EXPECT_EQ(stored("address").as_array().size(), limits::maxAddresses);
  EXPECT_EQ(stored("carriers"), json::value("kept"));
}

}  // namespace
