#include "spreadsheet/output/OutputFile.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace tavlon::output {
namespace {

[[noreturn]] void FailWithErrno(int error) {
  throw std::system_error(error, std::generic_category());
}

}  // namespace

OutputFile::OutputFile(const std::filesystem::path& path)
    : fd_(open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666)) {
  if (fd_ < 0) FailWithErrno(errno);
}

OutputFile::~OutputFile() {
  if (fd_ >= 0) close(fd_);
}

void OutputFile::Write(std::string_view bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = write(fd_, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) FailWithErrno(n < 0 ? errno : EIO);
    written += static_cast<std::size_t>(n);
  }
}

void OutputFile::Close() {
  const int fd = fd_;
  fd_ = -1;
  if (close(fd) != 0) FailWithErrno(errno);
}

}  // namespace tavlon::output
