// Folders walked down their subfolders (--recursive) on the built tavlon-merge with real
// workbooks: exactly the expected files in byte order of their paths, hidden folders and
// earlier outputs left out, and a loop of links named once and not followed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/cli/CommandFixture.h"

namespace tavlon::cli::testing {
namespace {

namespace fs = std::filesystem;

class FolderTreeTest : public CommandFixture {
 protected:
  FolderTreeTest() : CommandFixture("tavlon-tree") {}

  // A tree three folders deep under in/tree, beside a folder outside it that a link leads
  // to. Each workbook's first cell holds its way from in/tree.
  void SetUp() override {
    RunPython(In(), R"(import os, openpyxl
def book(way):
    os.makedirs(os.path.dirname("tree/" + way) or "tree", exist_ok=True)
    if way.endswith(".csv"):
        open("tree/" + way, "w").write(way + "\n")
        return
    wb = openpyxl.Workbook()
    wb.active["A1"] = way
    wb.save("tree/" + way)
for way in ["top.xlsx", "Z.csv", "a/a1.csv", "a/b/b1.xlsx", "a/b/c/c1.csv", "a b/s.xlsx",
            ".hidden/h.csv", "a/.cache/k.csv"]:
    book(way)
# An earlier output, and a file that is no spreadsheet.
open("tree/a/tavlon.csv", "w").write("tavlon.csv\n")
open("tree/a/notes.txt", "w").write("notes\n")
os.makedirs("outside")
open("outside/o.csv", "w").write("outside/o.csv\n")
)");
    fs::create_directory_symlink("..", In() / "tree/a/b/loop");
    fs::create_directory_symlink("../../../outside", In() / "tree/a/b/ext");
  }
};

TEST_F(FolderTreeTest, RecursiveMergesExactlyTheTreesFilesInPathOrder) {
  struct Case {
    const char* name;
    std::vector<std::string> options;
    std::vector<std::string> ways;      // the first cell of each output row, in order
    std::vector<std::string> messages;  // standard error, but for the last line
  };
  const std::string tree = In("tree");
  const Case kCases[] = {
      {"the folder alone", {}, {"Z.csv", "top.xlsx"}, {}},
      {"the tree",
       {"--recursive"},
       {"Z.csv", "a b/s.xlsx", "a/a1.csv", "a/b/b1.xlsx", "a/b/c/c1.csv", "outside/o.csv",
        "top.xlsx"},
       {"tavlon-merge: passed over \"" + tree + "/a/tavlon.csv\", named as an output of tavlon",
        "tavlon-merge: did not follow the link \"" + tree + "/a/b/loop\": it leads to \"" + tree +
            "/a\", a folder read already"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string output = (temp_.Path() / "out.csv").string();
    std::vector<std::string> arguments = c.options;
    arguments.insert(arguments.end(), {"--output", output, tree});
    const CommandResult result = Run(arguments);
    ASSERT_EQ(result.end.exitCode, 0) << result.err;

    std::vector<std::string> ways;
    for (const std::vector<std::string>& row : CsvCells(ReadFile(output))) {
      ASSERT_GE(row.size(), 3u);
      ways.push_back(row[2]);
      // The first column names the workbook the way leads to.
      EXPECT_EQ(row[0], fs::path(row[2]).filename().string());
    }
    EXPECT_EQ(ways, c.ways);
    std::vector<std::string> messages = Lines(result.err);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), "tavlon-merge: saved " + output);
    messages.pop_back();
    EXPECT_EQ(messages, c.messages);
  }
}

// --path-column: the first column holds the path from the folder given, so that files of one
// name in two folders stay apart; without it, their names alone.
TEST_F(FolderTreeTest, PathColumnShowsEachWorkbooksPathFromTheFolderGiven) {
  std::ofstream(In() / "tree/a/b/top.xlsx.csv") << "second\n";
  fs::copy_file(In() / "tree/top.xlsx", In() / "tree/a/top.xlsx");
  struct Case {
    std::vector<std::string> options;
    std::vector<std::string> firstColumn;
  };
  const Case kCases[] = {
      {{"--recursive"},
       {"Z.csv", "s.xlsx", "a1.csv", "b1.xlsx", "c1.csv", "o.csv", "top.xlsx.csv", "top.xlsx",
        "top.xlsx"}},
      {{"--recursive", "--path-column"},
       {"Z.csv", "a b/s.xlsx", "a/a1.csv", "a/b/b1.xlsx", "a/b/c/c1.csv", "a/b/ext/o.csv",
        "a/b/top.xlsx.csv", "a/top.xlsx", "top.xlsx"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.options.back());
    const std::string output = (temp_.Path() / "out.csv").string();
    std::vector<std::string> arguments = c.options;
    arguments.insert(arguments.end(), {"--output", output, In("tree")});
    const CommandResult result = Run(arguments);
    ASSERT_EQ(result.end.exitCode, 0) << result.err;
    std::vector<std::string> firstColumn;
    for (const std::vector<std::string>& row : CsvCells(ReadFile(output))) {
      firstColumn.push_back(row.at(0));
    }
    EXPECT_EQ(firstColumn, c.firstColumn);
  }
}

}  // namespace
}  // namespace tavlon::cli::testing
