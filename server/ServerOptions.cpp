/*
 * Turns the argument list into a ServerOptions value in one pass from left to right, starting from
 * the defaults. A name is checked first, then the next argument is consumed as its value, and
 * numbers go through a shared check of form and range. A bad option ends the parse with
 * std::invalid_argument, so no half-filled options reach the caller. When an option is repeated,
 * the later value wins.
 */
#include "server/ServerOptions.hpp"

#include <charconv>
#include <set>
#include <stdexcept>

namespace lumo::shop {

namespace {

// Number is deduced when both limits have one type; the std::int64_t and std::size_t options name
// it explicitly because their limits are written as int.
template <typename Number>
Number numberOption(const std::string& name, const std::string& text, Number low, Number high) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check refuses trailing characters: "80x" parses as 80 but stops one short of the end.
  // Text that is empty or starts with a space or a plus sign fails in from_chars itself.
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    throw std::invalid_argument(name + ": not a number in the allowed range: " + text);
  }
  return value;
}

void parseListen(ServerOptions& options, const std::string& text) {
  // Splitting at the last colon keeps colons inside the host: "::1:8080" gives host "::1" and port
  // 8080. ":8080" is refused for its empty host.
  const auto colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) throw std::invalid_argument("--listen wants HOST:PORT");
  options.host = text.substr(0, colon);
  options.port = numberOption("--listen", text.substr(colon + 1), 0, 65535);
}

}  // namespace

ServerOptions ServerOptions::parse(const std::vector<std::string>& arguments) {
  ServerOptions options;
  options.fontPath = LUMO_SHOP_FONT;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& name = arguments[i];
    if (name == "--fast-hash") {
      options.fastHash = true;
      continue;
    }
    static const std::set<std::string> valued = {
        "--listen", "--db",  "--seed-products", "--seed-category", "--latency-ms",         "--fault-rate",
        "--cert",   "--key", "--font",          "--body-limit",    "--header-time-limit-ms", "--body-time-limit-ms",
        "--workers",  "--max-connections"};
    if (!valued.count(name)) throw std::invalid_argument("unknown option " + name);
    if (i + 1 >= arguments.size()) throw std::invalid_argument(name + " needs a value");
    // The next argument is taken as the value even when it looks like an option, so "--db --key"
    // names a database file "--key".
    const std::string& value = arguments[++i];
    // The last branch stands for --font alone, because the set above has already refused unknown
    // names. A name added to that set also needs its own branch here, or its value would become
    // the font path.
    if (name == "--listen") parseListen(options, value);
    else if (name == "--db") options.database = value;
    else if (name == "--seed-products") options.seedProducts = numberOption(name, value, 1, 1000000);
    else if (name == "--seed-category") options.seedCategory = numberOption<std::int64_t>(name, value, 1, 1000000);
    else if (name == "--latency-ms") options.latencyMs = numberOption(name, value, 0, 600000);
    else if (name == "--fault-rate") options.faultRate = numberOption(name, value, 0.0, 1.0);
    else if (name == "--cert") options.certificate = value;
    else if (name == "--key") options.privateKey = value;
    else if (name == "--body-limit") options.bodyLimit = numberOption<std::size_t>(name, value, 1024, 1 << 30);
    else if (name == "--header-time-limit-ms") options.headerTimeLimitMs = numberOption(name, value, 100, 600000);
    else if (name == "--body-time-limit-ms") options.bodyTimeLimitMs = numberOption(name, value, 100, 600000);
    else if (name == "--workers") options.workers = numberOption(name, value, 1, 4096);
    else if (name == "--max-connections") options.maxConnections = numberOption<std::size_t>(name, value, 1, 1000000);
    else options.fontPath = value;
  }
  if (options.certificate.empty() != options.privateKey.empty()) {
    throw std::invalid_argument("--cert and --key go together");
  }
  return options;
}

std::string ServerOptions::usage() {
  return "usage: shop_service [--listen HOST:PORT] [--db FILE] [--seed-products N] [--seed-category ID]\n"
         "                    [--latency-ms MS] [--fault-rate R] [--cert FILE --key FILE]\n"
         "                    [--font FILE] [--fast-hash] [--body-limit BYTES] [--workers N]\n"
         "                    [--header-time-limit-ms MS] [--body-time-limit-ms MS] [--max-connections N]\n";
}

}  // namespace lumo::shop
