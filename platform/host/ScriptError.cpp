/*
 * Joins the place, the step's text and the reason into the message what() gives.
 */
#include "platform/host/ScriptError.hpp"

namespace lumo::host {

ScriptError::ScriptError(const std::string& fileName, int line, const std::string& source, const std::string& reason)
    : std::runtime_error(fileName + ":" + std::to_string(line) + ": " + source + ": " + reason), line_(line) {}

}  // namespace lumo::host
