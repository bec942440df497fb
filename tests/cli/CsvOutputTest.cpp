// CSV outputs that leave the office's UTF-8 file: --encoding for Windows spreadsheets, and
// --output - for pipes. Run on the built tavlon-merge with real workbooks.
#include <iconv.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/cli/CommandFixture.h"

namespace tavlon::cli::testing {
namespace {

namespace fs = std::filesystem;

// Code page 932 bytes read back as UTF-8 by the system's iconv; fails the test on bytes it
// cannot read.
std::string FromCodePage932(std::string bytes) {
  iconv_t converter = iconv_open("UTF-8", "CP932");
  std::string text(bytes.size() * 3, '\0');
  char* in = bytes.data();
  std::size_t inLeft = bytes.size();
  char* out = text.data();
  std::size_t outLeft = text.size();
  EXPECT_NE(iconv(converter, &in, &inLeft, &out, &outLeft), static_cast<std::size_t>(-1));
  iconv_close(converter);
  text.resize(text.size() - outLeft);
  return text;
}

bool HoldsTemporaryFolder(const fs::path& folder) {
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with(".tavlon-save-")) return true;
  }
  return false;
}

class CsvOutputTest : public CommandFixture {
 protected:
  CsvOutputTest() : CommandFixture("tavlon-csv-out") {}

  // book.xlsx: Japanese texts, a full-width tilde, half-width katakana, a NEC circled digit, a
  // number, quotes, a comma and a line end inside cells, over two sheets.
  void WriteJapaneseBook() {
    RunPython(In(), R"(import openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "売上"
ws.append(["日本語～", 1200, "ｶﾀｶﾅ①"])
ws.append(['say "x", y', "two\nlines", None])
wb.create_sheet("在庫").append(["倉庫", -3.5])
wb.save("book.xlsx")
)");
  }
};

TEST_F(CsvOutputTest, EveryEncodingReadsBackToTheSameText) {
  WriteJapaneseBook();
  const CommandResult plain = Run({"--output", In("utf8.csv"), In("book.xlsx")});
  ASSERT_EQ(plain.end.exitCode, 0) << plain.err;
  const std::string text = ReadFile(In("utf8.csv"));
  ASSERT_NE(text.find("日本語～"), std::string::npos) << text;

  struct Case {
    const char* encoding;
    std::function<std::string(const std::string&)> readBack;
  };
  const Case kCases[] = {
      {"utf-8", [](const std::string& bytes) { return bytes; }},
      {"utf-8-bom",
       [](const std::string& bytes) {
         EXPECT_TRUE(bytes.starts_with("\xEF\xBB\xBF"));
         return bytes.substr(3);
       }},
      {"cp932",
       [&text](const std::string& bytes) {
         EXPECT_NE(bytes, text) << "written in another encoding than UTF-8";
         return FromCodePage932(bytes);
       }},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.encoding);
    const std::string output = In(std::string(c.encoding) + ".csv");
    const CommandResult result =
        Run({"--format", "csv", "--encoding", c.encoding, "--output", output, In("book.xlsx")});
    ASSERT_EQ(result.end.exitCode, 0) << result.err;
    EXPECT_EQ(c.readBack(ReadFile(output)), text);
    EXPECT_EQ(result.err, "tavlon-merge: saved " + output + "\n");
    EXPECT_FALSE(HoldsTemporaryFolder(In()));
  }
}

// A character that code page 932 has no code for stops the save: the message names where
// it came from, the file that was there stays, and nothing is left behind.
TEST_F(CsvOutputTest, ACharacterCodePage932CannotHoldSavesNothingAndNamesItsCell) {
  RunPython(In(), R"(import openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "表"
ws.append(["head", "skipped"])
ws.append(["日本", "ok"])
ws.append(["x", "y", 'a "café", b'])
wb.save("cell.xlsx")
wb = openpyxl.Workbook()
wb.active.title = "Ölpreise"
wb.active.append(["1"])
wb.save("sheet.xlsx")
wb = openpyxl.Workbook()
wb.active.append(["1"])
wb.save("naïve.xlsx")
wb = openpyxl.Workbook()
wb.active.title = "一覧"
wb.active.append(["番号", "café"])
wb.active.append([1, 2])
wb.save("header.xlsx")
)");
  struct Case {
    const char* workbook;
    std::vector<std::string> options;
    std::string where;
  };
  const Case kCases[] = {
      {"cell.xlsx", {}, "the sheet \"表\", cell C3, holds the character \"é\" (U+00E9)"},
      // The cell is named in the source sheet, whatever rows were left out before it.
      {"cell.xlsx",
       {"--skip-first", "1"},
       "the sheet \"表\", cell C3, holds the character \"é\" (U+00E9)"},
      {"sheet.xlsx", {}, "the name of the sheet \"Ölpreise\" holds the character \"Ö\" (U+00D6)"},
      {"naïve.xlsx", {}, "the workbook's name holds the character \"ï\" (U+00EF)"},
      // Matched by header, the header row of the output holds the headers of the sheets.
      {"header.xlsx",
       {"--match-headers"},
       "the sheet \"一覧\", cell B1, holds the character \"é\" (U+00E9)"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::string(c.workbook) + (c.options.empty() ? "" : " skipping"));
    const std::string output = In("out.csv");
    std::ofstream(output) << "old";
    std::vector<std::string> arguments = {"--encoding", "cp932", "--output", output};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    arguments.push_back(In(c.workbook));
    const CommandResult result = Run(arguments);
    EXPECT_EQ(result.end.exitCode, 1);
    EXPECT_EQ(result.err, "tavlon-merge: " + In(c.workbook) + ": cannot write \"" + output +
                              "\" in code page 932 (Shift_JIS): " + c.where +
                              ", which code page 932 (Shift_JIS) cannot hold; nothing was saved\n");
    EXPECT_EQ(ReadFile(output), "old");
    EXPECT_FALSE(HoldsTemporaryFolder(In()));
    EXPECT_EQ(result.out, "");
  }
}

TEST_F(CsvOutputTest, StandardOutputGetsTheRowsAndStandardErrorNothingElse) {
  WriteJapaneseBook();
  ASSERT_EQ(Run({"--output", In("utf8.csv"), In("book.xlsx")}).end.exitCode, 0);
  const std::string text = ReadFile(In("utf8.csv"));
  struct Case {
    const char* encoding;
    std::string expected;
  };
  const Case kCases[] = {{"utf-8", text}, {"cp932", text}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.encoding);
    const CommandResult result =
        Run({"--format", "csv", "--output", "-", "--encoding", c.encoding, In("book.xlsx")});
    EXPECT_EQ(result.end.exitCode, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(std::string(c.encoding) == "cp932" ? FromCodePage932(result.out) : result.out,
              c.expected);
  }
  EXPECT_FALSE(fs::exists(In("tavlon.csv")));
}

// The reader of the pipe goes away after the first line, long before the rows are all
// written (they fill the pipe many times over): no message, status 0, no office and no
// temporary folder left (the fixture's TMPDIR holds the one standard output is written to).
TEST_F(CsvOutputTest, AReaderThatStopsEarlyIsNoError) {
  {
    std::ofstream csv(In("long.csv"));
    for (int row = 1; row <= 30'000; ++row) csv << "row " << row << ",データ," << row << "\n";
  }
  const std::string command = "TMPDIR='" + Tmp().string() +
                              "' '" TAVLON_MERGE_BINARY "' --format csv --output - '" +
                              In("long.csv") + "' 2>'" + In("err.txt") + "' | head -1 >'" +
                              In("first.txt") + "'; exit \\${PIPESTATUS[0]}";
  const int status = std::system(("bash -c \"" + command + "\"").c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadFile(In("first.txt")), "long.csv,long,row 1,データ,1\n");
  EXPECT_EQ(ReadFile(In("err.txt")), "");
}

}  // namespace
}  // namespace tavlon::cli::testing
