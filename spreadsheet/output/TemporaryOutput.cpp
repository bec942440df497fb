#include "spreadsheet/output/TemporaryOutput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>
#include <system_error>
#include <utility>

#include "spreadsheet/libreoffice/process/FolderTreeRemoval.h"

namespace tavlon::output {
namespace {

namespace fs = std::filesystem;
using libreoffice::RemoveFolderTree;

// The folders that RemoveTemporaryOutputs removes, kept where a signal handler can read
// them: a slot's path is written before it is marked in use, and unmarked only after the
// folder has gone.
constexpr int kSlots = 4;
constexpr std::size_t kPathBytes = 4096;
char slotPaths[kSlots][kPathBytes];
volatile std::sig_atomic_t slotInUse[kSlots];

int TakeSlot(const std::string& path) {
  if (path.size() >= kPathBytes) return -1;
  for (int slot = 0; slot < kSlots; ++slot) {
    if (slotInUse[slot] != 0) continue;
    std::memcpy(slotPaths[slot], path.c_str(), path.size() + 1);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    slotInUse[slot] = 1;
    return slot;
  }
  return -1;
}

void FreeSlot(int slot) {
  if (slot >= 0) slotInUse[slot] = 0;
}

std::function<void(const fs::path&)>& BeforeReplaceHook() {
  static std::function<void(const fs::path&)> hook;
  return hook;
}

// Only async-signal-safe calls from here to the end of the namespace.

void OnEndingSignal(int signal) {
  const int savedErrno = errno;
  RemoveTemporaryOutputs();
  errno = savedErrno;
  // The signal is blocked while this handler runs: the one raised arrives, with the
  // default action, as soon as it returns.
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

}  // namespace

void RemoveTemporaryOutputs() noexcept {
  for (int slot = 0; slot < kSlots; ++slot) {
    if (slotInUse[slot] != 0) RemoveFolderTree(slotPaths[slot]);
  }
}

TemporaryOutput::TemporaryOutput(const fs::path& target) : target_(target) {
  std::string folder = (target.parent_path() / ".tavlon-save-XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr) {
    throw fs::filesystem_error("cannot make a temporary folder", target.parent_path(),
                               std::error_code(errno, std::generic_category()));
  }
  folder_ = folder;
  file_ = folder_ / target.filename();
  slot_ = TakeSlot(folder_.string());
  // An empty file to begin with: the office writes a file that exists to a temporary file
  // of its own and renames that over it, where it would copy the whole into a new one (and
  // need room for it twice). Made as any new file, 0666 less the umask, which the office
  // keeps for the file it puts in its place.
  const int fd = open(file_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    const int error = errno;
    RemoveFolderTree(folder_.c_str());
    FreeSlot(slot_);
    throw fs::filesystem_error("cannot make a temporary file", file_,
                               std::error_code(error, std::generic_category()));
  }
  close(fd);
}

TemporaryOutput::~TemporaryOutput() {
  RemoveFolderTree(folder_.c_str());
  FreeSlot(slot_);
}

void TemporaryOutput::Replace() {
  if (const auto& hook = BeforeReplaceHook()) hook(file_);
  // The office gives a file it replaces the permissions of the one that was there: so does
  // this rename, which replaces it now.
  struct stat replaced {};
  if (stat(target_.c_str(), &replaced) == 0 && S_ISREG(replaced.st_mode)) {
    chmod(file_.c_str(), replaced.st_mode & 07777);
  }
  fs::rename(file_, target_);
  RemoveFolderTree(folder_.c_str());
  FreeSlot(slot_);
  slot_ = -1;
}

RemoveTemporaryOutputsOnSignals::RemoveTemporaryOutputsOnSignals(
    std::initializer_list<int> endingSignals) {
  for (const int signal : endingSignals) {
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) != 0) continue;
    if ((current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_DFL) continue;
    struct sigaction action {};
    action.sa_handler = &OnEndingSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    if (sigaction(signal, &action, nullptr) == 0) taken_.push_back(signal);
  }
}

RemoveTemporaryOutputsOnSignals::~RemoveTemporaryOutputsOnSignals() {
  for (const int signal : taken_) std::signal(signal, SIG_DFL);
}

void SetBeforeReplaceHook(std::function<void(const fs::path& file)> hook) {
  BeforeReplaceHook() = std::move(hook);
}

}  // namespace tavlon::output
