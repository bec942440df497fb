#include "spreadsheet/libreoffice/process/OfficeSupervisor.h"

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "spreadsheet/libreoffice/process/FolderTreeRemoval.h"

// Only async-signal-safe calls below this line (see the header).

namespace tavlon::libreoffice {
namespace {

// soffice.bin asks to be started again with this exit code after its first start on a
// new profile; the launcher that normally wraps it does the same.
constexpr int kRestartRequested = 81;
constexpr int kMaxRestarts = 3;
constexpr int kGuardFd = 3;
constexpr int kStatusFd = 4;

void WriteAll(int fd, const void* data, std::size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t n = write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
}

// In the office's process, between fork and exec.
[[noreturn]] void ExecOffice(const SupervisorPlan& plan, pid_t supervisor, int execErrorFd) {
  // The office must not outlive its supervisor, whatever ends the supervisor.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != supervisor) _exit(127);
  // A process group of its own, so that a kill reaches whatever the office starts too.
  setpgid(0, 0);
  int devNull = open("/dev/null", O_RDWR);
  if (devNull >= 0) {
    dup2(devNull, 0);
    dup2(devNull, 1);
    dup2(devNull, 2);
    if (devNull > 2) close(devNull);
  }
  close(kGuardFd);
  close(kStatusFd);
  execve(plan.program, plan.argv, plan.envp);
  int error = errno;
  WriteAll(execErrorFd, &error, sizeof error);
  _exit(127);
}

// Starts the office; returns its pid, or -1 with `error` set when it could not be run.
pid_t StartOffice(const SupervisorPlan& plan, int& error) {
  int execPipe[2];
  if (pipe2(execPipe, O_CLOEXEC) != 0) {
    error = errno;
    return -1;
  }
  pid_t supervisor = getpid();
  pid_t office = fork();
  if (office == 0) ExecOffice(plan, supervisor, execPipe[1]);
  // Also here: the group must exist before any kill of it, whichever process runs first.
  if (office > 0) setpgid(office, office);
  close(execPipe[1]);
  error = 0;
  if (office < 0) {
    error = errno;
  } else {
    // The pipe closes on a successful exec and carries the errno of a failed one.
    ssize_t n;
    do {
      n = read(execPipe[0], &error, sizeof error);
    } while (n < 0 && errno == EINTR);
    if (n != static_cast<ssize_t>(sizeof error)) error = 0;
  }
  close(execPipe[0]);
  if (error != 0 && office > 0) {
    waitpid(office, nullptr, 0);
    office = -1;
  }
  return office;
}

// Waits until the office ends, or kills it, with its process group, as soon as the guard
// pipe closes or carries a byte (the tool stopping an office that makes no progress). An
// office that ends by itself may leave processes it started in its group: they are killed
// too, before it is reaped, while its unreaped pid still keeps the group's number from reuse.
int WaitForOffice(pid_t office, bool& stopped) {
  int status = 0;
  for (;;) {
    pollfd guard{kGuardFd, POLLIN, 0};
    if (poll(&guard, 1, 100) > 0) {
      stopped = true;
      kill(-office, SIGKILL);
      kill(office, SIGKILL);
      break;
    }
    siginfo_t ended{};
    if (waitid(P_PID, static_cast<id_t>(office), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 &&
        ended.si_pid == office) {
      kill(-office, SIGKILL);
      break;
    }
  }
  while (waitpid(office, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

}  // namespace

void RunSupervisor(const SupervisorPlan& plan) {
  // Own session: a Ctrl-C meant for the tool must not end the supervisor before it has
  // cleaned up; the tool's death reaches it through the guard pipe instead.
  setsid();
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  signal(SIGCHLD, SIG_DFL);
  signal(SIGPIPE, SIG_IGN);

  // Keep exactly the two pipe ends, on fixed numbers; every other descriptor of the tool
  // (other offices' guard pipes among them) is closed.
  int guard = fcntl(plan.guardFd, F_DUPFD, 10);
  int status = fcntl(plan.statusFd, F_DUPFD, 10);
  if (guard < 0 || status < 0 || dup2(guard, kGuardFd) < 0 || dup2(status, kStatusFd) < 0) {
    // Possible under a descriptor limit of 10 or less. Without both pipes an office would
    // run unwatched: none is started, and the tool, seeing this supervisor end without a
    // report, removes the profile itself.
    _exit(127);
  }
  syscall(SYS_close_range, 5U, ~0U, 0U);

  int exitCode = 127;
  bool reported = false;
  bool stopped = false;
  for (int start = 0; start <= kMaxRestarts && !stopped; ++start) {
    int error = 0;
    pid_t office = StartOffice(plan, error);
    if (!reported) {
      WriteAll(kStatusFd, &error, sizeof error);
      close(kStatusFd);
      reported = true;
    }
    if (office < 0) break;
    int wait = WaitForOffice(office, stopped);
    exitCode = WIFEXITED(wait) ? WEXITSTATUS(wait) : 128 + WTERMSIG(wait);
    if (stopped || exitCode != kRestartRequested) break;
  }
  RemoveFolderTree(plan.profileFolder);
  for (const char* const* path = plan.leftovers; path != nullptr && *path != nullptr; ++path) {
    unlink(*path);
  }
  _exit(exitCode);
}

}  // namespace tavlon::libreoffice
