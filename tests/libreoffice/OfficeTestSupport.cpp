#include "tests/libreoffice/OfficeTestSupport.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <system_error>

#include <gtest/gtest.h>

#include "merge/automation/Argument.h"
#include "spreadsheet/libreoffice/ServerOptions.h"

namespace tavlon::libreoffice::testing {
namespace {

namespace fs = std::filesystem;

std::optional<automation::Variant>& OfficeSlot() {
  static std::optional<automation::Variant> office;
  return office;
}

// Ends the shared office after the last test, while the test framework still reports.
class OfficeEnvironment : public ::testing::Environment {
 public:
  void TearDown() override {
    std::optional<automation::Variant>& office = OfficeSlot();
    if (!office) return;
    office->Call("Quit");
    office.reset();
  }
};

// The parent of a process, or -1 when it is gone.
int ParentOf(int pid) {
  std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
  // "pid (name) state ppid ...": the name may hold blanks and brackets, so look after the last ")".
  std::size_t close = stat.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream rest(stat.substr(close + 1));
  char state = 0;
  int parent = -1;
  rest >> state >> parent;
  return parent;
}

}  // namespace

const automation::Variant& SharedOffice() {
  std::optional<automation::Variant>& office = OfficeSlot();
  if (!office) {
    static bool registered = false;
    if (!registered) {
      ::testing::AddGlobalTestEnvironment(new OfficeEnvironment);
      registered = true;
    }
    office = automation::Variant(CreateLibreOfficeApplication());
  }
  return *office;
}

std::string ExamplePath(std::string_view name) {
  return (fs::path(TAVLON_EXAMPLES_DIR) / fs::u8path(name)).string();
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

automation::Variant OpenBook(const automation::Variant& app, const std::string& path) {
  automation::Variant argument(path);
  return app.Get("WorkBooks").Call("Open", {automation::ByRef(argument)});
}

std::set<std::string> OfficeProfileFolders() {
  std::set<std::string> folders;
  std::error_code error;
  for (const fs::directory_entry& entry :
       fs::directory_iterator(fs::temp_directory_path(), error)) {
    if (entry.path().filename().string().starts_with("tavlon-office-")) {
      folders.insert(entry.path().string());
    }
  }
  return folders;
}

std::map<int, std::string> OfficesStartedBy(int tool) {
  std::map<int, std::string> offices;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator("/proc", error)) {
    std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    int pid = std::stoi(name);
    if (ReadFile(entry.path() / "comm") != "soffice.bin\n") continue;
    if (ParentOf(ParentOf(pid)) != tool) continue;
    // Arguments are separated by NUL bytes.
    std::string commandLine = ReadFile(entry.path() / "cmdline");
    const std::string key = std::string("-env:UserInstallation=file://");
    std::size_t at = commandLine.find(key);
    if (at == std::string::npos) continue;
    offices[pid] = commandLine.substr(at + key.size()).c_str();
  }
  return offices;
}

}  // namespace tavlon::libreoffice::testing
