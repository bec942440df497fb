// The output sheet's edges: a sheet whose rows would pass its last row or last column is
// refused before any of its cells is written, naming the workbook, the sheet and the
// limit; the command line's --keep-going then leaves that workbook out and goes on.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "merge/OutputSheet.h"
#include "tests/merge/MergeHarness.h"

namespace tavlon::merge::testing {
namespace {

// Whether the run wrote (or tried to write) any cell of the output workbook.
bool WroteOutputCells(const testsupport::FakeExcel& excel) {
  for (const testsupport::LoggedCall& call : excel.Calls()) {
    if (call.object.starts_with("Range([Book1]") && call.kind == automation::InvokeKind::Put) {
      return true;
    }
  }
  return false;
}

// One sheet "S" of `rows` x `columns` cells, copied from output row `outRow` on.
struct FitCase {
  const char* name;
  std::int32_t outRow;
  int rows;
  int columns;
  const char* refusal;  // the error's message; empty when the sheet fits
};

const FitCase kFitCases[] = {
    {"rows ending on the last row", 1'048'575, 2, 1, ""},
    {"rows passing the last row by one", 1'048'575, 3, 1,
     "sheet \"S\": its 3 rows, written from output row 1,048,575 on, pass the last row of the "
     "output sheet, row 1,048,576"},
    {"a row starting past the last row", 1'048'577, 1, 1,
     "sheet \"S\": its 1 row, written from output row 1,048,577 on, pass the last row of the "
     "output sheet, row 1,048,576"},
    {"columns ending on the last column with the two names", 1, 1, 16'382, ""},
    {"columns passing the last column by one", 1, 1, 16'383,
     "sheet \"S\": its 16,383 columns and the two name columns pass the last column of the "
     "output sheet, column 16,384 (XFD)"},
    {"a sheet at XFD, passing by two", 1, 1, 16'384,
     "sheet \"S\": its 16,384 columns and the two name columns pass the last column of the "
     "output sheet, column 16,384 (XFD)"},
};

TEST(OutputSheet, ASheetThatCannotFitIsRefusedBeforeAnyCellIsWritten) {
  for (const FitCase& c : kFitCases) {
    SCOPED_TRACE(c.name);
    MergeHarness h;
    FillSheet(h.AddListedBook("a.xls").AddSheet("S"), c.rows, c.columns);
    h.OpenForCopy("a.xls");
    std::int32_t OutRow = c.outRow;
    if (std::string(c.refusal).empty()) {
      h.Engine().Xls2Xls(OutRow);
      EXPECT_EQ(OutRow, c.outRow + c.rows);
      // The last cell copied lies on the sheet's last row or in its last column.
      const std::int32_t lastRow = c.outRow + c.rows - 1;
      EXPECT_EQ(h.Output().Value(lastRow, c.columns + kNameColumns).ToInteger(),
                c.rows * 10 + c.columns);
      continue;
    }
    try {
      h.Engine().Xls2Xls(OutRow);
      ADD_FAILURE() << "the sheet was copied";
    } catch (const OutputSheetFull& error) {
      EXPECT_EQ(std::string(error.what()), c.refusal);
    }
    EXPECT_EQ(OutRow, c.outRow);
    EXPECT_FALSE(WroteOutputCells(h.excel));
    EXPECT_TRUE(h.Output().cells.empty());
  }
}

TEST(OutputSheet, AnEarlierSheetThatFitsStaysAndTheRowCounterStopsAfterIt) {
  MergeHarness h;
  testsupport::FakeWorkbook& book = h.AddListedBook("a.xls");
  FillSheet(book.AddSheet("Fits"), 2, 1);
  FillSheet(book.AddSheet("Too long"), 3, 1);
  h.OpenForCopy("a.xls");
  std::int32_t OutRow = 1'048'573;
  EXPECT_THROW(h.Engine().Xls2Xls(OutRow), OutputSheetFull);
  EXPECT_EQ(OutRow, 1'048'575);
  EXPECT_EQ(h.Output().Value(1'048'574, 2).ToText(), "Fits");
  EXPECT_TRUE(h.Output().Value(1'048'575, 1).IsEmpty());
}

// The second of three workbooks cannot fit; the cheap way to pass the last row is a sheet
// whose used range reaches it.
struct FullCase {
  const char* name;
  std::function<void(testsupport::FakeSheet&)> plant;  // into b.xls's sheet "B"
  std::string message;                                 // after b.xls's path and ": "
};

const FullCase kFullCases[] = {
    {"a sheet used to column XFD",
     [](testsupport::FakeSheet& sheet) { sheet.Set(1, 1, 1).Set(1, 16'384, "end"); },
     "sheet \"B\": its 16,384 columns and the two name columns pass the last column of the "
     "output sheet, column 16,384 (XFD)"},
    {"a sheet used to the last row, after a first workbook's row",
     [](testsupport::FakeSheet& sheet) { sheet.Set(1, 1, 1).Set(1'048'576, 1, 2); },
     "sheet \"B\": its 1,048,576 rows, written from output row 2 on, pass the last row of the "
     "output sheet, row 1,048,576"},
};

TEST(OutputSheet, TheRunNamesTheWorkbookAndSavesNothing) {
  for (const FullCase& c : kFullCases) {
    SCOPED_TRACE(c.name);
    MergeHarness h;
    FillSheet(h.AddListedBook("a.xls").AddSheet("A"), 1, 1);
    c.plant(h.AddListedBook("b.xls").AddSheet("B"));
    FillSheet(h.AddListedBook("c.xls").AddSheet("C"), 1, 1);
    try {
      h.Engine().CallExcel();
      ADD_FAILURE() << "the run went through";
    } catch (const OutputSheetFull& error) {
      EXPECT_EQ(std::string(error.what()), h.ListedPath("b.xls") + ": " + c.message);
    }
    EXPECT_TRUE(h.excel.Saves().empty());
    EXPECT_TRUE(h.excel.HasQuit());
    EXPECT_EQ(h.host.EndRequests(), 1);
  }
}

TEST(OutputSheet, KeepingGoingLeavesTheWorkbookOutAndSavesTheRest) {
  for (const FullCase& c : kFullCases) {
    SCOPED_TRACE(c.name);
    MergeHarness h;
    FillSheet(h.AddListedBook("a.xls").AddSheet("A"), 1, 1);
    testsupport::FakeWorkbook& b = h.AddListedBook("b.xls");
    FillSheet(b.AddSheet("Fits"), 2, 3);  // written, then taken out again with b.xls
    c.plant(b.AddSheet("B"));
    FillSheet(h.AddListedBook("c.xls").AddSheet("C"), 1, 1);
    std::vector<std::string> reported;
    h.Engine(LeavingOutFailures(reported)).CallExcel();

    // Here the sheet "Fits" took output rows 2 and 3 before.
    std::string message = c.message;
    if (const std::size_t at = message.find("output row 2 "); at != std::string::npos) {
      message.replace(at, 13, "output row 4 ");
    }
    const std::string path = h.ListedPath("b.xls");
    EXPECT_EQ(reported, std::vector<std::string>{path + " | " + path + ": " + message});
    ASSERT_EQ(h.excel.Saves().size(), 1u);
    const testsupport::FakeSheet& saved = h.excel.Saves()[0].contents.sheets.at(0);
    EXPECT_EQ(saved.RowTexts(), (std::vector<std::string>{"a.xls|A|11", "c.xls|C|11"}));
    EXPECT_TRUE(saved.Value(3, 1).IsEmpty());
    EXPECT_FALSE(b.open);
    EXPECT_EQ(h.host.EndRequests(), 1);
  }
}

TEST(OutputSheet, TextsAreMeasuredInUtf16UnitsAndCellsNamedInA1Style) {
  EXPECT_EQ(TextLength(""), 0);
  EXPECT_EQ(TextLength("abc"), 3);
  EXPECT_EQ(TextLength("名簿"), 2);
  EXPECT_EQ(TextLength("\xF0\x9F\x98\x80x"), 3);  // U+1F600 takes two units
  EXPECT_EQ(CellAddress(2, 2), "B2");
  EXPECT_EQ(CellAddress(1, 26), "Z1");
  EXPECT_EQ(CellAddress(7, 27), "AA7");
  EXPECT_EQ(CellAddress(1'048'576, 16'384), "XFD1048576");
}

// A text longer than an XLS cell holds: refused before it is written when the format is
// known, and at the save when the dialog names .xls only then (in the window). A text that
// fits, and any text in the other formats, is copied whole.
TEST(OutputSheet, ATextLongerThanTheFormatKeepsIsRefusedNamingTheWorkbookSheetAndCell) {
  const std::string longText(32'768, 'x');
  const std::string message =
      ": sheet \"Notes\": cell C2 holds a text of 32,768 characters, and an XLS file keeps "
      "at most 32,767 characters of a cell";
  {
    SCOPED_TRACE("XLS chosen before the run");
    MergeHarness h;
    h.AddListedBook("a.xls").AddSheet("Notes").Set(1, 1, 1).Set(2, 3, longText);
    h.host.SetOutputFormatIndex(2);
    try {
      h.Engine().CallExcel();
      ADD_FAILURE() << "the run went through";
    } catch (const OutputTextTooLong& error) {
      EXPECT_EQ(std::string(error.what()), h.ListedPath("a.xls") + message);
    }
    EXPECT_TRUE(h.excel.Saves().empty());
    EXPECT_TRUE(h.Output().Value(2, 5).IsEmpty());
  }
  {
    SCOPED_TRACE("XLS named in the save dialog");
    MergeHarness h;
    h.AddListedBook("a.xls").AddSheet("Notes").Set(1, 1, 1).Set(2, 3, longText);
    h.folder.MakeFile("tavlon.slk");
    h.dialogs.ConfirmWith(h.ListedPath("out.xls"));
    try {
      h.Engine().CallExcel();
      ADD_FAILURE() << "the run went through";
    } catch (const OutputTextTooLong& error) {
      EXPECT_EQ(std::string(error.what()), h.ListedPath("a.xls") + message);
    }
    EXPECT_EQ(h.dialogs.SaveDialogsShown().size(), 1u);
    EXPECT_TRUE(h.excel.Saves().empty());
  }
  for (const int format : {0, 1}) {
    SCOPED_TRACE(format);
    MergeHarness h;
    h.AddListedBook("a.xls").AddSheet("Notes").Set(1, 1, 1).Set(2, 3, longText);
    h.host.SetOutputFormatIndex(format);
    h.Engine().CallExcel();
    EXPECT_EQ(h.excel.Saves().size(), 1u);
  }
  {
    SCOPED_TRACE("32,767 characters in XLS");
    MergeHarness h;
    h.AddListedBook("a.xls").AddSheet("Notes").Set(1, 1, std::string(32'767, 'y'));
    h.host.SetOutputFormatIndex(2);
    h.Engine().CallExcel();
    EXPECT_EQ(h.excel.Saves().size(), 1u);
  }
}

// The office cuts a longer text of an .xlsx file as it reads it: a text of exactly that
// length there is named in a warning, and copied.
TEST(OutputSheet, ATextTheOfficeMayHaveCutOnReadingIsWarnedOf) {
  MergeHarness h;
  h.AddListedBook("a.xlsx").AddSheet("Notes").Set(3, 2, std::string(32'767, 'x'));
  h.AddListedBook("b.ods").AddSheet("Other").Set(1, 1, std::string(32'767, 'x'));
  std::vector<std::string> warnings;
  MergeOptions options;
  options.OnWarning = [&warnings](const std::string& message) { warnings.push_back(message); };
  h.Engine(std::move(options)).CallExcel();
  EXPECT_EQ(warnings, std::vector<std::string>{
                          h.ListedPath("a.xlsx") +
                          ": sheet \"Notes\": cell B3 holds a text of 32,767 characters, the "
                          "most that LibreOffice reads from a cell of an .xlsx file (and all that "
                          "Excel holds); if the file holds more there, the rest was cut off"});
  EXPECT_EQ(h.excel.Saves().size(), 1u);
}

}  // namespace
}  // namespace tavlon::merge::testing
