/*
 * Checks how command-line words are read into HostOptions and how those options become the device
 * facts given to the app. The tests go from no arguments, through one line that sets every option
 * they know, to arguments that must be refused. The last one parses the same words for two
 * programs, since the phone accepts fewer options than the emulator.
 */
#include "platform/host/HostOptions.hpp"

#include <gtest/gtest.h>

using namespace lumo::host;

TEST(EmulatorOptions, DefaultsPlayAnAndroidPhone) {
  const HostOptions options = parseHostOptions({});
  const lumo::DeviceFacts facts = deviceFactsOf(options);
  EXPECT_EQ(facts.platformName, "Android");
  EXPECT_EQ(facts.screenWidth, 1080);
  EXPECT_EQ(facts.screenHeight, 1920);
  EXPECT_EQ(facts.preferredLanguages, (std::vector<std::string>{"en"}));
  EXPECT_FALSE(facts.desktop);
  EXPECT_FALSE(options.headless);
  // An unset zoom is an empty optional, so it can be told from any number given.
  EXPECT_FALSE(options.zoom.has_value());
  EXPECT_TRUE(options.storageDir.empty());
  EXPECT_EQ(options.keyboardHeight, 0);
  EXPECT_EQ(facts.safeAreaTop, 0);
  EXPECT_EQ(facts.safeAreaBottom, 0);
}

TEST(EmulatorOptions, ReadsEveryOption) {
  // Each option takes the word after it as its value, except --headless, which stands alone. The
  // languages keep their given order, and the safe area is read as top, then bottom.
  const HostOptions options =
      parseHostOptions({"--device", "1536x2048", "--platform", "ios", "--lang", "hu-HU,en", "--storage", "/tmp/s",
                            "--install", "/tmp/i", "--zoom", "0.5", "--shop", "http://127.0.0.1:9000", "--headless",
                            "--script", "run.txt", "--keyboard", "900", "--safe-area", "120,96"});
  const lumo::DeviceFacts facts = deviceFactsOf(options);
  EXPECT_EQ(facts.platformName, "IOS");
  EXPECT_EQ(facts.screenWidth, 1536);
  EXPECT_EQ(facts.screenHeight, 2048);
  EXPECT_EQ(facts.preferredLanguages, (std::vector<std::string>{"hu-HU", "en"}));
  EXPECT_EQ(options.storageDir, "/tmp/s");
  EXPECT_EQ(options.installDir, "/tmp/i");
  EXPECT_EQ(options.zoom, 0.5);
  EXPECT_EQ(options.shopUrl, "http://127.0.0.1:9000");
  EXPECT_TRUE(options.headless);
  EXPECT_EQ(options.scriptFile, "run.txt");
  EXPECT_EQ(options.keyboardHeight, 900);
  EXPECT_EQ(facts.safeAreaTop, 120);
  EXPECT_EQ(facts.safeAreaBottom, 96);
}

TEST(EmulatorOptions, RejectsBadArgumentsNamingThem) {
  // Some rows are malformed, others are well formed but impossible on the default screen of 1080
  // by 1920: a keyboard of 2000 is taller than it, and insets of 1000 and 920 add up to all 1920.
  // The last pair would overflow an int if simply added.
  const std::vector<std::vector<std::string>> bad = {
      {"--device", "1080"},    {"--device", "0x1920"}, {"--device", "axb"}, {"--platform", "windows"},
      {"--lang", ","},         {"--zoom", "0"},        {"--zoom", "big"},   {"--storage"},
      {"--frobnicate"},        {"--keyboard", "-5"},   {"--keyboard", "2000"},
      {"--safe-area", "120"},  {"--safe-area", "-1,0"}, {"--safe-area", "10,x"}, {"--safe-area", "1000,920"},
      {"--safe-area", "2147483647,2147483647"},
  };
  for (const auto& arguments : bad) {
    SCOPED_TRACE(arguments.front());
    // Caught by hand because the message is checked too: it has to contain the option's name. An
    // exception of another type is not caught here and fails the test.
    try {
      parseHostOptions(arguments);
      ADD_FAILURE() << "accepted";
    } catch (const OptionError& error) {
      EXPECT_NE(std::string(error.what()).find(arguments.front()), std::string::npos) << error.what();
    }
  }
}

TEST(EmulatorOptions, ThePhoneTakesOnlyWhatADeviceDoesNotReportItself) {
  const HostOptions phone = parseHostOptions(
      {"--storage", "/tmp/s", "--shop", "http://127.0.0.1:9000", "--headless", "--device", "720x1280", "--script", "a"},
      HostProgram::Phone);
  EXPECT_EQ(phone.deviceWidth, 720);
  EXPECT_EQ(phone.scriptFile, "a");
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {"--platform", "ios"}, {"--lang", "hu"}, {"--zoom", "1"}, {"--keyboard", "500"},
           {"--safe-area", "120,96"}}) {
    SCOPED_TRACE(arguments.front());
    // The emulator has to accept the same words first, which shows that the phone refuses the
    // option itself and not its value.
    EXPECT_NO_THROW(parseHostOptions(arguments, HostProgram::Emulator));
    EXPECT_THROW(parseHostOptions(arguments, HostProgram::Phone), OptionError);
  }
}
