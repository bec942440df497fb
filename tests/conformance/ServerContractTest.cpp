// The spreadsheet application's contract as the merge run relies on it, held as one table
// against both servers: the in-memory one of tests/support, which the engine's tests run
// against, and the LibreOffice one, which the product ships with, both with the new
// workbooks it keeps in this process (its normal mode) and with new workbooks that are
// office documents (its direct mode). A difference fails here, not in a user's merge.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "merge/automation/Argument.h"
#include "merge/automation/Dispatch.h"
#include "merge/automation/OleErrors.h"
#include "spreadsheet/libreoffice/ServerOptions.h"
#include "tests/support/FakeExcel.h"
#include "tests/support/TempFolder.h"

namespace tavlon::automation {
inline void PrintTo(const Variant& value, std::ostream* out) { *out << Describe(value); }
}  // namespace tavlon::automation

namespace tavlon::conformance {
namespace {

using automation::Argument;
using automation::ByRef;
using automation::EOleException;
using automation::HResult;
using automation::InvokeKind;
using automation::Variant;
namespace hresult = automation::hresult;

// The workbook every server can open: the sample 名簿.xlsx, whose first sheet is 会員.
std::string SamplePath() { return std::string(TAVLON_EXAMPLES_DIR) + "/名簿.xlsx"; }

// A server under test: a way to start its application.
struct Server {
  const char* name;
  std::function<Variant()> start;
};

// Each start is a server of its own, as each start of the office is: objects outlive the
// FakeExcel that made them.
Variant StartInMemory() {
  testsupport::FakeExcel excel;
  excel.AddFile(SamplePath(), "名簿.xlsx").AddSheet("会員").Set(1, 1, "番号");
  return Variant(excel.Factory()());
}

Variant StartOffice() { return Variant(libreoffice::CreateLibreOfficeApplication()); }

// New workbooks are office documents, every cell a remote call.
Variant StartOfficeDocuments() {
  libreoffice::ServerOptions options;
  options.sheetAccess = libreoffice::SheetAccess::Direct;
  return Variant(libreoffice::CreateLibreOfficeApplication(options));
}

Variant StartOfficeOnly() {
  libreoffice::ServerOptions options;
  options.readExcelInProcess = false;
  options.readOdsInProcess = false;
  return Variant(libreoffice::CreateLibreOfficeApplication(options));
}

Variant StartReadingXlsx() {
  libreoffice::ServerOptions options;
  options.readExcelInProcess = true;
  return Variant(libreoffice::CreateLibreOfficeApplication(options));
}

const Server kInMemory{"InMemory", &StartInMemory};
const Server kOffice{"LibreOffice", &StartOffice};
const Server kOfficeDocuments{"LibreOfficeDocuments", &StartOfficeDocuments};
const Server kOfficeOnly{"OfficeReadsXlsx", &StartOfficeOnly};
const Server kReadingXlsx{"XlsxReadInProcess", &StartReadingXlsx};

// The application most cases share: starting an office costs seconds.
class Contract : public ::testing::TestWithParam<const Server*> {
 protected:
  static void TearDownTestSuite() {
    for (auto& [name, app] : Shared()) {
      if (app.IsObject()) app.Call("Quit");
    }
    Shared().clear();
  }

  const Variant& App() {
    Variant& app = Shared()[GetParam()->name];
    if (!app.IsObject()) app = GetParam()->start();
    return app;
  }

  Variant NewBook() { return App().Get("WorkBooks").Get("Add"); }

 private:
  static std::map<std::string, Variant>& Shared() {
    static std::map<std::string, Variant> apps;
    return apps;
  }
};

void Discard(const Variant& book) {
  book.Put("Saved", true);
  book.Call("Close");
}

// Runs `call` and returns the code of the EOleException it raised, or 0.
HResult CodeOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const EOleException& error) {
    return error.ErrorCode();
  }
  return 0;
}

// One cell written before the used range is measured: a value, or a format alone.
struct Write {
  std::int32_t row;
  std::int32_t column;
  Variant value;       // Empty: the format only
  const char* format;  // nullptr: the value only
};

// The used range as its first row and column and its counts of rows and columns.
struct Box {
  std::int32_t row, column, rows, columns;
  friend bool operator==(const Box&, const Box&) = default;
};
void PrintTo(const Box& box, std::ostream* out) {
  *out << "rows " << box.row << "+" << box.rows << ", columns " << box.column << "+" << box.columns;
}

Box UsedBox(const Variant& sheet) {
  const Variant used = sheet.Get("UsedRange");
  return {used.Get("Row").ToInteger(), used.Get("Column").ToInteger(),
          used.Get("Rows").Get("Count").ToInteger(), used.Get("Columns").Get("Count").ToInteger()};
}

// The used range is the rectangle of the cells with a value or a formula: a format alone
// never counts, so that formatted empty cells at a sheet's end never become rows of nothing.
TEST_P(Contract, TheUsedRangeHoldsTheCellsWithContent) {
  static const struct {
    const char* name;
    std::vector<Write> writes;
    Box used;
  } kCases[] = {
      {"an empty sheet is A1 alone", {}, {1, 1, 1, 1}},
      {"formats alone do not count", {{3, 2, {}, "0.00"}, {5, 3, {}, "@"}}, {1, 1, 1, 1}},
      {"A1 with formats down to C5",
       {{1, 1, 7.0, nullptr}, {5, 3, {}, "0.00"}, {2, 2, {}, "0%"}},
       {1, 1, 1, 1}},
      {"a range off A1", {{5, 3, "x", nullptr}, {7, 5, 1.5, nullptr}}, {5, 3, 3, 3}},
      {"formats beyond the content",
       {{1, 1, "a", nullptr}, {2, 2, 2.0, nullptr}, {9, 9, {}, "0.0"}},
       {1, 1, 2, 2}},
      {"an emptied cell no longer counts",
       {{1, 1, "a", nullptr}, {4, 4, "b", nullptr}, {4, 4, Variant(std::string()), nullptr}},
       {1, 1, 1, 1}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Variant book = NewBook();
    const Variant sheet = book.Get("Worksheets", {1});
    for (const Write& w : c.writes) {
      const Variant cell = sheet.Get("Cells", {w.row, w.column});
      if (w.format != nullptr) cell.Put("NumberFormatLocal", w.format);
      if (!w.value.IsEmpty()) cell.Put("Value", w.value);
    }
    EXPECT_EQ(UsedBox(sheet), c.used);
    Discard(book);
  }
}

// Rows(n) and Columns(n) count from the range's first row or column and may lie past its
// end, but never past the sheet's.
TEST_P(Contract, RowsAndColumnsMayLiePastTheRangeButNotPastTheSheet) {
  Variant book = NewBook();
  const Variant sheet = book.Get("Worksheets", {1});
  sheet.Get("Cells", {2, 3}).Put("Value", 1.0);
  sheet.Get("Cells", {3, 4}).Put("Value", 2.0);
  const Variant used = sheet.Get("UsedRange");  // C2:D3
  static const struct {
    const char* part;
    std::int32_t n;
    HResult code;
    std::int32_t at;  // the row or column it stands at
  } kCases[] = {
      {"Rows", 1, 0, 2},
      {"Rows", 5, 0, 6},
      {"Columns", 2, 0, 4},
      {"Columns", 9, 0, 11},
      {"Rows", 0, hresult::kBadIndex, 0},
      {"Columns", -1, hresult::kBadIndex, 0},
      {"Rows", 1048575, 0, 1048576},
      {"Rows", 1048576, hresult::kBadIndex, 0},
      {"Columns", 16382, 0, 16384},
      {"Columns", 16383, hresult::kBadIndex, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.part) + "(" + std::to_string(c.n) + ")");
    Variant part;
    EXPECT_EQ(CodeOf([&] { part = used.Get(c.part, {c.n}); }), c.code);
    if (c.code != 0) continue;
    EXPECT_EQ(part.Get(std::string(c.part) == "Rows" ? "Row" : "Column"), Variant(c.at));
    EXPECT_EQ(part.Get("Count"), Variant(1));
  }
  EXPECT_EQ(used.Get("Rows").Get("Count"), Variant(2));
  EXPECT_EQ(used.Get("Columns").Get("Count"), Variant(2));
  Discard(book);
}

// How each member may be invoked. Reads are gets (with their arguments, if any); a method
// may also be invoked as a get, as callers that leave out the parentheses do; a writable
// property takes a put of one value. Any other kind fails as "member not found", a wrong
// number of arguments as "bad parameter count".
TEST_P(Contract, EachMemberTakesItsKindsOfCall) {
  Variant book = NewBook();
  const Variant sheet = book.Get("Worksheets", {1});
  const Variant cell = sheet.Get("Cells", {1, 1});
  std::string sample = SamplePath();
  const std::map<std::string, Variant> objects = {
      {"Application", App()}, {"Workbooks", App().Get("WorkBooks")},
      {"Workbook", book},     {"Worksheets", book.Get("Worksheets")},
      {"Worksheet", sheet},   {"Range", cell},
  };
  using enum InvokeKind;
  static const struct {
    const char* object;
    const char* member;
    InvokeKind kind;
    std::vector<Variant> args;
    HResult code;
  } kCases[] = {
      {"Application", "WorkBooks", Get, {}, 0},
      {"Application", "WorkBooks", PropertyGet, {}, 0},
      {"Application", "WorkBooks", Method, {}, hresult::kMemberNotFound},
      {"Application", "WorkBooks", Put, {1}, hresult::kMemberNotFound},
      {"Application", "EnableEvents", Get, {}, 0},
      {"Application", "EnableEvents", Put, {true}, 0},
      {"Application", "EnableEvents", Method, {}, hresult::kMemberNotFound},
      {"Application", "NoSuchMember", Get, {}, hresult::kUnknownName},
      {"Workbooks", "Add", Get, {}, 0},
      {"Workbooks", "Add", Method, {}, 0},
      {"Workbooks", "Add", Put, {1}, hresult::kMemberNotFound},
      {"Workbooks", "Add", Method, {1}, hresult::kBadParamCount},
      {"Workbooks", "Open", Method, {}, hresult::kBadParamCount},
      {"Workbooks", "Open", Put, {"x"}, hresult::kMemberNotFound},
      {"Workbook", "Name", Get, {}, 0},
      {"Workbook", "Name", Put, {"x"}, hresult::kMemberNotFound},
      {"Workbook", "Name", PropertyGet, {1}, hresult::kBadParamCount},
      {"Workbook", "Worksheets", Get, {}, 0},
      {"Workbook", "Worksheets", PropertyGet, {1}, 0},
      {"Workbook", "Worksheets", PropertyGet, {2}, hresult::kBadIndex},
      {"Workbook", "Worksheets", PropertyGet, {0}, hresult::kBadIndex},
      {"Workbook", "Worksheets", Put, {1}, hresult::kMemberNotFound},
      {"Workbook", "Saved", Get, {}, 0},
      {"Workbook", "Saved", Put, {false}, 0},
      {"Workbook", "Saved", Method, {}, hresult::kMemberNotFound},
      {"Workbook", "SaveAs", Method, {"x"}, hresult::kBadParamCount},
      {"Workbook", "SaveAs", Put, {"x"}, hresult::kMemberNotFound},
      {"Workbook", "Close", Put, {true}, hresult::kMemberNotFound},
      {"Workbook", "Close", Method, {1}, hresult::kBadParamCount},
      {"Worksheets", "Count", Get, {}, 0},
      {"Worksheets", "Count", Put, {1}, hresult::kMemberNotFound},
      {"Worksheet", "Name", Get, {}, 0},
      {"Worksheet", "Name", Method, {}, hresult::kMemberNotFound},
      {"Worksheet", "UsedRange", Get, {}, 0},
      {"Worksheet", "UsedRange", Put, {1}, hresult::kMemberNotFound},
      {"Worksheet", "Cells", PropertyGet, {1, 1}, 0},
      {"Worksheet", "Cells", Get, {}, hresult::kBadParamCount},
      {"Worksheet", "Cells", PropertyGet, {1}, hresult::kBadParamCount},
      {"Worksheet", "Cells", PropertyGet, {0, 1}, hresult::kException},
      {"Worksheet", "Cells", PropertyGet, {1, 16385}, hresult::kException},
      // A new workbook's sheet is as large as the merge takes the output sheet to be
      // (merge/OutputSheet.h): its last cell is there, and nothing below it.
      {"Worksheet", "Cells", PropertyGet, {1048576, 16384}, 0},
      {"Worksheet", "Cells", PropertyGet, {1048577, 1}, hresult::kException},
      {"Worksheet", "Cells", Put, {1}, hresult::kMemberNotFound},
      {"Range", "Value", Get, {}, 0},
      {"Range", "Value", Put, {1.5}, 0},
      {"Range", "Value", Method, {}, hresult::kMemberNotFound},
      {"Range", "Value", Get, {1}, hresult::kBadParamCount},
      {"Range", "NumberFormatLocal", Get, {}, 0},
      {"Range", "NumberFormatLocal", Put, {"0.00"}, 0},
      {"Range", "Rows", Get, {}, 0},
      {"Range", "Rows", PropertyGet, {2}, 0},
      {"Range", "Columns", PropertyGet, {2}, 0},
      {"Range", "Rows", Put, {1}, hresult::kMemberNotFound},
      {"Range", "Count", Get, {}, 0},
      {"Range", "Count", Put, {1}, hresult::kMemberNotFound},
      {"Range", "Row", Get, {}, 0},
      {"Range", "Column", Method, {}, hresult::kMemberNotFound},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.object) + "." + c.member + " " + InvokeKindName(c.kind) + " with " +
                 std::to_string(c.args.size()) + " arguments");
    const automation::DispatchRef& target = objects.at(c.object).Object();
    std::vector<Argument> args(c.args.begin(), c.args.end());
    EXPECT_EQ(CodeOf([&] {
                const automation::DispId id = target->GetIDsOfNames(c.member);
                target->Invoke(id, c.kind, args);
              }),
              c.code);
  }
  // A method invoked as a get is called: Open opens.
  Variant opened = App().Get("WorkBooks").Get("Open", {ByRef(sample)});
  EXPECT_EQ(opened.Get("Name"), Variant("名簿.xlsx"));
  opened.Call("Close");
  Discard(book);
}

// The runs NextFilledCells gives along row `row` of `sheet`, from column 1 to `lastColumn`,
// as "first+count" each.
std::vector<std::string> FilledRuns(const Variant& sheet, std::int32_t row,
                                    std::int32_t lastColumn) {
  std::vector<std::string> runs;
  for (std::int32_t column = 1; column <= lastColumn;) {
    const Variant cells = sheet.Get("NextFilledCells", {row, column});
    if (cells.IsEmpty()) break;
    const std::int32_t first = cells.Get("Column").ToInteger();
    if (first > lastColumn) break;
    const std::int32_t count = std::min(cells.Get("Count").ToInteger(), lastColumn - first + 1);
    runs.push_back(std::to_string(first) + "+" + std::to_string(count));
    column = first + count;
  }
  return runs;
}

// NextFilledCells tells, along a row, each cell that holds a value, alone, and each stretch
// of empty cells of one format other than the general one; Resize makes the range a copy
// gives such a stretch's format at once.
TEST_P(Contract, NextFilledCellsTellsTheCellsACopyMustTake) {
  Variant book = NewBook();
  const Variant sheet = book.Get("Worksheets", {1});
  const Variant general = sheet.Get("Cells", {9, 9}).Get("NumberFormatLocal");
  sheet.Get("Cells", {1, 2}).Put("Value", 1.0);
  sheet.Get("Cells", {1, 3}).Put("Value", "x");
  sheet.Get("Cells", {1, 5}).Get("Resize", {1, 4}).Put("NumberFormatLocal", "0.00");
  sheet.Get("Cells", {1, 7}).Put("Value", 2.5);
  sheet.Get("Cells", {1, 10}).Put("NumberFormatLocal", "@");
  sheet.Get("Cells", {1, 11}).Put("NumberFormatLocal", general);
  sheet.Get("Cells", {1, 16384}).Put("Value", true);
  sheet.Get("Cells", {3, 1}).Put("Value", 7.0);
  sheet.Get("Cells", {3, 1}).Put("Value", Variant());
  EXPECT_EQ(FilledRuns(sheet, 1, 16384),
            (std::vector<std::string>{"2+1", "3+1", "5+2", "7+1", "8+1", "10+1", "16384+1"}));
  EXPECT_EQ(FilledRuns(sheet, 2, 16384), std::vector<std::string>{});
  EXPECT_EQ(FilledRuns(sheet, 3, 16384), std::vector<std::string>{}) << "an emptied cell";
  EXPECT_TRUE(sheet.Get("NextFilledCells", {1, 16384}).IsObject());
  EXPECT_EQ(sheet.Get("Cells", {1, 6}).Get("NumberFormatLocal"), Variant("0.00"));
  EXPECT_EQ(sheet.Get("Cells", {1, 8}).Get("NumberFormatLocal"), Variant("0.00"));
  EXPECT_EQ(sheet.Get("Cells", {1, 9}).Get("NumberFormatLocal"), general);
  EXPECT_EQ(CodeOf([&] { sheet.Get("NextFilledCells", {0, 1}); }), hresult::kException);
  EXPECT_EQ(CodeOf([&] {
              sheet.Get("Cells", {1, 16384}).Get("Resize", {1, 2});
            }),
            hresult::kBadIndex);
  EXPECT_EQ(CodeOf([&] { sheet.Get("Cells", {1, 1}).Get("Resize", {0, 2}); }), hresult::kBadIndex);
  Discard(book);
}

// A new workbook: "Book<n>", one sheet named Sheet1, nothing to save.
TEST_P(Contract, ANewWorkbookHasOneSheetAndCountsAsSaved) {
  Variant book = NewBook();
  EXPECT_TRUE(book.Get("Name").ToText().starts_with("Book"));
  EXPECT_EQ(book.Get("Worksheets").Get("Count"), Variant(1));
  EXPECT_EQ(book.Get("Worksheets", {1}).Get("Name"), Variant("Sheet1"));
  EXPECT_EQ(book.Get("Saved"), Variant(true));
  book.Get("Worksheets", {1}).Get("Cells", {1, 1}).Put("Value", 1.0);
  EXPECT_EQ(book.Get("Saved"), Variant(false)) << "a written cell is not saved yet";
  Discard(book);
}

// A workbook saved under a name bears that name from then on, and counts as saved until it
// is written to again, in each format, whoever writes the file.
TEST_P(Contract, SaveAsGivesTheWorkbookTheFilesName) {
  testsupport::TempFolder folder;
  for (auto [name, format] : {std::pair{"結果.csv", 6},
                              {"結果.slk", 2},
                              {"結果.xls", -4143},
                              {"結果.xlsx", 51},
                              {"結果.ods", 60}}) {
    SCOPED_TRACE(name);
    Variant book = NewBook();
    Variant sheet = book.Get("Worksheets", {1});
    sheet.Get("Cells", {1, 1}).Put("Value", "x");
    std::string path = (folder.Path() / name).string();
    std::int32_t code = format;
    book.Call("SaveAs", {ByRef(path), ByRef(code)});
    EXPECT_EQ(book.Get("Name"), Variant(name));
    EXPECT_EQ(book.Get("Saved"), Variant(true));
    sheet.Get("Cells", {2, 1}).Put("Value", 2.0);
    EXPECT_EQ(book.Get("Saved"), Variant(false)) << "written to after the save";
    book.Put("Saved", true);
    EXPECT_EQ(book.Get("Saved"), Variant(true));
    Discard(book);
  }
}

// Everything fetched from a workbook dies with its closing.
TEST_P(Contract, NothingOfAClosedWorkbookServesAnyMore) {
  std::string path = SamplePath();
  Variant book = App().Get("WorkBooks").Call("Open", {ByRef(path)});
  const Variant sheets = book.Get("Worksheets");
  const Variant sheet = book.Get("Worksheets", {1});
  const Variant cell = sheet.Get("Cells", {1, 1});
  EXPECT_EQ(cell.Get("Value"), Variant("番号"));
  book.Call("Close");
  static const struct {
    const char* what;
    std::function<void(const Variant& book, const Variant& sheets, const Variant& sheet,
                       const Variant& cell)>
        call;
  } kCases[] = {
      {"Workbook.Name", [](auto& b, auto&, auto&, auto&) { b.Get("Name"); }},
      {"Workbook.Worksheets", [](auto& b, auto&, auto&, auto&) { b.Get("Worksheets", {1}); }},
      {"Workbook.Close", [](auto& b, auto&, auto&, auto&) { b.Call("Close"); }},
      {"Worksheets.Count", [](auto&, auto& ss, auto&, auto&) { ss.Get("Count"); }},
      {"Worksheet.Name", [](auto&, auto&, auto& s, auto&) { s.Get("Name"); }},
      {"Worksheet.UsedRange", [](auto&, auto&, auto& s, auto&) { s.Get("UsedRange"); }},
      {"Range.Value", [](auto&, auto&, auto&, auto& c) { c.Get("Value"); }},
      {"Range.Value put", [](auto&, auto&, auto&, auto& c) { c.Put("Value", 1.0); }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CodeOf([&] { c.call(book, sheets, sheet, cell); }), hresult::kDisconnected);
  }
}

// Open and SaveAs refuse what they cannot do with the same codes.
TEST_P(Contract, OpenAndSaveAsRefuseWithTheSameCodes) {
  testsupport::TempFolder folder;
  static const struct {
    const char* what;
    std::function<void(const Variant& app, const std::string& folder)> call;
    HResult code;
  } kCases[] = {
      {"Open of a missing file",
       [](auto& app, auto& f) {
         std::string path = f + "/missing.xlsx";
         app.Get("WorkBooks").Call("Open", {ByRef(path)});
       },
       hresult::kException},
      {"Open of a folder",
       [](auto& app, auto& f) {
         std::string path = f;
         app.Get("WorkBooks").Call("Open", {ByRef(path)});
       },
       hresult::kException},
      {"SaveAs in a format it does not know",
       [](auto& app, auto& f) {
         Variant book = app.Get("WorkBooks").Get("Add");
         std::string path = f + "/out.xlsb";
         std::int32_t format = 50;
         try {
           book.Call("SaveAs", {ByRef(path), ByRef(format)});
         } catch (...) {
           Discard(book);
           throw;
         }
       },
       hresult::kException},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CodeOf([&] { c.call(App(), folder.Path()); }), c.code);
  }
}

// After Quit nothing of the application serves any more.
TEST_P(Contract, NothingServesAfterQuit) {
  Variant app = GetParam()->start();
  Variant book = app.Get("WorkBooks").Get("Add");
  const Variant workbooks = app.Get("WorkBooks");
  app.Call("Quit");
  static const struct {
    const char* what;
    std::function<void(const Variant& app, const Variant& workbooks, const Variant& book)> call;
  } kCases[] = {
      {"Application.WorkBooks", [](auto& a, auto&, auto&) { a.Get("WorkBooks"); }},
      {"Application.Quit", [](auto& a, auto&, auto&) { a.Call("Quit"); }},
      {"Workbooks.Add", [](auto&, auto& w, auto&) { w.Get("Add"); }},
      {"Workbook.Name", [](auto&, auto&, auto& b) { b.Get("Name"); }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CodeOf([&] { c.call(app, workbooks, book); }), hresult::kServerUnavailable);
  }
}

// What a workbook read from a file serves, whoever reads it: its worksheets in order with
// their names, and for each the used range of its content, never the range the file
// declares nor that of formatted empty cells. Held against the office and against the
// in-process .xlsx reader.
using Reading = Contract;

TEST_P(Reading, SheetsAndUsedRangesAreThoseOfTheContent) {
  static const struct {
    const char* fixture;
    std::vector<std::pair<std::string, Box>> sheets;
  } kCases[] = {
      {"values.xlsx",
       {{"一覧", {2, 2, 4, 7}},
        {"隠し", {1, 1, 1, 1}},
        {"データ", {1, 1, 3, 1}},
        {"空", {1, 1, 1, 1}}}},
      {"dimension.xlsx", {{"Dim", {2, 1, 3, 3}}}},
      {"absolute-targets.xlsx", {{"Absolute", {1, 1, 1, 3}}, {"Second", {2, 2, 1, 1}}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.fixture);
    std::string path = std::string(TAVLON_XLSX_FIXTURES_DIR) + "/" + c.fixture;
    Variant book = App().Get("WorkBooks").Call("Open", {ByRef(path)});
    ASSERT_EQ(book.Get("Worksheets").Get("Count"),
              Variant(static_cast<std::int32_t>(c.sheets.size())));
    for (std::size_t s = 0; s < c.sheets.size(); ++s) {
      const Variant sheet = book.Get("Worksheets", {static_cast<std::int32_t>(s + 1)});
      EXPECT_EQ(sheet.Get("Name"), Variant(c.sheets[s].first));
      EXPECT_EQ(UsedBox(sheet), c.sheets[s].second) << c.sheets[s].first;
    }
    book.Call("Close");
  }
}

// NextFilledCells of a workbook read from a file tells exactly the cells that a walk of every
// cell finds holding a value or a format other than the general one, whoever reads it.
TEST_P(Reading, NextFilledCellsTellsWhatAWalkOfEveryCellFinds) {
  for (const char* fixture :
       {"values.xlsx", "cells.xlsx", "formats-served.xlsx", "dimension.xlsx"}) {
    SCOPED_TRACE(fixture);
    std::string path = std::string(TAVLON_XLSX_FIXTURES_DIR) + "/" + fixture;
    Variant book = App().Get("WorkBooks").Call("Open", {ByRef(path)});
    const std::int32_t sheets = book.Get("Worksheets").Get("Count").ToInteger();
    for (std::int32_t s = 1; s <= sheets; ++s) {
      const Variant sheet = book.Get("Worksheets", {s});
      const Box used = UsedBox(sheet);
      const std::int32_t lastColumn = used.column + used.columns + 2;
      for (std::int32_t row = 1; row <= used.row + used.rows + 1; ++row) {
        std::vector<std::string> walked;
        std::string runFormat;
        for (std::int32_t column = 1; column <= lastColumn; ++column) {
          const Variant cell = sheet.Get("Cells", {row, column});
          const std::string format = cell.Get("NumberFormatLocal").ToText();
          if (!cell.Get("Value").IsEmpty()) {
            walked.push_back(std::to_string(column) + "+1");
            runFormat.clear();
          } else if (format != "General" && format == runFormat) {
            std::string& last = walked.back();
            const std::size_t plus = last.find('+');
            last = last.substr(0, plus + 1) + std::to_string(std::stoi(last.substr(plus + 1)) + 1);
          } else if (format != "General") {
            walked.push_back(std::to_string(column) + "+1");
            runFormat = format;
          } else {
            runFormat.clear();
          }
        }
        EXPECT_EQ(FilledRuns(sheet, row, lastColumn), walked)
            << sheet.Get("Name").ToText() << " row " << row;
      }
    }
    book.Call("Close");
  }
}

INSTANTIATE_TEST_SUITE_P(BothReaders, Reading, ::testing::Values(&kOfficeOnly, &kReadingXlsx),
                         [](const ::testing::TestParamInfo<const Server*>& param) {
                           return std::string(param.param->name);
                         });

INSTANTIATE_TEST_SUITE_P(BothServers, Contract,
                         ::testing::Values(&kInMemory, &kOffice, &kOfficeDocuments),
                         [](const ::testing::TestParamInfo<const Server*>& param) {
                           return std::string(param.param->name);
                         });

}  // namespace
}  // namespace tavlon::conformance
