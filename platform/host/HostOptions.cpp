/*
 * Turns a host's argument list into HostOptions. A table maps each option that takes a value to a
 * reader, which checks the text and writes the result into the options. Checks that compare two
 * options run after the loop, because the options may come in any order. A bad argument ends the
 * parse with an OptionError, so the caller gets no half-filled options. deviceFactsOf then copies
 * the part that describes the phone into DeviceFacts.
 */
#include "platform/host/HostOptions.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <sstream>

namespace lumo::host {

namespace {

// A whole number of at least `least`; `expected` says what the option takes.
int wholeNumber(std::string_view text, const std::string& option, int least, const std::string& expected) {
  int value = 0;
  // from_chars takes neither leading spaces nor a plus sign, and it stops at the first character
  // that does not fit. Comparing end with the end of the text is what rejects "12px"; a number too
  // large for an int comes back as an error.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < least)
    throw OptionError(option + ": expected " + expected + ", got \"" + std::string(text) + "\"");
  return value;
}

int positiveInt(std::string_view text, const std::string& option) {
  return wholeNumber(text, option, 1, "a positive whole number");
}

void readDeviceSize(const std::string& value, HostOptions& options) {
  // Splits at the first x: "1080x1920" gives 1080 and 1920, while "1x2x3" leaves "2x3" as the
  // height, which positiveInt rejects. An empty side, as in "1080x", fails there too.
  const auto x = value.find('x');
  if (x == std::string::npos) throw OptionError("--device: expected WIDTHxHEIGHT, got \"" + value + "\"");
  options.deviceWidth = positiveInt(std::string_view(value).substr(0, x), "--device");
  options.deviceHeight = positiveInt(std::string_view(value).substr(x + 1), "--device");
}

void readSafeArea(const std::string& value, HostOptions& options) {
  const auto comma = value.find(',');
  if (comma == std::string::npos) throw OptionError("--safe-area: expected TOP,BOTTOM, got \"" + value + "\"");
  const std::string expected = "TOP,BOTTOM in whole pixels";
  // Zero is allowed here, unlike in a screen size, so "80,0" covers only the top.
  options.safeAreaTop = wholeNumber(std::string_view(value).substr(0, comma), "--safe-area", 0, expected);
  options.safeAreaBottom = wholeNumber(std::string_view(value).substr(comma + 1), "--safe-area", 0, expected);
}

void readPlatform(const std::string& value, HostOptions& options) {
  // The match is exact and in lower case, while the stored names keep the spelling that
  // HostOptions documents.
  if (value == "android") options.platformName = "Android";
  else if (value == "ios") options.platformName = "IOS";
  else throw OptionError("--platform: expected android or ios, got \"" + value + "\"");
}

void readLanguages(const std::string& value, HostOptions& options) {
  // The names are gathered in a list of their own, so they replace the default "en" instead of
  // being added to it. Empty entries are dropped: "hu-HU,,en" gives hu-HU and en, and "," alone is
  // an error. Spaces are kept as part of a name.
  std::vector<std::string> languages;
  std::istringstream list(value);
  for (std::string language; std::getline(list, language, ',');)
    if (!language.empty()) languages.push_back(language);
  if (languages.empty()) throw OptionError("--lang: expected a list such as hu-HU,en");
  options.languages = std::move(languages);
}

void readZoom(const std::string& value, HostOptions& options) {
  double zoom = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), zoom);
  // from_chars also reads "inf" and "nan". The isfinite test is needed because a NaN compares
  // false with both limits and would pass them. So 0.5 and 4 are taken, 0 and 4.5 are not.
  if (error != std::errc() || end != value.data() + value.size() || !std::isfinite(zoom) || zoom <= 0 || zoom > 4)
    throw OptionError("--zoom: expected a number above 0 and at most 4, got \"" + value + "\"");
  options.zoom = zoom;
}

using ValueReader = std::function<void(const std::string&, HostOptions&)>;

// Options that only the emulator takes: a device reports these facts itself.
bool emulatorOnly(const std::string& option) {
  // The names must match the keys in valueOptions. A new option that is left out here is accepted
  // by lumo_phone as well.
  return option == "--platform" || option == "--lang" || option == "--zoom" || option == "--keyboard" ||
         option == "--safe-area";
}

const char* programName(HostProgram program) { return program == HostProgram::Phone ? "lumo_phone" : "lumo_mobile"; }

const std::map<std::string, ValueReader>& valueOptions() {
  // Built on the first call and shared from then on. The options without a value, --headless and
  // the help flags, are handled in parseHostOptions and must not be added here, since an entry
  // always consumes the next argument. An option given twice keeps its last value, because its
  // reader simply writes again.
  static const std::map<std::string, ValueReader> readers{
      {"--device", readDeviceSize},
      {"--platform", readPlatform},
      {"--lang", readLanguages},
      {"--zoom", readZoom},
      {"--storage", [](const std::string& v, HostOptions& o) { o.storageDir = v; }},
      {"--install", [](const std::string& v, HostOptions& o) { o.installDir = v; }},
      {"--shop", [](const std::string& v, HostOptions& o) { o.shopUrl = v; }},
      {"--script", [](const std::string& v, HostOptions& o) { o.scriptFile = v; }},
      {"--keyboard", [](const std::string& v, HostOptions& o) { o.keyboardHeight = positiveInt(v, "--keyboard"); }},
      {"--safe-area", readSafeArea},
  };
  return readers;
}

}  // namespace

HostOptions parseHostOptions(const std::vector<std::string>& arguments, HostProgram program) {
  HostOptions options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--headless") {
      options.headless = true;
      continue;
    }
    if (argument == "--help" || argument == "-h") {
      // Parsing goes on after a help flag, so a bad argument beside it still throws.
      options.helpRequested = true;
      continue;
    }
    const auto reader = valueOptions().find(argument);
    // On the phone an emulator option gets the same message as a misspelled one; programName tells
    // the user which program refused it.
    if (reader == valueOptions().end() || (program == HostProgram::Phone && emulatorOnly(argument)))
      throw OptionError("unknown option \"" + argument + "\" for " + programName(program) + " (see --help)");
    // This test comes before ++i below and keeps that index inside the list. The next argument is
    // taken as the value whatever it looks like: "--storage --headless" names a folder called
    // "--headless".
    if (i + 1 == arguments.size()) throw OptionError(argument + ": missing value");
    reader->second(arguments[++i], options);
  }
  // Waits for the end of the loop because --device may follow --keyboard. A keyboard exactly as
  // high as the screen is accepted.
  if (options.keyboardHeight > options.deviceHeight)
    throw OptionError("--keyboard: the keyboard cannot be higher than the screen's " +
                      std::to_string(options.deviceHeight) + " pixels");
  // The sum is made in 64 bits, since two large int values could overflow an int. At least one row
  // must stay free: on a screen 1920 high, 1000,919 passes and 1000,920 does not.
  if (std::int64_t(options.safeAreaTop) + options.safeAreaBottom >= options.deviceHeight)
    throw OptionError("--safe-area: the bars must leave some of the screen's " +
                      std::to_string(options.deviceHeight) + " pixels");
  return options;
}

DeviceFacts deviceFactsOf(const HostOptions& options) {
  DeviceFacts facts;
  facts.platformName = options.platformName;
  facts.preferredLanguages = options.languages;
  facts.screenWidth = options.deviceWidth;
  facts.screenHeight = options.deviceHeight;
  facts.desktop = false;  // the emulator plays a phone
  facts.safeAreaTop = options.safeAreaTop;
  facts.safeAreaBottom = options.safeAreaBottom;
  return facts;
}

// The text is written by hand and does not come from valueOptions, so an option added, renamed or
// given another default must be changed here too, for each program that takes it.
std::string hostUsage(HostProgram program) {
  if (program == HostProgram::Phone)
    return "usage: lumo_phone [options]\n"
           "  full screen on the device's display, with its touch, keyboard, languages and lifecycle\n"
           "  --storage DIR         the app's private storage (default: SDL's pref path)\n"
           "  --install DIR         the app's install folder (default: the package's, else the build's)\n"
           "  --shop URL            the shop's base address (default: the build's)\n"
           "  --headless            no display: SDL's offscreen video driver, software rendering\n"
           "  --device WxH          the screen in physical pixels when headless (default 1080x1920)\n"
           "  --script FILE         replay FILE (the emulator's steps) through SDL's event queue, then exit\n";
  return "usage: lumo_mobile [options]\n"
         "  --device WxH          screen in physical pixels (default 1080x1920)\n"
         "  --platform android|ios  platform the phone reports (default android)\n"
         "  --lang hu-HU,en       preferred languages, first one first (default en)\n"
         "  --storage DIR         the app's private storage (default: a folder in the user's data dir)\n"
         "  --install DIR         the app's install folder (default: the build's install folder)\n"
         "  --zoom F              window size = device pixels x F (default: fit the desktop)\n"
         "  --shop URL            the shop's base address (default: the build's)\n"
         "  --keyboard PX         an on-screen keyboard PX pixels high shows while a text input has\n"
         "                        the focus, drawn over the screen's bottom (default: none)\n"
         "  --safe-area TOP,BOTTOM  physical pixels that system bars cover at the screen's top and\n"
         "                        bottom; the app keeps its bars clear of them (default: 0,0)\n"
         "  --headless            no window: SDL's offscreen video driver, software rendering\n"
         "  --script FILE         replay FILE, one step a line, then exit:\n"
         "      tap X Y | drag X1 Y1 X2 Y2 MS | pinch CX CY FROM TO MS [CX2 CY2] | type TEXT | key NAME\n"
         "      clear | wait MS | wait-until-idle | screenshot NAME.png | background | foreground\n"
         "      expect-text TEXT | expect-no-text TEXT\n"
         "    (coordinates in logical stage units; blank lines and lines starting with # are skipped)\n";
}

}  // namespace lumo::host
