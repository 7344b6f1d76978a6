/*
 * Gives the plain tree that a value's written JSON stands for, by running it through the settings
 * file's own serializer and parsing the bytes.
 */
#include "tests/support/StoredForm.hpp"

#include "src/utils/SettingsFile.hpp"

#include <boost/json.hpp>

#include <string>

namespace lumo::testsupport {

boost::json::value storedForm(const boost::json::value& value) {
  if (const boost::json::object* members = value.if_object()) {
    boost::json::object stored;
    // Each member is serialized on its own, at every level of nested objects.
    for (const auto& member : *members) stored[member.key()] = storedForm(member.value());
    return stored;
  }
  return boost::json::parse(storedBytes(value));
}

std::string storedBytes(const boost::json::value& value) {
  std::string bytes;
  for (const std::string& chunk : SettingsFile::SerializedValue(value).takeChunks()) bytes += chunk;
  return bytes;
}

}  // namespace lumo::testsupport
