#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>

#include "spreadsheet/libreoffice/process/OwnedFd.h"

namespace tavlon::libreoffice {

// The office program that OfficeProcess runs: soffice.bin beside the real location of
// soffice on PATH. Throws EOleSysError when soffice is not installed or incomplete.
std::string FindOfficeProgram();

// A private LibreOffice process: its own profile in a new temporary folder (mode 0700) and
// a randomly named pipe for the UNO connection, so that an office the user has open is
// never involved. A small supervisor process of ours starts soffice.bin without a shell and
// waits for it; when the office ends, or this object stops it, or the tool dies, the
// supervisor makes sure the office is gone and removes the profile folder.
//
// Not thread-safe; the thread that constructs the object must be the one that calls it.
class OfficeProcess {
 public:
  // Finds soffice on PATH and starts the office. Throws EOleSysError when soffice is not
  // installed, or the profile folder cannot be made, or the office cannot be run; a
  // failed start leaves no profile folder, process or open descriptor behind.
  OfficeProcess();
  // Stops the office without grace if Stop has not run.
  ~OfficeProcess();
  OfficeProcess(const OfficeProcess&) = delete;
  OfficeProcess& operator=(const OfficeProcess&) = delete;

  // The name of the pipe the office accepts UNO connections on.
  const std::string& PipeName() const { return pipeName_; }
  const std::string& ProfileFolder() const { return profileFolder_; }

  // False once the office has ended, whatever ended it.
  bool Running();

  // How the office ended, for messages ("it exited with code 1", "it was killed by signal
  // 9"). REQUIRES: Running() is false.
  std::string EndDescription() const;

  // Has the supervisor kill the office and its process group now, without waiting: for a
  // watchdog on another thread, while the calls to the office are stuck; the office is then
  // seen to end, and Stop reaps it and removes its profile folder. The one member that may
  // be called from another thread, as long as Stop and the destructor have not begun.
  void Kill() const;

  // Gives the office up to `grace` to end by itself (after it was asked to terminate),
  // then kills it. Returns once it is gone and its profile folder removed.
  void Stop(std::chrono::milliseconds grace);

 private:
  void Reap(int options);
  void RemoveProfileFolder() const;

  std::string pipeName_;
  std::string profileFolder_;
  pid_t supervisor_ = -1;
  OwnedFd guardFd_;  // write end of the supervisor's guard pipe: closing it stops the office
  bool ended_ = false;
  int exitCode_ = 0;
};

}  // namespace tavlon::libreoffice
