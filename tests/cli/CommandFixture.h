#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/cli/CommandRunner.h"
#include "tests/support/TempFolder.h"

namespace tavlon::cli::testing {

// The whole of the file at `path`, as bytes.
std::string ReadFile(const std::filesystem::path& path);

// The lines of `text`, without their line ends.
std::vector<std::string> Lines(const std::string& text);

// Runs a Python 3 script with the system's interpreter (which has openpyxl and xlwt) in
// `folder`; fails the test when it fails.
void RunPython(const std::filesystem::path& folder, const std::string& script);

// The texts of the cells of a CSV file written by the command, row by row: cells split at
// commas outside double quotes, quotes taken off.
std::vector<std::vector<std::string>> CsvCells(const std::string& csv);

// A test that runs the built command on files of its own: a folder for the inputs and a
// private TMPDIR, which must hold no office and no file once the test is over.
class CommandFixture : public ::testing::Test {
 protected:
  explicit CommandFixture(std::string_view prefix);
  void TearDown() override;

  std::filesystem::path Tmp() const { return temp_.Path() / "tmp"; }
  std::filesystem::path In() const { return temp_.Path() / "in"; }
  std::string In(const std::string& name) const { return (In() / name).string(); }

  CommandResult Run(const std::vector<std::string>& arguments,
                    const std::vector<std::string>& environment = {}) const;

  // Runs the Python 3 `script` with the system's interpreter on `workbook` (its first
  // argument) in a folder of its own, and returns the lines it wrote to "read.txt".
  std::vector<std::string> ReadWithPython(const std::string& script,
                                          const std::filesystem::path& workbook) const;

  testsupport::TempFolder temp_;
};

}  // namespace tavlon::cli::testing
