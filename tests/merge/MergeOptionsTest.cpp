// The command line's departures from the window's run: a fixed output path, and workbooks
// that cannot be opened or read left out while the run goes on.
#include <gtest/gtest.h>

#include <optional>

#include "tests/merge/MergeHarness.h"

namespace tavlon::merge::testing {
namespace {

namespace hresult = automation::hresult;

MergeOptions WithOutputPath(std::string path) {
  MergeOptions options;
  options.OutputPath = std::move(path);
  return options;
}

MergeOptions LeavingOut(std::function<bool(const std::string&, const std::exception&)> decide) {
  MergeOptions options;
  options.OnWorkbookFailed = std::move(decide);
  return options;
}

struct OutputPathCase {
  const char* name;
  std::optional<std::int32_t> format;  // none: nothing saved, the user told so
};

TEST(MergeOptions, AFixedOutputPathIsSavedWithoutADialogInTheFormatOfItsExtension) {
  const OutputPathCase cases[] = {{"out.csv", 6},
                                  {"OUT.SLK", 2},
                                  {"out.xls", -4143},
                                  {"out.txt", std::nullopt},
                                  {"out", std::nullopt}};
  for (const OutputPathCase& c : cases) {
    SCOPED_TRACE(c.name);
    MergeHarness h;
    FillSheet(h.AddListedBook("a.xls").AddSheet("S"), 1, 1);
    h.folder.MakeFile("tavlon.slk");  // would bring up the dialog in the window's run
    TempFolder elsewhere;
    const std::string path = elsewhere.Path().string() + "/" + c.name;
    h.Engine(WithOutputPath(path)).CallExcel();

    EXPECT_TRUE(h.dialogs.SaveDialogsShown().empty());
    if (c.format) {
      ASSERT_EQ(h.excel.Saves().size(), 1u);
      EXPECT_EQ(h.excel.Saves()[0].path, path);
      EXPECT_EQ(h.excel.Saves()[0].format, *c.format);
      EXPECT_TRUE(h.dialogs.Messages().empty());
    } else {
      EXPECT_TRUE(h.excel.Saves().empty());
      EXPECT_EQ(h.dialogs.Messages(), std::vector<std::string>{"結果は保存されませんでした"});
    }
    EXPECT_EQ(h.host.EndRequests(), 1);
  }
}

// What goes wrong with the second of three workbooks.
struct LeaveOutCase {
  const char* name;
  // Lists the second workbook; returns it when the application has it.
  std::function<testsupport::FakeWorkbook*(MergeHarness&)> plant;
  std::string failedPath;  // file name inside the harness's folder
};

const LeaveOutCase kLeaveOutCases[] = {
    {"a file that cannot be opened",
     [](MergeHarness& h) -> testsupport::FakeWorkbook* {
       h.host.Add({"missing.xls", h.folder.Path().string()});
       return nullptr;
     },
     "missing.xls"},
    {"a cell that cannot be read after two rows and a half were written",
     [](MergeHarness& h) {
       testsupport::FakeWorkbook* book = &h.AddListedBook("b.xls");
       FillSheet(book->AddSheet("S"), 3, 4);
       h.excel.FailMember("Range([b.xls]S!C3)", "Value", {hresult::kException, "読めません"});
       return book;
     },
     "b.xls"},
    {"a sheet that cannot be measured",
     [](MergeHarness& h) {
       testsupport::FakeWorkbook* book = &h.AddListedBook("b.xls");
       FillSheet(book->AddSheet("S"), 2, 2);
       h.excel.FailMember("Worksheet([b.xls]S)", "UsedRange",
                          {hresult::kException, "壊れています"});
       return book;
     },
     "b.xls"},
};

TEST(MergeOptions, AWorkbookThatFailsIsLeftOutWithoutATraceAndTheRunGoesOn) {
  for (const LeaveOutCase& c : kLeaveOutCases) {
    SCOPED_TRACE(c.name);
    MergeHarness h;
    FillSheet(h.AddListedBook("a.xls").AddSheet("A"), 1, 1);
    const testsupport::FakeWorkbook* failed = c.plant(h);
    FillSheet(h.AddListedBook("c.xls").AddSheet("C"), 2, 1);
    std::vector<std::string> reported;
    h.Engine(LeavingOut([&](const std::string& path, const std::exception& error) {
       reported.push_back(path + ": " + error.what());
       return true;
     })).CallExcel();

    ASSERT_EQ(reported.size(), 1u);
    EXPECT_TRUE(reported[0].starts_with(h.ListedPath(c.failedPath) + ": ")) << reported[0];
    ASSERT_EQ(h.excel.Saves().size(), 1u);
    const testsupport::FakeSheet& saved = h.excel.Saves()[0].contents.sheets.at(0);
    const std::vector<std::string> rows = {"a.xls|A|11", "c.xls|C|11", "c.xls|C|21"};
    EXPECT_EQ(saved.RowTexts(), rows);
    // The cells the failed workbook wrote beyond the later rows are empty and unformatted.
    for (int row = 2; row <= 4; ++row) {
      for (int column = 1; column <= 6; ++column) {
        if (row <= 3 && column <= 3) continue;
        EXPECT_TRUE(saved.Value(row, column).IsEmpty()) << "row " << row << " column " << column;
        EXPECT_EQ(saved.Format(row, column), testsupport::kGeneralFormat)
            << "row " << row << " column " << column;
      }
    }
    EXPECT_TRUE(h.excel.EventsEnabled());
    if (failed != nullptr) {
      EXPECT_FALSE(failed->open) << "the failed workbook is closed";
    }
    EXPECT_EQ(h.host.EndRequests(), 1);
  }
}

TEST(MergeOptions, AWorkbookNotLeftOutEndsTheRunAsWithoutTheOption) {
  MergeHarness h;
  FillSheet(h.AddListedBook("a.xls").AddSheet("A"), 1, 1);
  h.host.Add({"missing.xls", h.folder.Path().string()});
  FillSheet(h.AddListedBook("c.xls").AddSheet("C"), 1, 1);
  int asked = 0;
  automation::EOleException error = CatchOleError([&] {
    h.Engine(LeavingOut([&](const std::string&, const std::exception&) {
       ++asked;
       return false;
     })).CallExcel();
  });
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(h.excel.Saves().empty());
  EXPECT_EQ(h.excel.OpenedPaths(), std::vector<std::string>{h.ListedPath("a.xls")});
  EXPECT_EQ(h.excel.CallTexts().back(), "Application.Quit call()");
  EXPECT_EQ(h.host.EndRequests(), 1);
}

// Chosen sheets: only those are copied, the sheet bar counts them alone, and a workbook
// with none of them is told of and passes without a row.
TEST(MergeOptions, OnlyTheChosenSheetsAreCopiedAndCounted) {
  MergeHarness h;
  testsupport::FakeWorkbook& a = h.AddListedBook("a.xls");
  for (const char* name : {"skip1", "B", "skip2", "D"}) FillSheet(a.AddSheet(name), 1, 1);
  FillSheet(h.AddListedBook("b.xls").AddSheet("none"), 2, 1);
  FillSheet(h.AddListedBook("c.xls").AddSheet("B"), 1, 1);
  MergeOptions options;
  options.SheetChosen = [](const std::string& name, std::int32_t index, std::int32_t count) {
    // By name in a.xls; by place (the last of four) nowhere else.
    return name == "B" || (index == 4 && count == 4);
  };
  std::vector<std::string> noneChosen;
  options.OnNoSheetChosen = [&](const std::string& path) { noneChosen.push_back(path); };
  h.Engine(std::move(options)).CallExcel();

  ASSERT_EQ(h.excel.Saves().size(), 1u);
  const std::vector<std::string> rows = {"a.xls|B|11", "a.xls|D|11", "c.xls|B|11"};
  EXPECT_EQ(h.excel.Saves()[0].contents.sheets.at(0).RowTexts(), rows);
  EXPECT_EQ(noneChosen, std::vector<std::string>{h.ListedPath("b.xls")});
  // Per workbook: reset, then each chosen sheet's place among the chosen.
  EXPECT_EQ(h.view.BarPositions(2), (std::vector<int>{0, 50, 100, 0, 0, 100}));
}

// Texts for the first column: each workbook's rows lead with its own, in list order, also
// with columns matched by header; the progress panel still names the workbook.
TEST(MergeOptions, WorkbookColumnTextsLeadTheRowsInPlaceOfTheNames) {
  for (const bool matchHeaders : {false, true}) {
    SCOPED_TRACE(matchHeaders ? "by header" : "by place");
    MergeHarness h;
    FillSheet(h.AddListedBook("a.xls").AddSheet("A"), 2, 1);
    FillSheet(h.AddListedBook("b.xls").AddSheet("B"), 2, 1);
    MergeOptions options;
    options.WorkbookColumnTexts = {"x/a.xls", "y/z/b.xls"};
    options.MatchHeaders = matchHeaders;
    h.Engine(std::move(options)).CallExcel();

    ASSERT_EQ(h.excel.Saves().size(), 1u);
    const std::vector<std::string> rows =
        matchHeaders
            ? std::vector<std::string>{"workbook|sheet|11", "x/a.xls|A|21", "y/z/b.xls|B|21"}
            : std::vector<std::string>{"x/a.xls|A|11", "x/a.xls|A|21", "y/z/b.xls|B|11",
                                       "y/z/b.xls|B|21"};
    EXPECT_EQ(OutputRows(h.excel.Saves()[0].contents.sheets.at(0)), rows);
    std::vector<std::string> shown;
    for (const std::string& event : h.view.EventTexts()) {
      if (event.starts_with("Label2=")) shown.push_back(event);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Label2=a.xls", "Label2=b.xls"}));
  }
}

// Until the first blank row: a sheet's kept rows end before its first row of no value after
// the skipped head (a row of empty texts and formatted empty cells holds none), the skipped
// tail counts back from there, and the row bar counts the rows kept.
TEST(MergeOptions, UntilBlankKeepsTheRowsAboveTheFirstRowOfNoValue) {
  struct Case {
    const char* name;
    bool untilBlank;
    std::int32_t skipFirst;
    std::int32_t skipLast;
    std::vector<std::string> rows;
    std::vector<int> rowBar;
  };
  const Case kCases[] = {
      {"without the option",
       false,
       0,
       0,
       {"a.xls|S|1|t", "a.xls|S|2|t", "a.xls|S|3|t", "a.xls|S", "a.xls|S|note", "a.xls|S||note"},
       {0, 16, 33, 50, 66, 83, 100}},
      {"the table", true, 0, 0, {"a.xls|S|1|t", "a.xls|S|2|t", "a.xls|S|3|t"}, {0, 33, 66, 100}},
      {"after a skipped head", true, 1, 0, {"a.xls|S|2|t", "a.xls|S|3|t"}, {0, 50, 100}},
      {"a skipped tail counts from the blank row",
       true,
       0,
       1,
       {"a.xls|S|1|t", "a.xls|S|2|t"},
       {0, 50, 100}},
      {"a negative tail takes the blank row",
       true,
       0,
       -1,
       {"a.xls|S|1|t", "a.xls|S|2|t", "a.xls|S|3|t", "a.xls|S"},
       {0, 25, 50, 75, 100}},
      {"a negative head starts at row 1",
       true,
       -5,
       0,
       {"a.xls|S|1|t", "a.xls|S|2|t", "a.xls|S|3|t"},
       {0, 33, 66, 100}},
      {"the first kept row is blank", true, 3, 0, {}, {0}},
      {"a table below the blank row ends at the sheet's end",
       true,
       4,
       0,
       {"a.xls|S|note", "a.xls|S||note"},
       {0, 50, 100}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    MergeHarness h;
    testsupport::FakeSheet& sheet = h.AddListedBook("a.xls").AddSheet("S");
    for (int r = 1; r <= 3; ++r) sheet.Set(r, 1, automation::Variant(r)).Set(r, 2, "t");
    sheet.Set(4, 1, automation::Variant(""), "0.0").Set(4, 2, automation::Variant(), "0.0");
    sheet.Set(5, 1, "note").Set(6, 2, "note");
    h.state.SkipFirst = c.skipFirst;
    h.state.SkipLast = c.skipLast;
    MergeOptions options;
    options.UntilBlank = c.untilBlank;
    h.Engine(std::move(options)).CallExcel();

    ASSERT_EQ(h.excel.Saves().size(), 1u);
    EXPECT_EQ(OutputRows(h.excel.Saves()[0].contents.sheets.at(0)), c.rows);
    EXPECT_EQ(h.view.BarPositions(1), c.rowBar);
  }
}

}  // namespace
}  // namespace tavlon::merge::testing
