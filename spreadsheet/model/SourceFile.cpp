#include "spreadsheet/model/SourceFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "spreadsheet/model/ServerErrors.h"

namespace tavlon::spreadsheet {

namespace fs = std::filesystem;

void FailOpen(const fs::path& path, const std::string& cause) {
  Fail("cannot open " + Quoted(path.string()) + ": " + cause);
}

// The office words a missing file, a folder and an unreadable file alike ("type detection
// failed"): these are told apart here first, for every reader.
void CheckSourceFile(const fs::path& path) {
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  // A name that leads nowhere is missing; any other failure (a loop of symbolic links, a
  // folder on the way that cannot be searched) is said as the system says it.
  if (error && error != std::errc::no_such_file_or_directory &&
      error != std::errc::not_a_directory) {
    FailOpen(path, "it cannot be reached (" + error.message() + ")");
  }
  if (!fs::exists(status)) {
    if (!fs::exists(path.parent_path(), error)) {
      FailOpen(path, "the folder " + Quoted(path.parent_path().string()) + " does not exist");
    }
    FailOpen(path, "the file does not exist");
  }
  if (fs::is_directory(status)) FailOpen(path, "it is a folder, not a workbook");
  if (!fs::is_regular_file(status)) FailOpen(path, "it is not a regular file");
  if (access(path.c_str(), R_OK) != 0) {
    FailOpen(path, std::string("it cannot be read (") + std::strerror(errno) + ")");
  }
  // Readers make an empty workbook of an empty file, or refuse it in their own words.
  if (fs::file_size(path, error) == 0 && !error) FailOpen(path, "the file is empty");
}

std::string ReadSourceBytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::string bytes;
  std::error_code sizeError;
  // Grown in steps, the string would take up to twice the file's size.
  if (const std::uintmax_t size = fs::file_size(path, sizeError); !sizeError) bytes.reserve(size);
  char buffer[1 << 16];
  while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
    bytes.append(buffer, static_cast<std::size_t>(file.gcount()));
  }
  if (file.bad() || !file.eof()) {
    FailOpen(path, std::string("it cannot be read (") + std::strerror(errno) + ")");
  }
  return bytes;
}

}  // namespace tavlon::spreadsheet
