#include "tests/support/TempFolder.h"

#include <stdlib.h>

#include <cerrno>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

namespace tavlon::testsupport {

namespace fs = std::filesystem;

TempFolder::TempFolder(std::string_view prefix) {
  std::error_code error;
  const fs::path base = fs::temp_directory_path(error);
  if (error) {
    const char* tmpdir = std::getenv("TMPDIR");
    throw std::system_error(error,
                            "cannot make a temporary folder: no usable temporary folder (TMPDIR=" +
                                std::string(tmpdir != nullptr ? tmpdir : "") + ")");
  }
  std::string pattern = (base / (std::string(prefix) + "-XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::system_error(errno, std::generic_category(),
                            "cannot make a temporary folder in " + base.string());
  }
  path_ = pattern;
}

TempFolder::~TempFolder() {
  // A destructor cannot report; what a test made unremovable stays, as it would anyway.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

fs::path TempFolder::Inside(const fs::path& relative) const {
  // path / "/x" would be "/x": a test writing outside its folder is a mistake to report.
  if (relative.is_absolute()) {
    throw std::invalid_argument("not a path inside the temporary folder: " + relative.string());
  }
  return path_ / relative;
}

fs::path TempFolder::MakeFile(const fs::path& relative, std::string_view content) const {
  const fs::path file = Inside(relative);
  // A folder on the way that cannot be made shows as a file that cannot be written.
  std::error_code ignored;
  fs::create_directories(file.parent_path(), ignored);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  out.close();
  if (!out) throw std::runtime_error("cannot write the file " + file.string());
  return file;
}

fs::path TempFolder::MakeFolder(const fs::path& relative) const {
  const fs::path folder = Inside(relative);
  std::error_code error;
  fs::create_directories(folder, error);
  if (error || !fs::is_directory(folder, error)) {
    throw std::runtime_error("cannot make the folder " + folder.string() +
                             (error ? ": " + error.message() : ""));
  }
  return folder;
}

}  // namespace tavlon::testsupport
