#include "tests/cli/CommandFixture.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace tavlon::cli::testing {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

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

void RunPython(const fs::path& folder, const std::string& script) {
  const fs::path file = folder / "make.py";
  std::ofstream(file) << script;
  const std::string command = "cd '" + folder.string() + "' && /usr/bin/python3 make.py";
  ASSERT_EQ(std::system(command.c_str()), 0) << script;
  fs::remove(file);
}

std::vector<std::string> CommandFixture::ReadWithPython(const std::string& script,
                                                        const fs::path& workbook) const {
  const fs::path folder = temp_.Path() / "read";
  fs::create_directories(folder);
  std::ofstream(folder / "read.py") << script;
  const std::string command =
      "cd '" + folder.string() + "' && /usr/bin/python3 read.py '" + workbook.string() + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::vector<std::string> lines = Lines(ReadFile(folder / "read.txt"));
  fs::remove_all(folder);
  return lines;
}

std::vector<std::vector<std::string>> CsvCells(const std::string& csv) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row(1);
  bool quoted = false;
  for (std::size_t i = 0; i < csv.size(); ++i) {
    const char c = csv[i];
    if (quoted) {
      if (c == '"' && i + 1 < csv.size() && csv[i + 1] == '"') {
        row.back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        row.back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      row.emplace_back();
    } else if (c == '\n') {
      rows.push_back(std::move(row));
      row.assign(1, "");
    } else if (c != '\r') {
      row.back() += c;
    }
  }
  return rows;
}

CommandFixture::CommandFixture(std::string_view prefix) : temp_(prefix) {
  fs::create_directory(Tmp());
  fs::create_directory(In());
}

void CommandFixture::TearDown() { EXPECT_EQ(LeftoversAfter(Tmp().string(), 30s), ""); }

CommandResult CommandFixture::Run(const std::vector<std::string>& arguments,
                                  const std::vector<std::string>& environment) const {
  return RunCommand(arguments, Tmp().string(), environment);
}

}  // namespace tavlon::cli::testing
