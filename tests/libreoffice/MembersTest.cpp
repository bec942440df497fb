// Each member of the spreadsheet application against the real office, on the sample
// workbooks (.xls, .xlsx, .ods) and on workbooks the tests write.
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "merge/automation/Argument.h"
#include "merge/automation/OleErrors.h"
#include "tests/libreoffice/OfficeTestSupport.h"
#include "tests/support/TempFolder.h"

namespace tavlon::libreoffice::testing {
namespace {

using automation::ByRef;
using automation::Date;
using automation::EOleException;
using automation::ErrorCode;
using automation::Variant;
using testsupport::TempFolder;

constexpr std::int32_t kDivZero = static_cast<std::int32_t>(0x800A07D7);
constexpr std::int32_t kNotAvailable = static_cast<std::int32_t>(0x800A07FA);

Variant Cell(const Variant& sheet, std::int32_t row, std::int32_t column) {
  return sheet.Get("Cells", {row, column});
}

Variant AddBook(const Variant& app) { return app.Get("WorkBooks").Get("Add"); }

void SaveAs(const Variant& book, const std::string& path, std::int32_t format) {
  Variant pathArgument(path);
  book.Call("SaveAs", {ByRef(pathArgument), ByRef(format)});
}

void Discard(const Variant& book) {
  book.Put("Saved", true);
  book.Call("Close");
}

struct UsedRangeCase {
  const char* file;
  std::int32_t sheet;
  const char* sheetName;
  std::int32_t firstRow, firstColumn, lastRow, lastColumn;
};

TEST(LibreOfficeMembers, SampleWorkbooksShowTheirSheetsAndUsedRanges) {
  static const UsedRangeCase kCases[] = {
      {"売上.xls", 1, "東京", 1, 1, 5, 4},
      {"売上.xls", 2, "大阪", 1, 1, 3, 4},
      {"名簿.xlsx", 1, "会員", 1, 1, 5, 3},
      {"在庫.ods", 1, "倉庫", 5, 3, 8, 4},
  };
  const Variant& app = SharedOffice();
  for (const UsedRangeCase& c : kCases) {
    SCOPED_TRACE(std::string(c.file) + " sheet " + std::to_string(c.sheet));
    Variant book = OpenBook(app, ExamplePath(c.file));
    EXPECT_EQ(book.Get("Name"), Variant(c.file));
    Variant sheet = book.Get("Worksheets", {c.sheet});
    EXPECT_EQ(sheet.Get("Name"), Variant(c.sheetName));
    Variant used = sheet.Get("UsedRange");
    EXPECT_EQ(used.Get("Row"), Variant(c.firstRow));
    EXPECT_EQ(used.Get("Column"), Variant(c.firstColumn));
    // The run's way of finding the last row and column.
    Variant rowCount = used.Get("Rows").Get("Count");
    Variant columnCount = used.Get("Columns").Get("Count");
    EXPECT_EQ(rowCount, Variant(c.lastRow - c.firstRow + 1));
    EXPECT_EQ(sheet.Get("UsedRange").Get("Rows", {rowCount}).Get("Row"), Variant(c.lastRow));
    EXPECT_EQ(sheet.Get("UsedRange").Get("Columns", {columnCount}).Get("Column"),
              Variant(c.lastColumn));
    EXPECT_EQ(used.Get("Count"), Variant(rowCount.Integer() * columnCount.Integer()));
    book.Call("Close");
  }
  Variant book = OpenBook(app, ExamplePath("売上.xls"));
  EXPECT_EQ(book.Get("Worksheets").Get("Count"), Variant(2));
  book.Call("Close");
}

struct CellCase {
  const char* file;
  std::int32_t sheet, row, column;
  Variant value;
  const char* format;
};

TEST(LibreOfficeMembers, SampleCellsKeepTheirKindsAndFormats) {
  static const CellCase kCases[] = {
      {"売上.xls", 1, 1, 1, Variant("日付"), "General"},
      {"売上.xls", 1, 2, 1, Variant(Date{45383}), "YYYY/MM/DD"},
      {"売上.xls", 1, 2, 3, Variant(1200.0), "[$￥-411]#,##0"},
      {"売上.xls", 1, 2, 4, Variant(0.875), "0.0%"},
      {"売上.xls", 1, 4, 3, Variant(2180.0), "[$￥-411]#,##0"},  // a formula's result
      {"売上.xls", 1, 5, 2, Variant(), "General"},
      {"名簿.xlsx", 1, 2, 1, Variant("00123"), "General"},
      {"名簿.xlsx", 1, 2, 3, Variant("1-2"), "General"},
      {"名簿.xlsx", 1, 3, 3, Variant(), "General"},
      {"名簿.xlsx", 1, 4, 3, Variant(42.5), "General"},
      {"在庫.ods", 1, 1, 1, Variant(), "General"},
      {"在庫.ods", 1, 6, 4, Variant(12.0), "General"},
      {"在庫.ods", 1, 7, 4, Variant(0.0), "General"},
  };
  const Variant& app = SharedOffice();
  for (const CellCase& c : kCases) {
    SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.row) + "," +
                 std::to_string(c.column));
    Variant book = OpenBook(app, ExamplePath(c.file));
    Variant cell = Cell(book.Get("Worksheets", {c.sheet}), c.row, c.column);
    EXPECT_EQ(cell.Get("Value"), c.value) << Describe(cell.Get("Value"));
    EXPECT_EQ(cell.Get("NumberFormatLocal"), Variant(c.format));
    book.Call("Close");
  }
}

TEST(LibreOfficeMembers, AddedWorkbookHasOneEmptySheet) {
  Variant book = AddBook(SharedOffice());
  EXPECT_TRUE(std::regex_match(book.Get("Name").ToText(), std::regex("Book[0-9]+")))
      << book.Get("Name").ToText();
  EXPECT_EQ(book.Get("Worksheets").Get("Count"), Variant(1));
  Variant used = book.Get("Worksheets", {1}).Get("UsedRange");
  EXPECT_EQ(used.Get("Row"), Variant(1));
  EXPECT_EQ(used.Get("Column"), Variant(1));
  EXPECT_EQ(used.Get("Count"), Variant(1));
  Discard(book);
}

struct WrittenCase {
  const char* name;
  const char* format;  // set before the value; nullptr leaves the standard format
  Variant written;
  Variant read;  // what Value gives back
  // Whether the .xls filter keeps it: LibreOffice writes truth values as plain numbers, and
  // the errors that no calculation gives in both it and Excel as #N/A.
  bool keptInXls = true;
};

TEST(LibreOfficeMembers, WrittenValuesReadBackWithTheirKinds) {
  const std::int32_t kError = static_cast<std::int32_t>(0x800A0000);
  static const WrittenCase kCases[] = {
      {"number", nullptr, Variant(3.25), Variant(3.25)},
      {"integer becomes number", nullptr, Variant(7), Variant(7.0)},
      {"digits text stays text", nullptr, Variant("00123"), Variant("00123")},
      {"dash text stays text", nullptr, Variant("1-2"), Variant("1-2")},
      {"formula text stays text", nullptr, Variant("=A1"), Variant("=A1")},
      {"text with blanks", nullptr, Variant(" a, \"b\" "), Variant(" a, \"b\" ")},
      {"empty", nullptr, Variant(), Variant()},
      {"empty text empties", nullptr, Variant(""), Variant()},
      {"date in a standard cell", nullptr, Variant(Date{45383}), Variant(Date{45383})},
      {"date and time", nullptr, Variant(Date{45383.5}), Variant(Date{45383.5})},
      {"date with its format", "YYYY/MM/DD", Variant(Date{45383}), Variant(Date{45383})},
      {"number in a date cell", "YYYY/MM/DD", Variant(45383.0), Variant(Date{45383})},
      {"true", nullptr, Variant(true), Variant(true), false},
      {"false", nullptr, Variant(false), Variant(false), false},
      {"#NULL!", nullptr, Variant(ErrorCode{kError | 2000}), Variant(ErrorCode{kError | 2000}),
       false},
      {"#DIV/0!", nullptr, Variant(ErrorCode{kDivZero}), Variant(ErrorCode{kDivZero})},
      {"#VALUE!", nullptr, Variant(ErrorCode{kError | 2015}), Variant(ErrorCode{kError | 2015})},
      {"#REF!", nullptr, Variant(ErrorCode{kError | 2023}), Variant(ErrorCode{kError | 2023}),
       false},
      {"#NAME?", nullptr, Variant(ErrorCode{kError | 2029}), Variant(ErrorCode{kError | 2029}),
       false},
      {"#NUM!", nullptr, Variant(ErrorCode{kError | 2036}), Variant(ErrorCode{kError | 2036})},
      {"#N/A", nullptr, Variant(ErrorCode{kNotAvailable}), Variant(ErrorCode{kNotAvailable})},
  };
  const Variant& app = SharedOffice();
  TempFolder folder;
  Variant book = AddBook(app);
  Variant sheet = book.Get("Worksheets", {1});
  std::int32_t row = 1;
  for (const WrittenCase& c : kCases) {
    SCOPED_TRACE(c.name);
    Variant cell = Cell(sheet, row++, 2);
    if (c.format != nullptr) cell.Put("NumberFormatLocal", c.format);
    cell.Put("Value", c.written);
    EXPECT_EQ(cell.Get("Value"), c.read);
  }
  SaveAs(book, (folder.Path() / "kinds.xls").string(), -4143);
  Discard(book);

  Variant reopened = OpenBook(app, (folder.Path() / "kinds.xls").string());
  Variant saved = reopened.Get("Worksheets", {1});
  row = 1;
  for (const WrittenCase& c : kCases) {
    SCOPED_TRACE(std::string(c.name) + " after saving");
    Variant value = Cell(saved, row++, 2).Get("Value");
    if (c.keptInXls) {
      EXPECT_EQ(value, c.read);
    }
  }
  reopened.Call("Close");
}

TEST(LibreOfficeMembers, FormatsCarryOverToAnotherWorkbook) {
  struct Code {
    const char* code;
    const char* saved;  // as read back from the .xls file: the same format, written anew
  };
  static const Code kCodes[] = {
      {"General", "General"},
      {"0.00", "0.00"},
      {"#,##0;[RED]-#,##0", "#,##0;[RED]-#,##0"},
      {"0.0%", "0.0%"},
      {"[$￥-411]#,##0", "[$￥-411]#,##0"},
      {"YYYY/MM/DD", "YYYY/MM/DD"},
      {"HH:MM:SS", "HH:MM:SS"},
      {"[HH]:MM", "[HH]:MM"},
      {"@", "@"},
      {"YYYY\"年\"M\"月\"D\"日\"", "YYYY\\年M\\月D\\日"},
      {"0.00E+00", "0.00E+00"},
      {"# ?/?", "# ?/?"},
  };
  const Variant& app = SharedOffice();
  TempFolder folder;
  Variant source = AddBook(app);
  Variant target = AddBook(app);
  Variant from = source.Get("Worksheets", {1});
  Variant to = target.Get("Worksheets", {1});
  std::int32_t row = 1;
  for (const auto& [code, saved] : kCodes) {
    SCOPED_TRACE(code);
    Cell(from, row, 1).Put("NumberFormatLocal", code);
    Cell(from, row, 1).Put("Value", 1234.5);
    Variant read = Cell(from, row, 1).Get("NumberFormatLocal");
    EXPECT_EQ(read, Variant(code));
    // The run's copy: format first, then value.
    Cell(to, row, 3).Put("NumberFormatLocal", read);
    Cell(to, row, 3).Put("Value", Cell(from, row, 1).Get("Value"));
    EXPECT_EQ(Cell(to, row, 3).Get("NumberFormatLocal"), Variant(code));
    ++row;
  }
  SaveAs(target, (folder.Path() / "formats.xls").string(), -4143);
  Discard(source);
  Discard(target);

  Variant reopened = OpenBook(app, (folder.Path() / "formats.xls").string());
  Variant sheet = reopened.Get("Worksheets", {1});
  row = 1;
  for (const auto& [code, saved] : kCodes) {
    SCOPED_TRACE(std::string(code) + " after saving");
    EXPECT_EQ(Cell(sheet, row++, 3).Get("NumberFormatLocal"), Variant(saved));
  }
  reopened.Call("Close");
}

TEST(LibreOfficeMembers, ReachingOutsideTheSheetFails) {
  struct Place {
    std::int32_t row, column;
  };
  static const Place kPlaces[] = {{0, 1}, {1, 0}, {-5, 3}, {1'048'577, 1}, {1, 16'385}};
  Variant book = AddBook(SharedOffice());
  Variant sheet = book.Get("Worksheets", {1});
  for (const Place& p : kPlaces) {
    SCOPED_TRACE(std::to_string(p.row) + "," + std::to_string(p.column));
    try {
      Cell(sheet, p.row, p.column);
      ADD_FAILURE() << "no error";
    } catch (const EOleException& error) {
      EXPECT_NE(std::string(error.what()).find("outside the sheet"), std::string::npos)
          << error.what();
    }
  }
  EXPECT_NO_THROW(Cell(sheet, 1'048'576, 16'384));
  EXPECT_THROW(book.Get("Worksheets", {0}), EOleException);
  EXPECT_THROW(book.Get("Worksheets", {2}), EOleException);
  EXPECT_THROW(sheet.Get("UsedRange").Get("Rows", {0}), EOleException);
  EXPECT_THROW(sheet.Get("NoSuchMember"), EOleException);
  Discard(book);
}

TEST(LibreOfficeMembers, ClosedWorkbookRefusesFurtherCalls) {
  const Variant& app = SharedOffice();
  app.Put("EnableEvents", false);
  Variant book = OpenBook(app, ExamplePath("名簿.xlsx"));
  app.Put("EnableEvents", true);
  Variant sheet = book.Get("Worksheets", {1});
  Variant cell = Cell(sheet, 1, 1);
  book.Call("Close");
  for (const auto& call : std::vector<std::function<void()>>{
           [&] { book.Get("Name"); },
           [&] { sheet.Get("Name"); },
           [&] { cell.Get("Value"); },
       }) {
    try {
      call();
      ADD_FAILURE() << "no error";
    } catch (const EOleException& error) {
      EXPECT_NE(std::string(error.what()).find("名簿.xlsx"), std::string::npos) << error.what();
    }
  }
}

TEST(LibreOfficeMembers, SaveAsWritesEachFormatAndReplacesTheFile) {
  const Variant& app = SharedOffice();
  TempFolder folder;
  Variant book = AddBook(app);
  Variant sheet = book.Get("Worksheets", {1});
  Cell(sheet, 1, 1).Put("Value", "名前, \"引用\"");
  Cell(sheet, 1, 2).Put("NumberFormatLocal", "0.00");
  Cell(sheet, 1, 2).Put("Value", 2.5);
  Cell(sheet, 2, 1).Put("NumberFormatLocal", "YYYY/MM/DD");
  Cell(sheet, 2, 1).Put("Value", Date{45383});
  Cell(sheet, 2, 3).Put("Value", "00123");

  WriteFile(folder.Path() / "out.csv", "old content that must go\n");
  SaveAs(book, (folder.Path() / "out.csv").string(), 6);
  EXPECT_EQ(ReadFile(folder.Path() / "out.csv"),
            "\"名前, \"\"引用\"\"\",2.50,\n2024/04/01,,00123\n");

  SaveAs(book, (folder.Path() / "out.slk").string(), 2);
  std::string sylk = ReadFile(folder.Path() / "out.slk");
  EXPECT_TRUE(sylk.starts_with("ID;")) << sylk.substr(0, 40);
  // Read back, the SYLK file keeps the formats: a date stays a date, a text stays a text.
  Variant fromSylk = OpenBook(app, (folder.Path() / "out.slk").string());
  Variant sylkSheet = fromSylk.Get("Worksheets", {1});
  EXPECT_EQ(Cell(sylkSheet, 2, 1).Get("Value"), Variant(Date{45383}));
  EXPECT_EQ(Cell(sylkSheet, 2, 1).Get("NumberFormatLocal"), Variant("YYYY/MM/DD"));
  EXPECT_EQ(Cell(sylkSheet, 1, 2).Get("NumberFormatLocal"), Variant("0.00"));
  EXPECT_EQ(Cell(sylkSheet, 1, 2).Get("Value"), Variant(2.5));
  EXPECT_EQ(Cell(sylkSheet, 2, 3).Get("Value"), Variant("00123"));
  fromSylk.Call("Close");

  SaveAs(book, (folder.Path() / "out.xls").string(), -4143);
  EXPECT_EQ(book.Get("Name"), Variant("out.xls"));
  Discard(book);
  Variant reopened = OpenBook(app, (folder.Path() / "out.xls").string());
  EXPECT_EQ(Cell(reopened.Get("Worksheets", {1}), 1, 2).Get("Value"), Variant(2.5));
  reopened.Call("Close");
}

TEST(LibreOfficeMembers, OpensACsvFileAsExcelDoes) {
  const Variant& app = SharedOffice();
  TempFolder folder;
  WriteFile(folder.Path() / "一覧.CSV", "名前,2.5,\"a, b\"\n東京,-3,\n");
  Variant book = OpenBook(app, (folder.Path() / "一覧.CSV").string());
  Variant sheet = book.Get("Worksheets", {1});
  EXPECT_EQ(book.Get("Name"), Variant("一覧.CSV"));
  EXPECT_EQ(Cell(sheet, 1, 1).Get("Value"), Variant("名前"));
  EXPECT_EQ(Cell(sheet, 1, 2).Get("Value"), Variant(2.5));
  EXPECT_EQ(Cell(sheet, 1, 3).Get("Value"), Variant("a, b"));
  EXPECT_EQ(Cell(sheet, 2, 2).Get("Value"), Variant(-3.0));
  EXPECT_TRUE(Cell(sheet, 2, 3).Get("Value").IsEmpty());
  book.Call("Close");
}

TEST(LibreOfficeMembers, SavedThenCloseLeavesTheFileUntouched) {
  const Variant& app = SharedOffice();
  TempFolder folder;
  Variant book = AddBook(app);
  Cell(book.Get("Worksheets", {1}), 1, 1).Put("Value", 1.0);
  SaveAs(book, (folder.Path() / "kept.xls").string(), -4143);
  std::string before = ReadFile(folder.Path() / "kept.xls");
  Discard(book);

  Variant opened = OpenBook(app, (folder.Path() / "kept.xls").string());
  Cell(opened.Get("Worksheets", {1}), 1, 1).Put("Value", 2.0);
  opened.Call("Close");
  EXPECT_EQ(ReadFile(folder.Path() / "kept.xls"), before);
}

}  // namespace
}  // namespace tavlon::libreoffice::testing
