#include "tests/cli/CommandRunner.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <thread>

#include "tests/support/OfficeFinder.h"

extern char** environ;

namespace tavlon::cli::testing {
namespace {

using Clock = std::chrono::steady_clock;

// argv and envp for execve, made before the fork (only async-signal-safe calls after it).
struct ExecPlan {
  std::vector<std::string> strings;
  std::vector<char*> argv;
  std::vector<char*> envp;

  ExecPlan(const std::vector<std::string>& arguments, const std::string& tmpDir,
           const std::optional<HeldOpen>& gate, const std::vector<std::string>& environment) {
    strings.push_back(gate ? TAVLON_MERGE_GATED_BINARY : TAVLON_MERGE_BINARY);
    strings.insert(strings.end(), arguments.begin(), arguments.end());
    const std::size_t argc = strings.size();
    const auto replaced = [&environment](std::string_view entry) {
      const std::string_view name = entry.substr(0, entry.find('=') + 1);
      return std::ranges::any_of(environment,
                                 [name](const std::string& e) { return e.starts_with(name); });
    };
    for (char** e = environ; *e != nullptr; ++e) {
      if (std::strncmp(*e, "TMPDIR=", 7) != 0 && std::strncmp(*e, "TAVLON_TEST_GATE", 16) != 0 &&
          !replaced(*e)) {
        strings.emplace_back(*e);
      }
    }
    strings.insert(strings.end(), environment.begin(), environment.end());
    strings.push_back("TMPDIR=" + tmpDir);
    if (gate) {
      strings.push_back("TAVLON_TEST_GATE=" + gate->folder);
      strings.push_back("TAVLON_TEST_GATE_OPEN=" + std::to_string(gate->open));
      if (gate->atSave) strings.push_back("TAVLON_TEST_GATE_SAVE=1");
    }
    for (std::size_t i = 0; i < strings.size(); ++i) {
      (i < argc ? argv : envp).push_back(strings[i].data());
    }
    argv.push_back(nullptr);
    envp.push_back(nullptr);
  }
};

void SetNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

}  // namespace

Command::Command(const std::vector<std::string>& arguments, const std::string& tmpDir, Mode mode,
                 const std::optional<HeldOpen>& gate, const std::vector<std::string>& environment) {
  ExecPlan plan(arguments, tmpDir, gate, environment);
  if (mode == Mode::kTerminal) {
    int master = -1;
    int slave = -1;
    winsize size{};
    size.ws_row = 24;
    size.ws_col = 120;
    if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
      throw std::runtime_error("openpty failed");
    }
    pid_ = fork();
    if (pid_ == 0) {
      setsid();
      ioctl(slave, TIOCSCTTY, 0);
      for (int fd = 0; fd < 3; ++fd) dup2(slave, fd);
      close(slave);
      close(master);
      execve(plan.argv[0], plan.argv.data(), plan.envp.data());
      _exit(127);
    }
    close(slave);
    errFd_ = master;
  } else {
    int out[2];
    int err[2];
    if (pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("pipe failed");
    pid_ = fork();
    if (pid_ == 0) {
      const int null = open("/dev/null", O_RDONLY);
      dup2(null, 0);
      dup2(out[1], 1);
      dup2(err[1], 2);
      for (int fd : {null, out[0], out[1], err[0], err[1]}) close(fd);
      execve(plan.argv[0], plan.argv.data(), plan.envp.data());
      _exit(127);
    }
    close(out[1]);
    close(err[1]);
    outFd_ = out[0];
    errFd_ = err[0];
    SetNonBlocking(outFd_);
  }
  if (pid_ < 0) throw std::runtime_error("fork failed");
  SetNonBlocking(errFd_);
}

Command::~Command() {
  if (!ended_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  for (int fd : {outFd_, errFd_}) {
    if (fd >= 0) close(fd);
  }
}

bool Command::Pump(std::chrono::milliseconds wait) {
  pollfd fds[2];
  nfds_t count = 0;
  for (int fd : {outFd_, errFd_}) {
    if (fd >= 0) fds[count++] = pollfd{fd, POLLIN, 0};
  }
  if (count == 0) return false;
  poll(fds, count, static_cast<int>(wait.count()));
  for (nfds_t i = 0; i < count; ++i) {
    if (fds[i].revents == 0) continue;
    char buffer[4096];
    const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
    if (n > 0) {
      (fds[i].fd == outFd_ ? out_ : err_).append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
      // The end of a pipe, or EIO from a terminal nobody holds any more.
      int& fd = fds[i].fd == outFd_ ? outFd_ : errFd_;
      close(fd);
      fd = -1;
    }
  }
  return outFd_ >= 0 || errFd_ >= 0;
}

bool Command::WaitForOutput(const std::string& text, std::chrono::milliseconds timeout) {
  return WaitUntil([&] { return err_.find(text) != std::string::npos; }, timeout);
}

bool Command::WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  while (!condition()) {
    if (Clock::now() >= deadline) return false;
    if (!Pump(std::chrono::milliseconds(50))) return condition();
  }
  return true;
}

void Command::SendToTerminal(const std::string& bytes) {
  if (write(errFd_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
    throw std::runtime_error("cannot type into the terminal");
  }
}

CommandEnd Command::Wait(std::chrono::milliseconds timeout) {
  if (ended_) return end_;
  const Clock::time_point deadline = Clock::now() + timeout;
  int status = 0;
  while (true) {
    Pump(std::chrono::milliseconds(50));
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) break;
    if (Clock::now() >= deadline) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
      ended_ = true;
      return end_;
    }
  }
  ended_ = true;
  // Whatever is still buffered; a terminal may stay open while another process holds it.
  const Clock::time_point drainEnd = Clock::now() + std::chrono::seconds(2);
  while (Clock::now() < drainEnd && Pump(std::chrono::milliseconds(20))) {
  }
  end_.finished = true;
  if (WIFEXITED(status)) end_.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) end_.signal = WTERMSIG(status);
  return end_;
}

CommandResult RunCommand(const std::vector<std::string>& arguments, const std::string& tmpDir,
                         const std::vector<std::string>& environment) {
  Command command(arguments, tmpDir, Command::Mode::kPipes, std::nullopt, environment);
  CommandResult result;
  result.end = command.Wait();
  result.out = command.Stdout();
  result.err = command.Stderr();
  return result;
}

std::string LeftoversAfter(const std::string& tmpDir, std::chrono::milliseconds timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  const testsupport::OfficeFinder offices = testsupport::OfficeFinder::ProfileUnder(tmpDir);
  while (true) {
    std::string left = testsupport::Describe(offices.Find());
    if (!left.empty()) left += "; ";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(tmpDir, error)) {
      const std::string name = entry.path().filename().string();
      left += name + "; ";
    }
    if (left.empty() || Clock::now() >= deadline) return left;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

}  // namespace tavlon::cli::testing
