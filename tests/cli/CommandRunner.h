#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tavlon::cli::testing {

// How a started command ended.
struct CommandEnd {
  bool finished = false;  // false: it did not end in time and was killed
  int exitCode = -1;      // when it exited
  int signal = 0;         // when a signal ended it
};

// A run held at its n-th Workbooks.Open (counted from 1), or with `atSave` at its save
// instead (the output complete in its temporary file, about to replace the output file),
// until the test creates the file "release" in `folder`; the command creates "held" there
// when it gets there. See tests/support/RunGate.h.
struct HeldOpen {
  std::string folder;
  int open = 1;
  bool atSave = false;
};

// Runs the built tavlon-merge as a child process with a private TMPDIR, so that the
// office it starts, and anything that office leaves, can be found.
//
// With a terminal, the child gets a new session on a pseudo-terminal of 120 columns as
// its controlling terminal, with standard input, output and error on it; SendToTerminal
// then types into it (a "\x03" is Ctrl-C, turned into SIGINT by the terminal). Without
// one, standard output and error are two pipes. With a gate, the command is the one built
// with a run gate, held as `gate` says. `environment` ("NAME=VALUE" each) replaces those
// variables of the test's own environment for the command.
class Command {
 public:
  enum class Mode { kPipes, kTerminal };

  Command(const std::vector<std::string>& arguments, const std::string& tmpDir,
          Mode mode = Mode::kPipes, const std::optional<HeldOpen>& gate = std::nullopt,
          const std::vector<std::string>& environment = {});
  // Kills the child if it still runs.
  ~Command();
  Command(const Command&) = delete;
  Command& operator=(const Command&) = delete;

  // Reads output until `text` appears in what the terminal (or standard error) showed;
  // false when it did not within `timeout` or the child ended first.
  bool WaitForOutput(const std::string& text, std::chrono::milliseconds timeout);
  // Reads output until `condition` holds; false when it did not within `timeout` or the
  // child ended first.
  bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);
  void SendToTerminal(const std::string& bytes);
  // Waits for the end, reading all output; kills the child after `timeout`.
  CommandEnd Wait(std::chrono::milliseconds timeout = std::chrono::minutes(5));

  pid_t Pid() const { return pid_; }
  const std::string& Stdout() const { return out_; }
  // Standard error, or everything the terminal showed.
  const std::string& Stderr() const { return err_; }

 private:
  // Reads what is there, waiting at most `wait`; false once every output has ended.
  bool Pump(std::chrono::milliseconds wait);

  pid_t pid_ = -1;
  int outFd_ = -1;  // stdout pipe; -1 with a terminal
  int errFd_ = -1;  // stderr pipe or the terminal's master side
  std::string out_;
  std::string err_;
  bool ended_ = false;
  CommandEnd end_;
};

// Runs a command to its end with pipes.
struct CommandResult {
  CommandEnd end;
  std::string out;
  std::string err;
};
CommandResult RunCommand(const std::vector<std::string>& arguments, const std::string& tmpDir,
                         const std::vector<std::string>& environment = {});

// Waits up to `timeout` until no office started with this TMPDIR runs (whether or not the
// command that started it still does) and the folder is empty; returns what is left (""
// when nothing is): the offices and the file names.
std::string LeftoversAfter(const std::string& tmpDir, std::chrono::milliseconds timeout);

}  // namespace tavlon::cli::testing
