#include "tests/cli/CommandFixture.h"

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
