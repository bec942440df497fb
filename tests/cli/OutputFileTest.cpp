// The built tavlon-merge's output files, on real workbooks made here with the real office:
// what each format keeps of a cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/cli/CommandRunner.h"
#include "tests/support/TempFolder.h"

namespace tavlon::cli::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testsupport::TempFolder;

std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Runs a Python 3 script with the system's interpreter (which has openpyxl) in `folder`;
// fails the test when it fails.
void RunPython(const fs::path& folder, const std::string& script) {
  const fs::path file = folder / "make.py";
  std::ofstream(file) << script;
  const std::string command = "cd '" + folder.string() + "' && /usr/bin/python3 make.py";
  ASSERT_EQ(std::system(command.c_str()), 0) << script;
  fs::remove(file);
}

// The numbers of a SYLK file's C records, by row and column, read from their K fields as
// any reader reads them; texts (quoted) are left out.
std::map<std::pair<int, int>, double> SylkNumbers(const std::string& sylk) {
  std::map<std::pair<int, int>, double> numbers;
  int row = 1;
  int column = 1;
  for (const std::string& line : Lines(sylk)) {
    if (!line.starts_with("C;")) continue;
    std::istringstream fields(line.substr(2));
    for (std::string field; std::getline(fields, field, ';');) {
      if (field.starts_with("Y")) row = std::stoi(field.substr(1));
      if (field.starts_with("X")) column = std::stoi(field.substr(1));
      if (field.starts_with("K")) {
        if (field.size() > 1 && field[1] != '"') {
          double value = 0;
          const char* end = field.data() + field.size();
          auto [next, error] = std::from_chars(field.data() + 1, end, value);
          EXPECT_TRUE(error == std::errc() && next == end) << line;
          numbers[{row, column}] = value;
        }
        break;
      }
    }
  }
  return numbers;
}

class OutputFileTest : public ::testing::Test {
 protected:
  OutputFileTest() {
    fs::create_directory(Tmp());
    fs::create_directory(In());
  }

  // Every run must leave no office and nothing in its TMPDIR.
  void TearDown() override { EXPECT_EQ(LeftoversAfter(Tmp().string(), 30s), ""); }

  fs::path Tmp() const { return temp_.Path() / "tmp"; }
  fs::path In() const { return temp_.Path() / "in"; }
  std::string In(const std::string& name) const { return (In() / name).string(); }

  CommandResult Run(const std::vector<std::string>& arguments) const {
    return RunCommand(arguments, Tmp().string());
  }

  TempFolder temp_{"tavlon-output"};
};

// The office's SYLK writer keeps 15 significant digits; every number must come back as the
// same double, as it does from an .xls output. The input is an .xls file, which holds each
// number as the double itself.
TEST_F(OutputFileTest, ASylkOutputKeepsEveryDigitOfItsNumbers) {
  const std::vector<std::pair<const char*, double>> kNumbers = {
      {"2**53", 9007199254740992.0},
      {"0.1", 0.1},
      {"1e-300", 1e-300},
      {"123456789012345678", 123456789012345678.0},
      {"-0.5", -0.5},
      {"1/3", 1.0 / 3},
      {"2**53 - 1", 9007199254740991.0},
      {"0.1 + 0.2", 0.1 + 0.2},
      {"-1.7976931348623157e308", -1.7976931348623157e308},
      {"5e-324", 5e-324},
      {"45383.5", 45383.5},  // shown as a date: its format is kept too
  };
  std::string values;
  for (const auto& [python, value] : kNumbers) values += std::string(python) + ", ";
  RunPython(In(), R"(import xlwt
values = [)" + values + R"(]
book = xlwt.Workbook()
sheet = book.add_sheet("Numbers")
for row, value in enumerate(values):
    if row + 1 < len(values):
        sheet.write(row, 0, float(value))
    else:
        sheet.write(row, 0, float(value), xlwt.easyxf(num_format_str="yyyy-mm-dd"))
book.save("numbers.xls")
)");

  const fs::path output = temp_.Path() / "out.slk";
  const CommandResult result = Run({"--output", output.string(), In("numbers.xls")});
  ASSERT_EQ(result.end.exitCode, 0) << result.err;
  const std::string sylk = ReadFile(output);
  const std::map<std::pair<int, int>, double> numbers = SylkNumbers(sylk);
  for (std::size_t i = 0; i < kNumbers.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    SCOPED_TRACE(kNumbers[i].first);
    const auto found = numbers.find({row, 3});
    ASSERT_NE(found, numbers.end()) << sylk;
    EXPECT_EQ(found->second, kNumbers[i].second);
  }
  // Written as short as they can be, and the date keeps its format.
  const std::vector<std::string> lines = Lines(sylk);
  for (const char* record : {"C;X3;Y1;K9007199254740992", "C;X3;Y2;K0.1", "C;X3;Y3;K1E-300",
                             "C;X3;Y6;K0.3333333333333333", "P;PYYYY-MM-DD", "F;P0;X3;Y11"}) {
    EXPECT_NE(std::find(lines.begin(), lines.end(), record), lines.end()) << record << "\n" << sylk;
  }
}

}  // namespace
}  // namespace tavlon::cli::testing
