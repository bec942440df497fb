#include "spreadsheet/libreoffice/process/OfficeProcess.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <rtl/digest.h>

#include "merge/automation/OleErrors.h"
#include "spreadsheet/libreoffice/process/OfficeProfile.h"
#include "spreadsheet/libreoffice/process/OfficeSupervisor.h"
#include "spreadsheet/libreoffice/process/ProfileSeed.h"
#include "spreadsheet/libreoffice/uno/UnoStrings.h"

extern char** environ;

namespace tavlon::libreoffice {
namespace {

using automation::EOleSysError;
namespace hresult = automation::hresult;

[[noreturn]] void FailToStart(const std::string& description) {
  throw EOleSysError(hresult::kServerExecFailure, description);
}

std::string RandomHex(int bytes) {
  std::random_device device;
  std::string text;
  for (int i = 0; i < bytes; ++i) {
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02x", static_cast<unsigned>(device() & 0xFF));
    text += digits;
  }
  return text;
}

std::string MakeProfileFolder() {
  std::error_code error;
  std::filesystem::path base = std::filesystem::temp_directory_path(error);
  if (error) base = "/tmp";
  std::string pattern = (base / (std::string(kProfileFolderPrefix) + "XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr) {
    FailToStart("cannot make a private LibreOffice profile folder in " + base.string() + ": " +
                std::strerror(errno));
  }
  return pattern;
}

// The office's single-instance pipe is named after an MD5 of its profile URL (as UTF-16,
// bytes in hex without leading zeros). Known here so that it can be removed when the
// office was killed and could not remove it itself.
std::string SingleInstancePipeName(const rtl::OUString& profileUrl) {
  unsigned char digest[RTL_DIGEST_LENGTH_MD5];
  rtl_digest_MD5(profileUrl.getStr(),
                 static_cast<sal_uInt32>(profileUrl.getLength()) * sizeof(sal_Unicode), digest,
                 sizeof digest);
  std::string name = "SingleOfficeIPC_";
  for (unsigned char byte : digest) {
    char digits[3];
    std::snprintf(digits, sizeof digits, "%x", static_cast<unsigned>(byte));
    name += digits;
  }
  return name;
}

// Whether the variable `entry` ("NAME=VALUE") is one that OfficeEnvironment sets itself.
bool SetForTheOffice(std::string_view entry) {
  std::string_view name = entry.substr(0, entry.find('='));
  return name == "TMPDIR" || name == "LANG" || name == "LANGUAGE" || name.starts_with("LC_");
}

// The tool's environment, with TMPDIR pointing into the profile folder: the office's own
// temporary files then go with that folder even when the office is killed and cannot
// remove them itself. (Its pipes stay in /tmp, where both ends look for them.)
// The locale is C.UTF-8 whatever the user's: the office reads and writes number format
// codes, and shows cells, in its locale, where this process speaks the en-US codes (under a
// Japanese locale "General" is no keyword and a cell in it would show as garbage), and it
// turns file URLs into file names in its locale's character set (under C, a name that is not
// ASCII cannot be opened).
std::vector<std::string> OfficeEnvironment(const std::string& profileFolder) {
  std::string temporary = profileFolder + "/tmp";
  std::error_code ignored;
  std::filesystem::create_directory(temporary, ignored);
  std::vector<std::string> environment = {"TMPDIR=" + temporary, "LANG=C.UTF-8", "LC_ALL=C.UTF-8"};
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (!SetForTheOffice(*entry)) environment.emplace_back(*entry);
  }
  return environment;
}

// Both ends close on exec: no office, nor anything else the tool runs, may hold them.
// False, with errno set, when the pipe cannot be made.
bool MakePipe(OwnedPipe& pipe) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return false;
  pipe.read = OwnedFd(ends[0]);
  pipe.write = OwnedFd(ends[1]);
  return true;
}

std::string PipeSocketPath(const std::string& pipeName) {
  return "/tmp/OSL_PIPE_" + std::to_string(getuid()) + "_" + pipeName;
}

}  // namespace

// soffice on PATH is a launcher script; the office itself is soffice.bin beside the
// script's real location. It is run directly so that no shell and no launcher stands
// between the supervisor and the office.
std::string FindOfficeProgram() {
  const char* path = std::getenv("PATH");
  std::string entries = path != nullptr ? path : "";
  std::size_t begin = 0;
  while (begin <= entries.size()) {
    std::size_t end = entries.find(':', begin);
    if (end == std::string::npos) end = entries.size();
    std::string folder = entries.substr(begin, end - begin);
    begin = end + 1;
    if (folder.empty()) continue;
    std::filesystem::path launcher = std::filesystem::path(folder) / "soffice";
    if (access(launcher.c_str(), X_OK) != 0) continue;
    std::error_code error;
    std::filesystem::path real = std::filesystem::canonical(launcher, error);
    if (error) continue;
    std::filesystem::path program = real.parent_path() / kOfficeProgramName;
    if (access(program.c_str(), X_OK) == 0) return program.string();
    FailToStart("LibreOffice is incomplete: " + program.string() + " is missing");
  }
  FailToStart("LibreOffice (soffice) is not installed");
}

OfficeProcess::OfficeProcess() {
  std::string program = FindOfficeProgram();
  // The pipes come first: a start that cannot have them has nothing else to undo.
  OwnedPipe guard;
  OwnedPipe status;
  if (!MakePipe(guard) || !MakePipe(status)) {
    std::string reason = std::strerror(errno);
    FailToStart("cannot start LibreOffice: " + reason);
  }
  pipeName_ = "tavlon_" + RandomHex(12);
  profileFolder_ = MakeProfileFolder();
  SeedProfile(profileFolder_, program);  // unseeded, the office only starts slower
  rtl::OUString profileUrl = FileUrl(profileFolder_);

  std::vector<std::string> arguments = {
      program,         std::string(kProfileArgument) + ToUtf8(profileUrl),
      "--headless",    "--invisible",
      "--nologo",      "--norestore",
      "--nodefault",   "--nofirststartwizard",
      "--nolockcheck", "--accept=pipe,name=" + pipeName_ + ";urp;StarOffice.ComponentContext",
  };
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::vector<std::string> environment = OfficeEnvironment(profileFolder_);
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::string sockets[2] = {PipeSocketPath(pipeName_),
                            PipeSocketPath(SingleInstancePipeName(profileUrl))};
  const char* leftovers[3] = {sockets[0].c_str(), sockets[1].c_str(), nullptr};

  SupervisorPlan plan;
  plan.program = program.c_str();
  plan.argv = argv.data();
  plan.envp = envp.data();
  plan.profileFolder = profileFolder_.c_str();
  plan.leftovers = leftovers;
  plan.guardFd = guard.read.Get();
  plan.statusFd = status.write.Get();

  supervisor_ = fork();
  if (supervisor_ == 0) RunSupervisor(plan);
  int forkError = errno;
  // These two ends are the supervisor's. Our copy of the status pipe's write end would
  // keep the read below from ever seeing the end of a supervisor that died unheard.
  guard.read.Reset();
  status.write.Reset();
  if (supervisor_ < 0) {
    // Our ends go first: removing the folder needs descriptors of its own.
    guard.write.Reset();
    status.read.Reset();
    RemoveProfileFolder();
    FailToStart(std::string("cannot start LibreOffice: ") + std::strerror(forkError));
  }
  guardFd_ = std::move(guard.write);
  int execError = 0;
  ssize_t n;
  do {
    n = read(status.read.Get(), &execError, sizeof execError);
  } while (n < 0 && errno == EINTR);
  status.read.Reset();
  if (n != static_cast<ssize_t>(sizeof execError) || execError != 0) {
    Stop(std::chrono::milliseconds(0));
    FailToStart("LibreOffice could not be started (" + program +
                "): " + (execError != 0 ? std::strerror(execError) : "its supervisor ended"));
  }
}

OfficeProcess::~OfficeProcess() { Stop(std::chrono::milliseconds(0)); }

void OfficeProcess::Reap(int options) {
  if (ended_ || supervisor_ < 0) return;
  int status = 0;
  pid_t done;
  do {
    done = waitpid(supervisor_, &status, options);
  } while (done < 0 && errno == EINTR);
  if (done == supervisor_) {
    ended_ = true;
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  } else if (done < 0) {
    // Someone else reaped it (a SIGCHLD handler of the host): it is gone all the same.
    ended_ = true;
    exitCode_ = -1;
  }
}

bool OfficeProcess::Running() {
  Reap(WNOHANG);
  return !ended_;
}

std::string OfficeProcess::EndDescription() const {
  if (exitCode_ < 0) return "it ended";
  if (exitCode_ > 128) return "it was killed by signal " + std::to_string(exitCode_ - 128);
  return "it exited with code " + std::to_string(exitCode_);
}

void OfficeProcess::Kill() const {
  // Any byte on the guard pipe stops the office, as its end does; a full pipe has one already.
  const char stop = 1;
  ssize_t n;
  do {
    n = write(guardFd_.Get(), &stop, 1);
  } while (n < 0 && errno == EINTR);
}

void OfficeProcess::Stop(std::chrono::milliseconds grace) {
  auto deadline = std::chrono::steady_clock::now() + grace;
  while (Running() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  guardFd_.Reset();  // the supervisor kills the office if it is still there
  Reap(0);
  // The supervisor removes the folder; this covers a supervisor that was itself killed.
  RemoveProfileFolder();
}

void OfficeProcess::RemoveProfileFolder() const {
  std::error_code ignored;
  std::filesystem::remove_all(profileFolder_, ignored);
}

}  // namespace tavlon::libreoffice
