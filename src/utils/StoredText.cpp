#include "src/utils/StoredText.hpp"

#include <boost/json.hpp>

#include <algorithm>
#include <iterator>
#include <limits>

namespace {

namespace json = boost::json;

// No text a shop sends starts like this: the first byte is a NUL.
constexpr std::string_view kTag{"\0stored-text\0", 13};
constexpr std::string_view kMembers[] = {"images"};

}  // namespace

bool StoredText::holds(std::string_view member) { return std::ranges::find(kMembers, member) != std::end(kMembers); }

json::value StoredText::held(std::string_view text, const json::storage_ptr& storage) {
  json::string value(storage);
  value.reserve(kTag.size() + text.size());
  value.append(json::string_view(kTag.data(), kTag.size()));
  value.append(json::string_view(text.data(), text.size()));
  return value;
}

bool StoredText::isHeld(const json::value& value) {
  const json::string* text = value.if_string();
  return text != nullptr && std::string_view(*text).starts_with(kTag);
}

std::string_view StoredText::text(const json::value& value) {
  return isHeld(value) ? std::string_view(value.get_string()).substr(kTag.size()) : std::string_view();
}

void StoredText::release(json::value& value) {
  if (!isHeld(value)) return;
  // The text was checked when it was held, its depth included.
  json::parse_options options;
  options.max_depth = std::numeric_limits<std::size_t>::max();
  json::value tree = json::parse(text(value), value.storage(), options);
  value = std::move(tree);
}
