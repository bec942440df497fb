#pragma once

#include <csignal>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <vector>

// An output is written whole to a temporary file beside it and only then put in its place,
// so that a failure or a signal during the save leaves the file that was there as it was.
namespace tavlon::output {

// The file a save writes before it replaces its target: the target's own name, in a new
// folder ".tavlon-save-XXXXXX" (mode 0700) made in the target's folder, where it is made
// empty (0666 less the umask) for the writer to replace. The writer (the office among
// them) may put files of its own beside it, which go with the folder; the folder is on the
// target's file system, so the rename that puts the file in place is one step. While the
// object lives, RemoveTemporaryOutputs() removes its folder.
//
// Not thread-safe: one thread makes, replaces and destroys these objects.
class TemporaryOutput {
 public:
  // Makes the folder and the empty file. Throws std::filesystem::filesystem_error when
  // either cannot be made (and leaves neither).
  explicit TemporaryOutput(const std::filesystem::path& target);
  // Removes the folder with all that is in it (File() too, unless Replace has put it in
  // place).
  ~TemporaryOutput();
  TemporaryOutput(const TemporaryOutput&) = delete;
  TemporaryOutput& operator=(const TemporaryOutput&) = delete;

  // Where the output is to be written.
  const std::filesystem::path& File() const { return file_; }
  const std::filesystem::path& Target() const { return target_; }

  // Puts File() in the target's place in one step, replacing a file there, and removes the
  // folder. The replaced file's permissions are kept; a new file keeps those it was made
  // with (0666 less the umask, as the office makes it). Throws
  // std::filesystem::filesystem_error when File() cannot be renamed; the target is then
  // as it was.
  void Replace();

 private:
  std::filesystem::path target_;
  std::filesystem::path folder_;
  std::filesystem::path file_;
  int slot_ = -1;  // in the list that RemoveTemporaryOutputs reads; -1 when not in it
};

// Removes the folder of every TemporaryOutput that lives now, with all in it. Only
// async-signal-safe calls: for a handler of a signal that ends the process, so that an
// interrupted save leaves nothing behind. A writer still at work in a folder can add no
// file once it is gone.
void RemoveTemporaryOutputs() noexcept;

// While an object of this class lives, each of the given signals whose action is to end the
// process first removes the temporary outputs (RemoveTemporaryOutputs) and then ends the
// process as it would have. Signals that are ignored or handled already are left alone.
class RemoveTemporaryOutputsOnSignals {
 public:
  explicit RemoveTemporaryOutputsOnSignals(std::initializer_list<int> endingSignals);
  // Puts back the default action of the signals taken.
  ~RemoveTemporaryOutputsOnSignals();
  RemoveTemporaryOutputsOnSignals(const RemoveTemporaryOutputsOnSignals&) = delete;
  RemoveTemporaryOutputsOnSignals& operator=(const RemoveTemporaryOutputsOnSignals&) = delete;

 private:
  std::vector<int> taken_;
};

// For test builds only: called by Replace with File() once it is complete, before it is put
// in place, so that a test can act while a save certainly goes on. Empty: nothing is called.
void SetBeforeReplaceHook(std::function<void(const std::filesystem::path& file)> hook);

}  // namespace tavlon::output
