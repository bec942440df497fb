#pragma once

#include <sys/types.h>

namespace tavlon::libreoffice {

// Everything the supervisor needs, prepared before the fork: after a fork from a process
// with several threads only async-signal-safe calls are allowed, so nothing here may
// allocate or take a lock.
struct SupervisorPlan {
  const char* program = nullptr;  // soffice.bin
  char* const* argv = nullptr;
  char* const* envp = nullptr;
  const char* profileFolder = nullptr;     // removed with all its content at the end
  const char* const* leftovers = nullptr;  // further paths unlinked at the end, null-ended
  int guardFd = -1;   // read end of a pipe only the tool writes to: EOF or a byte: "stop now"
  int statusFd = -1;  // write end: the supervisor reports 0 or the errno of the exec here
};

// Runs in the child of a fork: starts the office in a process group of its own, restarts it
// when its first start asks for that (exit code 81, after a new profile is set up), waits
// until it ends or the guard pipe closes or carries a byte (the tool stopped it or died: the
// office's process group is then killed), removes the
// profile folder and the leftovers, and exits with the office's exit code (128 + signal
// when it was killed). Never returns.
[[noreturn]] void RunSupervisor(const SupervisorPlan& plan);

}  // namespace tavlon::libreoffice
