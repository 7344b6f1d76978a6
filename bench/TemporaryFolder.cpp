/*
 * Creates a uniquely named directory through mkdtemp and deletes the whole tree on destruction.
 */
#include "bench/TemporaryFolder.hpp"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace lumo::bench {

TemporaryFolder::TemporaryFolder(const std::string& prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder for " + prefix);
  // mkdtemp has overwritten the X's inside pattern, so only now does it hold the real name.
  path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace lumo::bench
