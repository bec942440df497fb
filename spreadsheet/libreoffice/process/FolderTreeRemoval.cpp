#include "spreadsheet/libreoffice/process/FolderTreeRemoval.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>

// Only async-signal-safe calls in this file.
namespace tavlon::libreoffice {
namespace {

// The fixed head of a record of getdents64; the name follows the type byte.
struct DirentHead {
  std::uint64_t ino;
  std::int64_t off;
  std::uint16_t reclen;
  std::uint8_t type;
};
constexpr std::size_t kNameOffset = offsetof(DirentHead, type) + 1;
constexpr int kMaxDepth = 64;

bool IsDotEntry(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

// Empties the folder open as `dirFd`. Deleting while reading a folder may skip entries, so
// passes repeat until one removes nothing.
void RemoveContent(int dirFd, int depth) {
  alignas(8) char buffer[4096];
  for (bool removed = true; removed;) {
    removed = false;
    lseek(dirFd, 0, SEEK_SET);
    long n;
    while ((n = syscall(SYS_getdents64, dirFd, buffer, sizeof buffer)) > 0) {
      for (long offset = 0; offset < n;) {
        DirentHead head;
        std::memcpy(&head, buffer + offset, sizeof head);
        const char* name = buffer + offset + kNameOffset;
        offset += head.reclen;
        if (IsDotEntry(name)) continue;
        if (unlinkat(dirFd, name, 0) == 0) {
          removed = true;
          continue;
        }
        if (errno != EISDIR || depth > kMaxDepth) continue;
        const int sub = openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (sub >= 0) {
          RemoveContent(sub, depth + 1);
          close(sub);
        }
        if (unlinkat(dirFd, name, AT_REMOVEDIR) == 0) removed = true;
      }
    }
  }
}

}  // namespace

void RemoveFolderTree(const char* path) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const int fd = open(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    RemoveContent(fd, 0);
    close(fd);
    if (rmdir(path) == 0 || errno == ENOENT) return;
  }
}

}  // namespace tavlon::libreoffice
