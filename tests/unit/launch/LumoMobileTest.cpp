/*
 * Starts the launcher against a simulated phone and checks what it leaves behind: stage sizes, the
 * settings file, the splash and the static Game fields. Each test calls launch(), then moves time
 * by hand with loop_.advance() or loop_.runFrame(), so delays are checked to the millisecond
 * without real waiting. Network requests stop in http_, where a test answers or fails them itself.
 * The kScreens table feeds both geometry tests. Game's fields are static and outlast a launcher,
 * so a test that changes them by hand has to put them back.
 */
#include "LaunchFixture.hpp"

#include "platform/display/Image.hpp"
#include "platform/display/Quad.hpp"
#include "platform/json/Json.hpp"
#include "platform/net/AnswerParser.hpp"
#include "src/screens/CenteredLabelBox.hpp"
#include "src/utils/ProgressBar.hpp"
#include "src/utils/ReadData.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// One screen in pixels with its platform, followed by the values the launcher must work out from
// them.
struct ScreenCase {
  int width, height;
  const char* platform;
  // Both heights are width * pixelHeight / pixelWidth, truncated, but from different widths. For
  // 1536x2048, stageHeightFull is 384 * 2048 / 1536 = 512, while splashHeight uses the constant
  // StageWidth of 320: 426.67, cut to 426. On phones the stage is 320 wide too, so the two agree.
  int stageWidth, stageHeightFull, splashHeight, scale, usableHeight;
};

// Phones, tablets and a narrow screen; the last row is the iOS status-bar case.
const ScreenCase kScreens[] = {
    {1080, 1920, "Android", 320, 568, 568, 2, 568},
    {1440, 2560, "Android", 320, 568, 568, 2, 568},  // 1440 is not above 1500
    {1536, 2048, "Android", 384, 512, 426, 3, 512},
    {768, 1024, "Android", 384, 512, 426, 2, 512},
    {750, 1334, "Android", 320, 569, 569, 2, 569},   // 750 gets no width of its own
    {640, 1136, "Android", 320, 568, 568, 2, 568},   // narrower than 960: the 2x folders
    {1080, 1920, "IOS", 320, 568, 568, 2, 545},      // 568 - 22.528, truncated
};

// Angles equal up to whole turns.
double turnDifference(double a, double b) { return std::remainder(a - b, 2 * std::numbers::pi); }

}  // namespace

// Each row is checked twice: first through the static functions alone, then through a real launch,
// so a failure shows whether the arithmetic or its use went wrong.
TEST_F(LaunchTest, StageHeightAndScaleOfEachScreen) {
  for (const ScreenCase& c : kScreens) {
    // All rows share the same check lines, so the trace is what tells a failing screen from the
    // others.
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " " + c.platform);
    EXPECT_EQ(Lumo_Mobile::logicalStageWidth(c.width), c.stageWidth);
    EXPECT_EQ(Lumo_Mobile::logicalStageHeight(c.stageWidth, c.width, c.height), c.stageHeightFull);
    EXPECT_EQ(Lumo_Mobile::logicalStageHeight(Lumo_Mobile::StageWidth, c.width, c.height), c.splashHeight);
    EXPECT_EQ(Lumo_Mobile::scaleFactorFor(c.width), c.scale);

    // The launch of this row sets the static Game fields anew, so the checks below must stay after
    // it.
    launch(phone(c.width, c.height, c.platform));
    // The launcher's own StageHeight is the splash height on the 320 base, not the stage's height:
    // 426 against 512 on the tablets.
    EXPECT_EQ(launcher_->StageHeight, c.splashHeight);
    EXPECT_EQ(launcher_->scaleFactor, c.scale);
    EXPECT_EQ(launcher_->iOS, std::string(c.platform) == "IOS");
    EXPECT_EQ(stage().stageWidth(), c.stageWidth);
    EXPECT_EQ(stage().stageHeight(), c.stageHeightFull);
    // what the controller keeps once it has started
    ASSERT_TRUE(Game::assets);
    EXPECT_EQ(Game::sclaleFactor, c.scale);
    EXPECT_EQ(Game::stageWidth, c.stageWidth);
    EXPECT_EQ(Game::stageHeightFull, c.stageHeightFull);
    // Only the iOS row differs from the full height: 568 - 22.528 = 545.472, kept as 545.
    EXPECT_EQ(Game::stageHeight, c.usableHeight);
    // The platform shows up as a one-letter prefix, "i" or "a", in front of the runtime's version
    // number.
    EXPECT_EQ(Game::version, (launcher_->iOS ? "i" : "a") + lumo::Runtime::versionNumber());
  }
}

// The viewport is the stage's rectangle in screen pixels. It keeps its proportions, so whichever
// side does not fit hangs over the screen edges, which is why x and y are zero or negative.
TEST_F(LaunchTest, ViewportCoversTheScreenAndCutsEquallyOnBothSides) {
  for (const ScreenCase& c : kScreens) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const lumo::Rectangle view = Lumo_Mobile::viewportFor(c.width, c.height, c.splashHeight);
    // Pixels per stage unit must be the same across and down, or the splash would look stretched.
    EXPECT_NEAR(view.width / Lumo_Mobile::StageWidth, view.height / c.splashHeight, 1e-9);  // uniform
    EXPECT_LE(view.x, 0);
    EXPECT_LE(view.y, 0);
    // The left edge and the right edge add up to the screen width only when both overhangs are
    // equal. On 1080x1920 the view runs from about -0.85 to 1080.85, which sums to 1080.
    EXPECT_NEAR(view.x + view.right(), c.width, 1e-9);  // centred
    EXPECT_NEAR(view.y + view.bottom(), c.height, 1e-9);
    // If both offsets were non-zero, the view would be larger than it has to be to cover the
    // screen.
    EXPECT_TRUE(std::abs(view.x) < 1e-9 || std::abs(view.y) < 1e-9);  // fits one side exactly
  }
  // The larger ratio wins here: 1920 / 568 is about 3.380 and 1080 / 320 is 3.375. The height
  // therefore fits exactly and the width grows to about 1081.7.
  const lumo::Rectangle view = Lumo_Mobile::viewportFor(1080, 1920, 568);
  EXPECT_DOUBLE_EQ(view.height, 1920);
  EXPECT_NEAR(view.width, 320 * 1920.0 / 568, 1e-9);
}

TEST_F(LaunchTest, DeviceLanguageIsTheFirstPreferenceCutAtTheFirstDash) {
  // Only the part before the first dash counts, so "zh-Hant-TW" gives "zh", not "zh-Hant". An
  // empty preference list gives an empty language instead of an error.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"hu-HU", "en"}, "hu"}, {{"en"}, "en"}, {{"pt-BR"}, "pt"}, {{"zh-Hant-TW"}, "zh"}, {{}, ""}};
  for (const auto& [preferred, language] : cases) EXPECT_EQ(Lumo_Mobile::deviceLanguage(preferred), language);

  auto facts = phone(1080, 1920);
  // The second entry is there to show that it is ignored: the result must be "pt", not "hu".
  facts.preferredLanguages = {"pt-BR", "hu-HU"};
  launch(facts);
  EXPECT_EQ(Game::devicelang, "pt");
}

TEST_F(LaunchTest, FirstStartWritesTheSettingsFileOnceAndSetsUpOnTheRecheck) {
  // Without a settings file the launcher marks itself started and writes one, but leaves the
  // display for the next check, so there is no stage yet.
  launch(phone(1080, 1920), /*settingsExist=*/false);
  EXPECT_TRUE(launcher_->started);
  const auto written = lumo::fileio::readFile(settingsFile());
  ASSERT_TRUE(written);
  // Comparing parsed values keeps the test independent of spacing in the written file.
  EXPECT_EQ(boost::json::parse(*written), boost::json::parse(R"({"valid":true})"));
  EXPECT_EQ(launcher_->stage(), nullptr);
  EXPECT_FALSE(launcher_->launched());

  // Stopping one millisecond short and then adding the last one pins the recheck to exactly
  // kPrefCheckMs.
  loop_.advance(Lumo_Mobile::kPrefCheckMs - 1);
  EXPECT_EQ(launcher_->stage(), nullptr);
  loop_.advance(1);
  ASSERT_NE(launcher_->stage(), nullptr);
  EXPECT_EQ(launcher_->StageHeight, 568);
}

// A kill during a settings write leaves a temporary copy that may hold the customer's
// key: the next start removes such copies, and the file it writes is the owner's alone.
TEST_F(LaunchTest, StartRemovesLeftoverSettingsCopiesAndWritesAPrivateFile) {
  // The leftover sits next to the settings file, under a hidden name with a random-looking ending,
  // and its content is a valid record with a key in it.
  const auto leftover = storage_ / ".prefs.conf.tmpK1ll3d";
  lumo::fileio::writeFile(leftover, R"({"valid":true,"data":{"customer":{"secure_key":"k"}}})");
  // Capturing has to begin before the launch, because the message about the removed copy is
  // written to stderr during it.
  testing::internal::CaptureStderr();
  launch(phone(1080, 1920), /*settingsExist=*/false);
  const std::string trace = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(std::filesystem::exists(leftover));
  EXPECT_NE(trace.find("removed 1 leftover temporary settings file"), std::string::npos) << trace;
  // This compares the whole permission set, so a single extra bit for the group or for others
  // fails the test, as would a missing owner bit.
  EXPECT_EQ(std::filesystem::status(settingsFile()).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(LaunchTest, MissingSettingsFileIsCheckedAgainWithoutWritingItAgain) {
  launch(phone(1080, 1920), /*settingsExist=*/false);
  // The launch has just written the file. Deleting it makes the later checks find nothing, which
  // must lead neither to a second write nor to a stage.
  std::filesystem::remove(settingsFile());
  loop_.advance(10 * Lumo_Mobile::kPrefCheckMs);
  EXPECT_FALSE(std::filesystem::exists(settingsFile()));
  EXPECT_EQ(launcher_->stage(), nullptr);

  // The settings store writes it meanwhile: the next check sets up the display.
  lumo::fileio::writeFile(settingsFile(), R"({"valid":true,"data":{"lang":"hu"}})");
  loop_.advance(Lumo_Mobile::kPrefCheckMs);
  ASSERT_NE(launcher_->stage(), nullptr);
  // Ten more check periods give a launcher that still rewrote the file enough time to be caught by
  // the checks below.
  loop_.advance(10 * Lumo_Mobile::kPrefCheckMs);
  // From here on only the settings store writes the file: it renews the record it found
  // (that one had no version), and the launcher never puts its bare record back.
  auto root = boost::json::parse(*lumo::fileio::readFile(settingsFile()));
  EXPECT_TRUE(root.at("valid").as_bool());
  // The record written by the test had no "vers", so finding one proves that the file was renewed
  // after the display was set up.
  EXPECT_TRUE(root.at("data").as_object().contains("vers"));
}

TEST_F(LaunchTest, SplashPictureIsCentredAndTheWheelSitsBelowTheMiddle) {
  // The last number is the expected top of the picture, (splash height - 568) / 2, as the picture
  // is 568 units high at both scales: 0 for 568, 0.5 for 569 and (426 - 568) / 2 = -71 on the
  // tablet, where it is cut at the top and bottom.
  const std::tuple<int, int, double> screens[] = {{1080, 1920, 0.0}, {750, 1334, 0.5}, {1536, 2048, -71}};
  for (const auto& [width, height, top] : screens) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    launch(phone(width, height));
    auto picture = std::dynamic_pointer_cast<lumo::Image>(launcher_->splashPicture());
    ASSERT_TRUE(picture) << "the splash picture of the install folder is shown";
    EXPECT_DOUBLE_EQ(picture->width(), 320);  // drawn at 1 / scale of its pixels
    EXPECT_DOUBLE_EQ(picture->x(), 0);
    EXPECT_DOUBLE_EQ(picture->y(), top);
    EXPECT_TRUE(picture->smoothing());
    const auto& wheel = launcher_->progressBar();
    ASSERT_TRUE(wheel);
    // The wheel is 26 wide, so a left edge at 147 puts its centre at 147 + 13 = 160, half of 320.
    EXPECT_DOUBLE_EQ(wheel->x(), 147);  // its centre at x 160
    EXPECT_DOUBLE_EQ(wheel->y(), launcher_->StageHeight * 0.65);
    EXPECT_NEAR(wheel->width(), 26, 1e-9);
    // The order is part of the check: the picture comes first and the wheel after it.
    EXPECT_EQ(stage().nativeOverlay()->getChildIndex(picture.get()), 0);
    EXPECT_EQ(stage().nativeOverlay()->getChildIndex(wheel.get()), 1);
  }
}

TEST_F(LaunchTest, MissingSplashPictureGivesAPlainSplashAndTheLaunchGoesOn) {
  // The install folder as built, less the splash pictures.
  const auto install = storage_ / "install";
  // The test deletes files, so it works on a copy and leaves the built install folder alone for
  // the other tests.
  std::filesystem::copy(LUMO_INSTALL_DIR, install, std::filesystem::copy_options::recursive);
  std::filesystem::remove(install / "textures/2x/background.jpg");
  std::filesystem::remove(install / "textures/3x/background.jpg");
  launch(phone(1080, 1920), true, install);
  // With no picture to load, the launcher falls back to a Quad that fills the whole 320x568 splash
  // area, and everything after it runs as usual.
  auto plain = std::dynamic_pointer_cast<lumo::Quad>(launcher_->splashPicture());
  ASSERT_TRUE(plain);
  EXPECT_DOUBLE_EQ(plain->width(), 320);
  EXPECT_DOUBLE_EQ(plain->height(), 568);
  EXPECT_TRUE(launcher_->progressBar());
  EXPECT_TRUE(Game::assets) << "the controller was started";
}

TEST_F(LaunchTest, SplashGoesWithinHalfASecondAfterTheFirstContent) {
  // The times used here follow from the two constants: a first check at 300 ms and further ones
  // every 500 ms, so at 800, 1300, 1800, 2300 and 2800.
  launch(phone(1080, 1920));
  EXPECT_EQ(overlayChildren(), 2);
  loop_.advance(Lumo_Mobile::kFirstSplashCheckMs);  // first check: nothing shown yet
  loop_.advance(4 * Lumo_Mobile::kSplashRecheckMs);  // a slow first answer
  EXPECT_EQ(overlayChildren(), 2);
  loop_.advance(200);
  Game::firstLoaded = true;  // at 2500: the next check is at 2800
  // 500 - 200 - 1 = 299 ms takes the clock to 2799, one short of the check that sees firstLoaded.
  loop_.advance(Lumo_Mobile::kSplashRecheckMs - 200 - 1);
  EXPECT_EQ(overlayChildren(), 2);
  EXPECT_FALSE(launcher_->launched()) << "a script waiting for idle still waits";
  loop_.advance(1);
  EXPECT_EQ(overlayChildren(), 0);
  EXPECT_TRUE(launcher_->launched());
  // The launcher must also let go of its own pointers, not just take the two children off the
  // overlay.
  EXPECT_FALSE(launcher_->progressBar());
  EXPECT_FALSE(launcher_->splashPicture());
}

TEST_F(LaunchTest, AFirstStartWithoutTheShopSaysSoAndLoadsWhenItAnswers) {
  launch(phone(1080, 1920));
  // The start waits for the store's read on the writer's worker.
  for (int i = 0; i < 10 && http_.requests().empty(); ++i) {
    Game::flushSettings();
    loop_.advance(100);
  }
  // Counts the requests made so far by their body. The quotes belong to the search text, so a
  // longer name that merely contains reqFirstLoad is not counted.
  auto firstLoads = [&] {
    int count = 0;
    for (const auto& request : http_.requests())
      if (request.data.find("\"reqFirstLoad\"") != std::string::npos) ++count;
    return count;
  };
  ASSERT_EQ(firstLoads(), 1);
  // The next step takes the front of this list, so an empty one has to end the test here.
  ASSERT_FALSE(http_.pending().empty());
  // The transport's time limit passes without an answer.
  http_.fail(http_.pending().front().id, lumo::net::Outcome::IoError);
  // Advancing by nothing runs the work queued by the failure without letting a timer move on.
  for (int i = 0; i < 3; ++i) loop_.advance(0);
  EXPECT_TRUE(Game::firstLoaded) << "the home screen shows";
  ASSERT_TRUE(Game::messageLayer);
  // The message is looked for at index 1, which exists only with two or more children. Otherwise
  // the label stays null and the assertion below reports it.
  auto label = Game::messageLayer->numChildren() > 1
                   ? std::dynamic_pointer_cast<CenteredLabelBox>(Game::messageLayer->getChildAt(1))
                   : nullptr;
  ASSERT_NE(label, nullptr) << "a message shows";
  EXPECT_EQ(label->text(), Game::l.getLang(Game::kShopUnreachable));
  // Together 800 ms, more than one recheck period, so a splash check falls inside it whatever the
  // current position between two checks.
  loop_.advance(Lumo_Mobile::kSplashRecheckMs + Lumo_Mobile::kFirstSplashCheckMs);
  EXPECT_EQ(overlayChildren(), 0) << "the splash is gone, the message can be read";

  // The probe finds the shop again: the first load goes out anew.
  loop_.advance(ReadData::probeDelayMs);
  ASSERT_FALSE(http_.pending().empty());
  for (int i = 0; i < 5 && firstLoads() < 2; ++i) {
    // Every waiting request gets the same small answer, whether it is the probe or something else.
    // The loop repeats because the new first load may need several turns, and it gives up after
    // five.
    for (const auto& request : http_.pending()) http_.answer(request.id, R"({"now":"1"})");
    loop_.advance(0);
    // The shared parser is flushed before time moves on, so that the next turn check can already
    // see the parsed answer.
    lumo::net::AnswerParser::shared().flush();
    loop_.advance(ReadData::turnCheckMs);
  }
  EXPECT_EQ(firstLoads(), 2);
}

TEST_F(LaunchTest, WheelTurnsThirtyDegreesOnEveryThirdFrame) {
  launch(phone(1080, 1920));
  const auto& wheel = launcher_->progressBar()->wheel();
  const double step = std::numbers::pi / 6;
  // Nine frames, each entry being the rotation after that frame. The first two leave the wheel
  // alone, the third turns it by 30 degrees, and so on to three steps.
  const double expected[] = {0, 0, step, step, step, 2 * step, 2 * step, 2 * step, 3 * step};
  for (double rotation : expected) {
    loop_.runFrame(1000.0 / 60);
    EXPECT_NEAR(turnDifference(wheel->rotation(), rotation), 0, 1e-12);
  }
  // No displayed frames while the app is in the background.
  runtime_->setActive(false);
  // Nine more frames would add another three steps if the wheel were still running, so an
  // unchanged rotation shows that it has stopped.
  for (int i = 0; i < 9; ++i) loop_.runFrame(1000.0 / 60);
  EXPECT_NEAR(turnDifference(wheel->rotation(), 3 * step), 0, 1e-12);
}

TEST_F(LaunchTest, WheelSpokesFadeFromBlackToLightGrey) {
  ProgressBar bar;
  const auto& wheel = bar.wheel();
  ASSERT_EQ(wheel->numChildren(), ProgressBar::kSpokes);
  EXPECT_DOUBLE_EQ(wheel->x(), 13);
  for (int k = 0; k < ProgressBar::kSpokes; ++k) {
    SCOPED_TRACE(k);
    const auto spoke = wheel->getChildAt(k);
    // Multiplying adds 0x13 to each colour channel per spoke without a carry: 11 * 0x13 = 0xD1, so
    // twelve spokes end at 0xD1D1D1.
    EXPECT_EQ(spoke->color(), 0x131313u * k);  // 0x000000 first, 0xD1D1D1 last
    EXPECT_DOUBLE_EQ(spoke->alpha(), 0.5);
    EXPECT_NEAR(turnDifference(spoke->rotation(), k * std::numbers::pi / 6), 0, 1e-12);
    // The bar runs from 5 to 13 units out along its direction.
    const lumo::Rectangle bounds = spoke->getBounds(wheel.get());
    const double far = std::max({std::abs(bounds.left()), std::abs(bounds.right()), std::abs(bounds.top()),
                                 std::abs(bounds.bottom())});
    // Every third spoke lies along an axis and reaches 13. For the others the bounding box ends at
    // a corner of a bar that is 2 wide: 13 * cos 30° + 1 * sin 30° is about 11.76.
    EXPECT_NEAR(far, k % 3 == 0 ? 13 : 13 * std::cos(std::numbers::pi / 6) + std::sin(std::numbers::pi / 6), 1e-9);
  }
  const lumo::Rectangle all = bar.getBounds(&bar);
  // The wheel's centre is at x 13 but at y 0, so the bar's box starts at 0 on the left and at -13
  // on top. Placing the bar by its y therefore places the wheel's centre.
  EXPECT_NEAR(all.left(), 0, 1e-9);
  EXPECT_NEAR(all.width, 26, 1e-9);
  EXPECT_NEAR(all.top(), -13, 1e-9);
}

TEST_F(LaunchTest, PhoneStopsTheDisplayInTheBackgroundAndRestartsAndRefreshesIt) {
  // What the controller's refresh does for a signed-in customer: ask for the record anew.
  const auto userUpdatesQueued = [] {
    // Looks for the request in the queue itself, so the test needs no network answer to see that a
    // refresh was asked for.
    return std::count_if(Game::readfromnet.begin(), Game::readfromnet.end(), [](const auto& request) {
      return request->requestText().find("reqUserUpdate") != std::string::npos;
    });
  };
  // Puts a customer straight into the static settings, in place of a real sign-in.
  const auto signIn = [] { Game::settings = boost::json::parse(R"({"customer":{"id":"7","secure_key":"k"}})"); };

  launch(phone(1080, 1920));
  signIn();
  runtime_->setActive(false);
  EXPECT_FALSE(stage().isStarted());
  EXPECT_EQ(userUpdatesQueued(), 0);
  runtime_->setActive(true);
  EXPECT_TRUE(stage().isStarted());
  EXPECT_EQ(userUpdatesQueued(), 1);

  auto desktop = phone(1080, 1920);
  desktop.desktop = true;
  launch(desktop);
  signIn();
  // The queue is static and may still hold the phone's request from above, which would spoil the
  // count of zero below.
  Game::readfromnet.clear();
  runtime_->setActive(false);
  EXPECT_TRUE(stage().isStarted());
  runtime_->setActive(true);
  EXPECT_EQ(userUpdatesQueued(), 0) << "a desktop runtime is not refreshed on activation";
  // Clears the shared queue and the made-up customer, so that the next test does not start signed
  // in.
  Game::readfromnet.clear();
  Game::settings = boost::json::object();
}

TEST_F(LaunchTest, SpaceKeySwitchesTheStatisticsDisplayOnceStarted) {
  launch(phone(1080, 1920));
  EXPECT_FALSE(stage().showStats());
  runtime_->keyDown.emit(32);
  EXPECT_TRUE(stage().showStats());
  // Any other key must leave the display as it is. 65 is the letter A, and 32 is the space that
  // switches it.
  runtime_->keyDown.emit(65);
  EXPECT_TRUE(stage().showStats());
  runtime_->keyDown.emit(32);
  EXPECT_FALSE(stage().showStats());
}
