#include "tests/libreoffice/OfficeTestSupport.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "merge/automation/Argument.h"
#include "spreadsheet/libreoffice/ServerOptions.h"
#include "tests/support/CommandOutput.h"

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

std::string XlrdCells(const std::string& path, bool formats) {
  const std::string command = "/usr/bin/python3 " + std::string(TAVLON_XLS_CELLS_SCRIPT) + " '" +
                              path + "'" + (formats ? " --formats" : "");
  return testsupport::CommandOutput(command);
}

std::string OpenpyxlCells(const std::string& path) {
  return testsupport::CommandOutput("/usr/bin/python3 " + std::string(TAVLON_XLSX_CELLS_SCRIPT) +
                                    " '" + path + "'");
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

}  // namespace tavlon::libreoffice::testing
