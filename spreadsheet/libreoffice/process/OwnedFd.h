#pragma once

#include <unistd.h>

#include <utility>

namespace tavlon::libreoffice {

// A file descriptor with one owner, closed when the owner goes; so that every path out of
// a function that opened it, an exception included, closes it. Move-only.
//
// Not for use in a child between fork and exec: the close in the destructor would be the
// child's copy's, at an exit the child never reaches normally. Hand such code the plain
// number (Get) prepared before the fork.
class OwnedFd {
 public:
  OwnedFd() = default;
  // Takes over `fd` (-1: owns nothing).
  explicit OwnedFd(int fd) : fd_(fd) {}
  ~OwnedFd() { Reset(); }
  OwnedFd(OwnedFd&& other) noexcept : fd_(other.Release()) {}
  OwnedFd& operator=(OwnedFd&& other) noexcept {
    if (this != &other) {
      Reset();
      fd_ = other.Release();
    }
    return *this;
  }
  OwnedFd(const OwnedFd&) = delete;
  OwnedFd& operator=(const OwnedFd&) = delete;

  int Get() const { return fd_; }
  bool IsOpen() const { return fd_ >= 0; }

  // Closes the descriptor now, if one is owned.
  void Reset() {
    // close() frees the number even when it reports EINTR on Linux: no retry.
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }
  // Gives the descriptor up without closing it.
  int Release() { return std::exchange(fd_, -1); }

 private:
  int fd_ = -1;
};

// Both ends of a pipe.
struct OwnedPipe {
  OwnedFd read;
  OwnedFd write;
};

}  // namespace tavlon::libreoffice
