// The built tavlon-merge on CSV files, with the real office writing the output: every field
// keeps the text it holds and is a number only in a number's plain form, no formula is ever
// evaluated, the records are read as RFC 4180 writes them, and the bytes are UTF-8 or else
// code page 932.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/cli/CommandFixture.h"

namespace tavlon::cli::testing {
namespace {

namespace fs = std::filesystem;

class CsvInputTest : public CommandFixture {
 protected:
  CsvInputTest() : CommandFixture("tavlon-csv") {}

  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(In() / name, std::ios::binary) << bytes;
  }
};

// The value part (after "K") of each cell of a SYLK file's first row, by column from 1.
std::map<int, std::string> SylkFirstRow(const std::string& sylk) {
  std::map<int, std::string> cells;
  for (const std::string& line : Lines(sylk)) {
    if (!line.starts_with("C;")) continue;
    std::optional<int> column;
    bool firstRow = false;
    std::size_t at = 1;
    while (at < line.size() && line[at] == ';') {
      const std::size_t end = line.find(';', at + 1);
      const std::string part = line.substr(at + 1, end == std::string::npos ? end : end - at - 1);
      if (part.starts_with('K')) {
        // A text value runs to the end of the line.
        if (column && firstRow) cells[*column] = line.substr(at + 2);
        break;
      }
      if (part.starts_with('X')) column = std::stoi(part.substr(1));
      if (part.starts_with('Y')) firstRow = part == "Y1";
      at = end;
    }
  }
  return cells;
}

// One field of a CSV file: as the file writes it, as the merged CSV shows it, and what its
// cell holds (a text, a number, or nothing).
struct FieldCase {
  const char* name;
  const char* written;
  const char* shown;
  enum Kind { kText, kNumber, kEmpty } kind;
  const char* value;  // the text, or the number's digits
};

const FieldCase kFields[] = {
    {"a word", "abc", "abc", FieldCase::kText, "abc"},
    {"leading zeros", "00123", "00123", FieldCase::kText, "00123"},
    {"leading zeros of a short code", "007", "007", FieldCase::kText, "007"},
    {"what a date reader takes for a date", "1/2", "1/2", FieldCase::kText, "1/2"},
    {"a plus sign", "+81", "+81", FieldCase::kText, "+81"},
    {"a 20-digit code", "12345678901234567890", "12345678901234567890", FieldCase::kText,
     "12345678901234567890"},
    {"a formula", "=1+1", "=1+1", FieldCase::kText, "=1+1"},
    {"a formula that would reach the network", R"x("=WEBSERVICE(""http://127.0.0.1:9/"")")x",
     R"x("=WEBSERVICE(""http://127.0.0.1:9/"")")x", FieldCase::kText,
     R"x(=WEBSERVICE("http://127.0.0.1:9/"))x"},
    {"zero", "0", "0", FieldCase::kNumber, "0"},
    {"minus zero", "-0", "-0", FieldCase::kText, "-0"},
    {"a half", "0.5", "0.5", FieldCase::kNumber, "0.5"},
    {"no integer part", ".5", ".5", FieldCase::kText, ".5"},
    {"no fraction digits", "5.", "5.", FieldCase::kText, "5."},
    {"an exponent", "1e5", "1e5", FieldCase::kText, "1e5"},
    {"a negative fraction", "-12.25", "-12.25", FieldCase::kNumber, "-12.25"},
    {"a trailing zero of the fraction", "1.50", "1.50", FieldCase::kText, "1.50"},
    {"an empty field", "", "", FieldCase::kEmpty, ""},
    {"15 significant digits", "123456789012345", "123456789012345", FieldCase::kNumber,
     "123456789012345"},
    {"16 significant digits", "1234567890123456", "1234567890123456", FieldCase::kText,
     "1234567890123456"},
    {"a small fraction", "0.000125", "0.000125", FieldCase::kNumber, "0.000125"},
    {"a leading blank", " 7", " 7", FieldCase::kText, " 7"},
    {"a thousands separator", R"("1,000")", R"("1,000")", FieldCase::kText, "1,000"},
    {"full-width digits", "１２", "１２", FieldCase::kText, "１２"},
};

std::string Joined(const std::vector<std::string>& fields) {
  std::string line;
  for (const std::string& field : fields) line += (line.empty() ? "" : ",") + field;
  return line;
}

// Each field of one row, through the command to CSV (the text shown) and to SYLK (the kind
// of the cell: K"text" or a number).
TEST_F(CsvInputTest, AFieldIsItsTextAndANumberOnlyInItsPlainForm) {
  std::vector<std::string> written;
  std::vector<std::string> shown = {"fields.csv", "fields"};
  for (const FieldCase& c : kFields) {
    written.push_back(c.written);
    shown.push_back(c.shown);
  }
  Write("fields.csv", Joined(written) + "\r\n");

  const CommandResult csv =
      Run({"--output", (temp_.Path() / "out.csv").string(), In("fields.csv")});
  ASSERT_EQ(csv.end.exitCode, 0) << csv.err;
  EXPECT_EQ(ReadFile(temp_.Path() / "out.csv"), Joined(shown) + "\n");

  const CommandResult sylk =
      Run({"--output", (temp_.Path() / "out.slk").string(), In("fields.csv")});
  ASSERT_EQ(sylk.end.exitCode, 0) << sylk.err;
  const std::map<int, std::string> cells = SylkFirstRow(ReadFile(temp_.Path() / "out.slk"));
  for (std::size_t i = 0; i < std::size(kFields); ++i) {
    const FieldCase& c = kFields[i];
    SCOPED_TRACE(std::string(c.name) + ": " + c.written);
    const auto cell = cells.find(static_cast<int>(i) + 3);  // after the two name columns
    switch (c.kind) {
      case FieldCase::kEmpty:
        EXPECT_EQ(cell, cells.end());
        break;
      case FieldCase::kText:
        ASSERT_NE(cell, cells.end());
        EXPECT_EQ(cell->second, std::string("\"") + c.value + "\"");
        break;
      case FieldCase::kNumber:
        ASSERT_NE(cell, cells.end());
        ASSERT_FALSE(cell->second.starts_with('"')) << cell->second;
        EXPECT_EQ(std::stod(cell->second), std::stod(c.value)) << cell->second;
        break;
    }
  }
}

// One file of CSV records and the rows of fields it gives, as the merged CSV shows them.
struct RecordsCase {
  const char* file;
  const char* bytes;
  std::vector<std::vector<std::string>> rows;
};

// How records and quotes are read, each case a file of its own in one run. The output
// sheet's rows all reach its widest row's last column.
TEST_F(CsvInputTest, RecordsAndQuotedFieldsAreReadAsWritten) {
  const RecordsCase kCases[] = {
      {"quotes.csv", "\"a,b\",\"say \"\"hi\"\"\"\n", {{R"("a,b")", R"("say ""hi""")"}}},
      {"crlf.csv",
       "one,\"two\r\nlines\"\r\nthree,four\r\n",
       {{"one", "\"two\nlines\""}, {"three", "four"}}},
      {"no-last-line-end.csv", "a\nb", {{"a"}, {"b"}}},
      {"lone-cr.csv", "a\rb\r", {{"a"}, {"b"}}},
      {"empty-line.csv", "a,b,c\n\nd\n", {{"a", "b", "c"}, {}, {"d"}}},
      {"unclosed.csv", "x,\"open\nrest", {{"x", "\"open\nrest\""}}},
      {"quote-inside.csv", "a\"b,c\n", {{R"("a""b")", "c"}}},
      {"after-the-quote.csv", "\"ab\"c,d\n", {{"abc", "d"}}},
      {"data.tar.csv", "1\n", {{"1"}}},
  };
  std::vector<std::string> arguments = {"--output", (temp_.Path() / "out.csv").string()};
  std::vector<std::vector<std::string>> expected;
  std::size_t widest = 0;
  for (const RecordsCase& c : kCases) {
    Write(c.file, c.bytes);
    arguments.push_back(In(c.file));
    const std::string file = c.file;
    for (const std::vector<std::string>& fields : c.rows) {
      std::vector<std::string> row = {file, file.substr(0, file.rfind('.'))};
      row.insert(row.end(), fields.begin(), fields.end());
      widest = std::max(widest, row.size());
      expected.push_back(std::move(row));
    }
  }
  std::string expectedText;
  for (std::vector<std::string>& row : expected) {
    row.resize(widest);
    expectedText += Joined(row) + "\n";
  }

  const CommandResult result = Run(arguments);
  ASSERT_EQ(result.end.exitCode, 0) << result.err;
  EXPECT_EQ(ReadFile(temp_.Path() / "out.csv"), expectedText);
}

// The same text in UTF-8, UTF-8 with a byte order mark and code page 932 reads the same:
// 名前,東京,ｶﾅ,①,～,C:\dir (a half-width katakana, an NEC special character, the wave
// dash of Windows, and 0x5C as the backslash).
TEST_F(CsvInputTest, Utf8AndCodePage932FilesReadToTheSameText) {
  const std::string text = "名前,東京,ｶﾅ,①,～,C:\\dir";
  Write("utf8.csv", text + "\r\n");
  Write("bom.csv", "\xEF\xBB\xBF" + text + "\r\n");
  Write("cp932.csv", "\x96\xBC\x91\x4F,\x93\x8C\x8B\x9E,\xB6\xC5,\x87\x40,\x81\x60,C:\\dir\r\n");

  const CommandResult result = Run({"--output", (temp_.Path() / "out.csv").string(), In("utf8.csv"),
                                    In("bom.csv"), In("cp932.csv")});
  ASSERT_EQ(result.end.exitCode, 0) << result.err;
  EXPECT_EQ(ReadFile(temp_.Path() / "out.csv"),
            "utf8.csv,utf8," + text + "\nbom.csv,bom," + text + "\ncp932.csv,cp932," + text + "\n");
}

// A file whose bytes are neither encoding, or that holds more than a sheet, is named with
// the cause, and --keep-going leaves it out.
TEST_F(CsvInputTest, ACsvFileThatCannotBeReadIsNamedWithTheCause) {
  Write("good.csv", "1\n");
  Write("neither.csv", "ok,\x81\x20\n");
  std::string rows;
  for (int i = 0; i < 1'048'577; ++i) rows += "1\n";
  Write("rows.csv", rows);
  Write("columns.csv", "1\n" + std::string(16'384, ',') + "1\n");
  const std::string output = (temp_.Path() / "out.csv").string();

  const CommandResult result = Run({"--keep-going", "--output", output, In("good.csv"),
                                    In("neither.csv"), In("rows.csv"), In("columns.csv")});
  EXPECT_EQ(result.end.exitCode, 4) << result.err;
  const std::vector<std::string> reasons = {
      "cannot open \"" + In("neither.csv") +
          "\": its text is neither UTF-8 nor code page 932 (Shift_JIS): the byte at offset 3 "
          "is read by neither",
      "cannot open \"" + In("rows.csv") + "\": it holds more than the 1,048,576 rows of a sheet",
      "cannot open \"" + In("columns.csv") +
          "\": its row 2 holds more than the 16,384 columns of a sheet",
  };
  std::vector<std::string> expected;
  for (const std::string& reason : reasons) expected.push_back("tavlon-merge: left out: " + reason);
  expected.push_back("tavlon-merge: saved " + output);
  expected.push_back("tavlon-merge: 3 of 4 workbooks were left out:");
  for (const std::string& reason : reasons) expected.push_back("  " + reason);
  EXPECT_EQ(Lines(result.err), expected);
  EXPECT_EQ(ReadFile(output), "good.csv,good,1\n");
}

}  // namespace
}  // namespace tavlon::cli::testing
