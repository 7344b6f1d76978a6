#pragma once
// The application controller and root of the display tree. One per process: its state
// and nearly all of its operations are class-wide, reachable from every screen.
// The shared state is one AppState value, `state`, whose fields keep their names here.
// The class is split over files by concern: Game.cpp (construction),
// GameSettings.cpp (the settings store), GameDispatch.cpp (answer dispatch and the
// catalogue), GameRequests.cpp (request senders), GameCart.cpp, GameAddresses.cpp,
// GameOrders.cpp, GamePrices.cpp, GameLayers.cpp (screen operations), GameStart.cpp.
// It includes no screen: what it asks of the screens above it goes through the
// ScreenOperations it is given once at start (ScreenStack::createRoot).
#include "platform/display/Sprite.hpp"
#include "src/AppState.hpp"
#include "src/utils/ReadData.hpp"

#include <boost/json.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace lumo {
class AssetManager;
class DisplayObject;
class Event;
class Image;
class LayoutBuilder;
class LayoutOwner;
class Texture;
class TouchEvent;
}  // namespace lumo

class AssetMediator;
class MainScreen;
class PictureAddress;
class PictureCache;
class ScreenOperations;

class Game : public lumo::Sprite {
 public:
  using LoadedTexture = AppState::LoadedTexture;

  // The content area's scale band inside which a pinch scales it; leaving the band
  // switches the product-list density instead.
  static constexpr double ZOOM_MIN = 0.9;
  static constexpr double ZOOM_MAX = 1.1;

  Game();
  ~Game() override;

  // The screens above the controller, given once by whoever composes the app, right
  // after creating it; this controller keeps them. Until it has them, the screen
  // operations below only record their call.
  void useScreens(std::unique_ptr<ScreenOperations> screens);

  // Started once by the launcher with the loaded asset set (GameStart.cpp).
  void aa_start(std::shared_ptr<lumo::AssetManager> assets, int scaleFactor);
  // The layer stack (built once), the main screen, the settings read, the language
  // and the first-load request.
  void showMainMenu();
  // The pinch on the content area, for every touch event that reaches the root.
  void onZoomTouch(const lumo::TouchEvent& event);
  // One density step of the product list per gesture.
  void zoomINOUT();
  // Space: the statistics display; X: a simulated loss of the rendering context;
  // both ignored while a text input has the focus. The back key (27) steps back
  // (ScreenOperations::backKey).
  void onKey(int keyCode);

  // ---- shared state ----
  // All of it in one value (AppState.hpp); the names below reach its fields.
  static AppState state;
  static inline boost::json::value& settings = state.settings;
  static inline Lang& l = state.l;
  static inline ProductSearchIndex& productSearch = state.productSearch;
  static inline std::shared_ptr<lumo::AssetManager>& assets = state.assets;
  static inline int& sclaleFactor = state.sclaleFactor;
  static inline int& stageWidth = state.stageWidth;
  static inline int& stageHeightFull = state.stageHeightFull;
  static inline int& stageHeight = state.stageHeight;
  static inline double& statusBarHeight = state.statusBarHeight;
  static constexpr double WIDTH = 320;
  static constexpr double SCALE = WIDTH / 750;
  static constexpr double GAP = 24 * SCALE;
  // The x of a WIDTH-wide layout document centred on the stage: 0 on phones, 32 on
  // tablets, whose stage is 384 wide.
  static double documentLeft();
  static inline std::string& lang = state.lang;
  static inline std::string& devicelang = state.devicelang;
  static constexpr int langID = 0;
  static inline bool& ios = state.ios;
  static inline bool& mobile = state.mobile;
  static inline std::string& version = state.version;
  // "i" on iOS, else "a", followed by the app descriptor's version number.
  static std::string versionText();
  static inline bool& firstLoaded = state.firstLoaded;
  static inline std::vector<std::shared_ptr<ReadData>>& readfromnet = state.readfromnet;
  static inline std::string& _currCat = state._currCat;
  static inline std::vector<std::string>& lastcat = state.lastcat;
  static inline double& catPagePos = state.catPagePos;
  static inline bool& zoom = state.zoom;
  static inline int& maxProdId = state.maxProdId;
  static inline std::map<std::string, LoadedTexture>& loadedTextures = state.loadedTextures;
  static inline std::filesystem::path& contentDir = state.contentDir;
  static inline std::filesystem::path& catImagesDir = state.catImagesDir;
  static inline std::shared_ptr<AssetMediator>& _assetMediator = state._assetMediator;
  static inline std::shared_ptr<lumo::LayoutBuilder>& layoutBuilder = state.layoutBuilder;
  // Builds the named layout document for owner, binding its "_" elements; throws when
  // the document is not loaded.
  static std::shared_ptr<lumo::DisplayObject> buildLayout(const std::string& name, bool trim,
                                                          lumo::LayoutOwner* owner);
  static inline std::shared_ptr<MainScreen>& _mainScreen = state._mainScreen;
  static inline std::shared_ptr<lumo::Sprite>& overlay = state.overlay;
  static inline std::shared_ptr<lumo::Sprite>& messageLayer = state.messageLayer;
  static inline std::shared_ptr<lumo::Sprite>& progressLayer = state.progressLayer;
  static inline std::shared_ptr<lumo::Sprite>& overlayContent = state.overlayContent;
  static inline std::string& currCartId = state.currCartId;
  static inline std::string& shopUrl = state.shopUrl;
  static std::string serviceUrl();  // shopUrl + "/appservice/App.php"
  static std::string shopHost();    // host[:port] of shopUrl
  // The picture addresses of shopUrl at the asset scale sclaleFactor.
  static PictureAddress shopPictures();

  // ---- controller operations ----
  static int getLangArrayItem(int languageId);
  // The position of the shown language (`lang`) in the shop's language list "langs",
  // found by its "iso_code"; 0 when the list is not stored or lacks that language.
  static std::size_t shownLanguagePosition();
  // The same for any language list and code (any thread).
  static std::size_t languagePosition(const boost::json::value* langs, std::string_view code);
  // The text a per-language record (its "name", "description" ...) shows: the entry of
  // its "language" list at the shown language's position when that is a text, else the
  // first entry that is a text, else "". A list of one may arrive as the text itself.
  static std::string shownText(const boost::json::value* perLanguage);
  // The same at a given language position (any thread).
  static std::string shownText(const boost::json::value* perLanguage, std::size_t position);
  static void addToReadfromnetArray(std::shared_ptr<ReadData> request);
  // What a request of this app is sent with: the queue readfromnet, the service's
  // address, the product-map builder, and the reactions to a probe's answer and to an
  // answer over its limit.
  static ReadData::Link requestLink();
  // The app came back to the foreground: the categories screen is laid out again and a
  // signed-in customer's record is requested anew.
  static void refresh();
  // The system runs short of memory: the decoded pictures that no loader on the stage
  // shows leave the registry (their files stay in the cache, to be decoded again).
  static void dropUnshownPictures();
  // "hu" stays "hu", every other language becomes "en"; the words table and the bars'
  // captions follow.
  static void settleLanguage();
  // Developer trace (stderr); never given a password, a key or a request text.
  static void trace(const std::string& line);

  // ---- settings store ----
  static std::filesystem::path settingsFile();
  // Reads "prefs.conf", merges `changes` (member -> value) and writes it back;
  // settings becomes a fresh copy of the record. The members named in
  // `undefinedMembers` are changed to undefined: they leave the record. `serialized`
  // holds the stored bytes of changes made already (on the parsing worker).
  static void aa_readwriteSOL(std::optional<boost::json::object> changes = std::nullopt,
                              const std::vector<std::string>& undefinedMembers = {},
                              SerializedMembers serialized = {});
  // The file is written in the background, in order; this waits until every write
  // so far has landed (going to the background, at exit, in tests).
  static void flushSettings();
  // Starts reading and parsing the file on a worker, so that the first call finds it done.
  static void prereadSettings();
  // Folds the search texts of the stored products anew, in the shown language.
  static void rebuildProductSearch();
  // Frees a record the app no longer holds on a worker: taking a catalogue apart takes
  // tens of milliseconds.
  static void disposeInBackground(boost::json::value record);
  // Runs done once that read has finished (at once when none is running).
  static void afterSettingsPreread(std::function<void()> done);
  static bool settingsHas(const std::vector<std::string>& path);
  // The member of settings to edit in place (made null when settings lacks it). The
  // store's next call undoes the edit, reading the member back from the file, as for
  // every direct edit; editing through here spares it a check of what is unchanged.
  static boost::json::value& editedSetting(std::string_view member);

  // ---- answers and the catalogue ----
  // Takes the answer: its records move into the change record, and what the parsing
  // worker prepared of it is used instead of being made again.
  static void aa_loaded(boost::json::value answer, PreparedAnswer prepared = {});
  // Runs on the parsing worker right after the parse: what the dispatch table's rows
  // prepare of the answer's members (their records may move out of the answer).
  // The search texts of an answer's products are gathered in lang, at its position in
  // the answer's language list, else at shownPosition (the language shown now).
  static PreparedAnswer prepareAnswer(boost::json::value& answer, const std::string& lang = "en",
                                      std::size_t shownPosition = 0);
  // The product map of a "reqProductsUpdate" answer; its records move into the map.
  // Touches nothing but the records, so the parsing worker can run it.
  static ProductMap buildProductMap(boost::json::value& records);
  static boost::json::array cleanArray(const boost::json::value* listOrValue);

  // ---- requests ----
  static std::string envelope(const std::string& action, const boost::json::object* options);
  static void reqFirstLoad();
  static void startLoading();
  static void reqLoadbaseWeb();
  static void reqProductsUpdate();
  // done, when given, runs once: with true after an answer was dispatched, with false
  // when the request was lost or its answer unreadable.
  static void reqProdStock(const std::string& productId, std::function<void(bool answered)> done = {});
  static void reqLogin(const boost::json::object& signIn);
  static void createNewCustomer(const boost::json::object& registration);
  static void reqUserUpdate();
  // A customer record the app can act for: an object with the customer's number and
  // secure key as non-empty texts or numbers.
  static bool isCustomerRecord(const boost::json::value& record);
  // Forgets the customer, the current cart, the orders, the addresses and the stored
  // choices (one write of the settings file) and shows the signed-out account page.
  static void signOut();
  static constexpr const char* kSignInFailed = "SignInFailed";
  static constexpr const char* kRegistrationRefused = "RegistrationRefused";
  static constexpr const char* kRegistrationDone = "RegistrationDone";
  // Shown when the first start's catalogue request finds no shop.
  static constexpr const char* kShopUnreachable = "ShopUnreachable";
  static void reqConstantsAndVariables();

  // ---- cart ----
  // The rows of the current cart without "id_product" "0" rows; nullptr when the cart
  // has no "cart_rows". Several rows: the list in settings itself, so edits of it change
  // the in-memory cart. A single row: a new list holding that row, whose edits reach the
  // row at the next call (settings keeps the single record). No rows: an empty list.
  static boost::json::array* getCartItems();
  static void cleanProducts();
  static void reqAddToCart(const boost::json::object* productChoice = nullptr);
  static void removeAddToCart();
  // A row whose "id_product" is "0" is no product: never shown, counted or sent.
  static bool isPlaceholderRow(const boost::json::value& row);
  // A row that can be ordered: a whole quantity of at least 1 and, for a product of the
  // catalogue, a price that is a finite number. Other rows are shown as not orderable
  // and never sent. (A product missing from the catalogue has its own notice.)
  static bool isOrderableRow(const boost::json::value& row);
  // Adds quantity to the first of rows (other than `except`) that holds the product's
  // combination; false when none does. Two rows of one combination are never made.
  static bool joinRowOf(boost::json::array& rows, const boost::json::value& productId,
                        const boost::json::value& combinationId, const boost::json::value& quantity,
                        const boost::json::value* except = nullptr);
  // Pieces of the product's combination in the cart's rows, skipping the row `except`.
  static double piecesInCart(const std::string& productId, const std::string& combinationId,
                             const boost::json::value* except = nullptr);
  static constexpr const char* kRemoveUnorderable = "RemoveUnorderableRows";

  // ---- addresses ----
  static std::string addressText(const boost::json::value* address);
  static bool checkPhoneNumber(const std::string& text);
  static void reqAddNewAddress(const boost::json::object& address);

  // ---- orders ----
  // The payment methods the shop takes, in the order offered (the first is the default).
  struct PaymentMethod {
    const char* module;  // "order_module"
    const char* label;   // "order_payment"
  };
  static std::span<const PaymentMethod> paymentMethods();
  static std::string getPayment(const std::string& moduleName);
  static void reqPlaceOrder(double netTotal);
  // The chosen carrier's delivery price; nothing when it is missing or not a number.
  static std::optional<double> deliveryPrice();
  // Whether a selection key ("selDelivAddr", "selInvAddr") names a stored address.
  static bool namesStoredAddress(const std::string& selectionKey);
  static constexpr const char* kNoDeliveryPrice = "NoDeliveryPrice";
  static constexpr const char* kChooseAddress = "ChooseAddressAgain";
  // Shown instead of sending an order while a cart row names a product that the
  // catalogue no longer holds (its price and name are unknown).
  static constexpr const char* kRemoveMissingProducts =
      "Please remove the products that are no longer available from your cart.";

  // ---- prices ----
  static double calcPrice(const std::string& productId);
  static double addTax(double net);
  // A gross amount as every price is written: "38180 Ft".
  static std::string priceText(double gross);

  // ---- screen operations (GameLayers.cpp), carried out by the screens above ----
  // A page over the whole screen below the status bar.
  static void addOverlayFullPage(std::shared_ptr<lumo::Sprite> page);
  // A dialog centred over the blurred main screen, which takes no touches meanwhile;
  // a tap on the dim backdrop closes it.
  static void addOverlay(std::shared_ptr<lumo::Sprite> dialog);
  // With a backdrop's activation event only that backdrop's dialog goes.
  static void removeOverlay(lumo::Event* backdropEvent = nullptr);
  // The text looked up in the words table (a text that is no key shows as it is), over
  // the blurred overlay; a tap closes it and then runs the after-action ("categorylist").
  static void addMessage(const std::string& text, const std::string& afterAction = "");
  static void removeMessage();
  // Taps in the message box's first kMessageTapGuardMs do not close it: a second tap of
  // the press that brought it would, before it could be read.
  static constexpr double kMessageTapGuardMs = 500;
  // Indicators are not counted: one hide removes every one shown.
  static void showProgressInd();
  static void hideProgressInd();
  static bool progressShown();
  // Shown when a request that blocked the screen with the indicator is lost or its
  // answer does not take the indicator down.
  static constexpr const char* kNoAnswerMessage = "The shop did not answer. Please try again.";
  static constexpr const char* kAnswerTooLargeMessage = "The shop sent more than this app can take.";
  // An answer passed its limit and was refused: the shopper is told once a run.
  static void answerTooLarge();
  static inline bool& toldAnswerTooLarge = state.toldAnswerTooLarge;
  static void deleteCatPictures();
  // The bound on the pictures under contentDir (the build's LUMO_PICTURE_CACHE_BYTES).
  static PictureCache& pictureCache();
  static void deleteContentDir();
  // Main-screen operations reached through the controller; showing the category
  // screen sets firstLoaded.
  static void showCategoriesList(bool show = true);
  static void showlastProd();
  static void showCart();
  static void showMyAccount();
  // The favourites as a product list in the content area.
  static void showFavourites();
  static void goMyAccountPage();
  static void prodlistUpdate();
  static void refreshScreen(const std::string& screenName);
  static void reqShowProduct(const std::string& productId);
  // Opens the category's product list at two per row (the back stack is left alone).
  static void currCat(const std::string& categoryId);
  // Every call of the screen operations above (see AppState).
  static inline std::vector<std::string>& screenCalls = state.screenCalls;
  static inline bool& recordScreenCalls = state.recordScreenCalls;

 private:
  void listenForKeys();
  void listenForLowMemory();
  // Folders of the cache were removed: it is measured again at its next use.
  static void remeasurePictureCache();

  // The main screen's content area, nullptr before it is built.
  static lumo::Sprite* contentArea();
  // The screens of the newest controller that was given them (nullptr when none).
  static ScreenOperations* screens_;
  std::unique_ptr<ScreenOperations> ownScreens_;
  bool zoomable = true;

  // withProgress: the indicator blocks the screen until the answer's dispatch takes it
  // down; a lost request, or an answer that does not, ends it with kNoAnswerMessage.
  static void sendRequest(const std::string& action, const boost::json::object* options,
                          bool withProgress = false, std::function<void(bool answered)> settled = {});
  static void dropUnansweredProgress();
  // Copies a member of the stored customer into options when the customer has it.
  static void putCustomerMember(boost::json::object& options, const char* name);
  // The customer's number and, so the shop can tell who is asking, the secure key.
  static void putCustomerIdentity(boost::json::object& options);
};
