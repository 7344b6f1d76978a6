#pragma once
// A value as the settings file holds it: what the store writes for it, read back, so
// that maps the record keeps packed compare as the maps they stand for.
#include <boost/json/value.hpp>

#include <string>

namespace lumo::testsupport {

boost::json::value storedForm(const boost::json::value& value);
// The bytes the store writes for a value.
std::string storedBytes(const boost::json::value& value);

}  // namespace lumo::testsupport
