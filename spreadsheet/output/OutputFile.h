#pragma once

#include <filesystem>
#include <string_view>

namespace tavlon::output {

// A file written whole by this process, through the system's own calls, so that a failure
// carries the system's cause (an errno value) for the message that names the output.
class OutputFile {
 public:
  // Opens `path` for writing, emptied first. Throws std::system_error when it cannot.
  explicit OutputFile(const std::filesystem::path& path);
  // Closes the file if Close has not; a failure then goes unreported.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Appends `bytes`. Throws std::system_error when they cannot all be written.
  void Write(std::string_view bytes);
  // Closes the file. Throws std::system_error when the system reports a failure (a full
  // disk may show only here).
  void Close();

 private:
  int fd_ = -1;
};

}  // namespace tavlon::output
