#include "spreadsheet/libreoffice/process/RunningOffices.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <string>
#include <system_error>

#include "spreadsheet/libreoffice/process/OfficeProfile.h"

namespace tavlon::libreoffice {
namespace {

namespace fs = std::filesystem;

// The file's bytes, as many as could be read: a process may end while its files under
// /proc are read, and the read then fails (ESRCH), which a stream would throw for.
std::string ReadFile(const fs::path& path) {
  std::string bytes;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return bytes;
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return bytes;
}

// The parent of a process, or -1 when it is gone.
pid_t ParentOf(pid_t pid) {
  const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
  // "pid (name) state ppid ...": the name may hold blanks and brackets, so the fields are
  // read after the last ")".
  const std::size_t close = stat.rfind(')');
  if (close == std::string::npos || close + 4 > stat.size()) return -1;
  const char* begin = stat.data() + close + 4;  // past ") S "
  pid_t parent = -1;
  if (std::from_chars(begin, stat.data() + stat.size(), parent).ec != std::errc()) return -1;
  return parent;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The local path of a "file:///..." URL. OfficeProcess makes the URL with the office's
// own conversion, which escapes blanks, "#", "%" and the bytes of non-ASCII names as %XX:
// undoing the escapes gives the path back, byte for byte.
std::optional<fs::path> PathOfFileUrl(std::string_view url) {
  constexpr std::string_view kLocalFileUrl = "file:///";
  if (!url.starts_with(kLocalFileUrl)) return std::nullopt;
  url.remove_prefix(kLocalFileUrl.size() - 1);  // keep the path's leading "/"
  std::string path;
  for (std::size_t i = 0; i < url.size(); ++i) {
    if (url[i] != '%') {
      path += url[i];
      continue;
    }
    const int high = i + 2 < url.size() ? HexDigit(url[i + 1]) : -1;
    const int low = high >= 0 ? HexDigit(url[i + 2]) : -1;
    if (low < 0) return std::nullopt;
    path += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return fs::path(path);
}

// True when `path` is `folder` or lies below it.
bool IsUnder(const fs::path& path, const fs::path& folder) {
  const fs::path inner = path.lexically_normal();
  fs::path outer = folder.lexically_normal();
  if (!outer.empty() && !outer.has_filename()) outer = outer.parent_path();  // "a/b/" is "a/b"
  return std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end()).first == outer.end();
}

template <typename Keep>
std::vector<RunningOffice> OfficesWhere(Keep keep) {
  std::vector<RunningOffice> offices;
  for (RunningOffice& office : RunningOffices()) {
    if (keep(office)) offices.push_back(std::move(office));
  }
  return offices;
}

}  // namespace

std::optional<fs::path> ProfileFolderOf(std::string_view commandLine) {
  std::vector<std::string_view> arguments;
  for (std::size_t begin = 0; begin < commandLine.size();) {
    std::size_t end = commandLine.find('\0', begin);
    if (end == std::string_view::npos) end = commandLine.size();
    arguments.push_back(commandLine.substr(begin, end - begin));
    begin = end + 1;
  }
  if (arguments.empty() || fs::path(arguments.front()).filename() != kOfficeProgramName) {
    return std::nullopt;
  }
  for (std::string_view argument : arguments) {
    if (!argument.starts_with(kProfileArgument)) continue;
    std::optional<fs::path> folder = PathOfFileUrl(argument.substr(kProfileArgument.size()));
    if (folder && folder->filename().string().starts_with(kProfileFolderPrefix)) return folder;
    return std::nullopt;
  }
  return std::nullopt;
}

std::vector<RunningOffice> RunningOffices() {
  std::vector<RunningOffice> offices;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    pid_t pid = -1;
    if (std::from_chars(name.data(), name.data() + name.size(), pid).ptr !=
        name.data() + name.size()) {
      continue;  // not a process
    }
    std::optional<fs::path> profile = ProfileFolderOf(ReadFile(entry.path() / "cmdline"));
    if (profile) offices.push_back({pid, std::move(*profile)});
  }
  std::sort(offices.begin(), offices.end(),
            [](const RunningOffice& a, const RunningOffice& b) { return a.pid < b.pid; });
  return offices;
}

std::vector<RunningOffice> OfficesStartedBy(pid_t tool) {
  // The office's parent is the supervisor, a fork of the tool (OfficeProcess.cpp).
  return OfficesWhere(
      [tool](const RunningOffice& office) { return ParentOf(ParentOf(office.pid)) == tool; });
}

std::vector<RunningOffice> OfficesWithProfileUnder(const fs::path& folder) {
  return OfficesWhere(
      [&folder](const RunningOffice& office) { return IsUnder(office.profileFolder, folder); });
}

std::vector<fs::path> ProfileFoldersIn(const fs::path& folder) {
  std::vector<fs::path> folders;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    std::error_code ignored;
    if (entry.path().filename().string().starts_with(kProfileFolderPrefix) &&
        entry.is_directory(ignored) && !entry.is_symlink(ignored)) {
      folders.push_back(entry.path());
    }
  }
  std::sort(folders.begin(), folders.end());
  return folders;
}

}  // namespace tavlon::libreoffice
