#include "tests/support/TempFolder.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace tavlon::testsupport {

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tavlon-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("Cannot create a temporary folder from " + pattern);
  }
  path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void TempFolder::MakeFile(const std::string& name) const {
  std::ofstream file(path_ + "/" + name);
  if (!file) throw std::runtime_error("Cannot create " + path_ + "/" + name);
}

void TempFolder::MakeFolder(const std::string& name) const {
  if (!std::filesystem::create_directory(path_ + "/" + name)) {
    throw std::runtime_error("Cannot create the folder " + path_ + "/" + name);
  }
}

}  // namespace tavlon::testsupport
