// The merge run against the in-memory application: its own calls, the book bar, the
// stop before a workbook, and the clean-up after errors.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/merge/MergeHarness.h"

namespace tavlon::merge::testing {
namespace {

using automation::Variant;
namespace hresult = automation::hresult;

// The copier's calls for a workbook of one sheet "S" whose used range is A1, passed over.
std::vector<std::string> PassedOverSheetCalls(const std::string& book) {
  const std::string sheet = "Worksheet([" + book + "]S)";
  const std::string range = "([" + book + "]S!A1)";
  return {"Workbook(" + book + ").Worksheets get()",
          "Worksheets(" + book + ").Count get()",
          "Workbook(" + book + ").Worksheets prop(Integer(1))",
          sheet + ".Name get()",
          sheet + ".UsedRange get()",
          "Range" + range + ".Rows get()",
          "Rows" + range + ".Count get()",
          sheet + ".UsedRange get()",
          "Range" + range + ".Rows prop(Integer(1))",
          "Rows" + range + ".Row get()",
          sheet + ".UsedRange get()",
          "Range" + range + ".Columns get()",
          "Columns" + range + ".Count get()",
          sheet + ".UsedRange get()",
          "Range" + range + ".Columns prop(Integer(1))",
          "Columns" + range + ".Column get()",
          "Workbook(" + book + ").Worksheets get()",
          "Worksheets(" + book + ").Count get()"};
}

TEST(CallExcel, MakesTheRunsOwnCallsPerRunAndPerWorkbook) {
  MergeHarness h;
  h.AddListedBook("a.xls").AddSheet("S").Set(1, 1, 1);
  h.AddListedBook("b.xls").AddSheet("S").Set(1, 1, 2);
  h.state.SkipFirst = 1;  // every sheet passed over: only the run's and the sheets' calls
  h.Engine().CallExcel();

  std::vector<std::string> expected = {"Application.WorkBooks get()", "Workbooks.Add get()"};
  for (const std::string book : {"a.xls", "b.xls"}) {
    expected.push_back("Application.EnableEvents set(Boolean(false))");
    expected.push_back("Application.WorkBooks get()");
    expected.push_back("Workbooks.Open call(&String(\"" + h.ListedPath(book) + "\"))");
    expected.push_back("Application.EnableEvents set(Boolean(true))");
    expected.push_back("Workbook(" + book + ").Name get()");
    for (const std::string& call : PassedOverSheetCalls(book)) expected.push_back(call);
    expected.push_back("Workbook(" + book + ").Close call()");
  }
  expected.push_back("Workbook(Book1).SaveAs call(&String(\"" + h.ListedPath("tavlon.slk") +
                     "\"), &Integer(2))");
  expected.push_back("Workbook(tavlon.slk).Saved set(Boolean(true))");
  expected.push_back("Workbook(tavlon.slk).Close call()");
  expected.push_back("Application.Quit call()");
  EXPECT_EQ(h.excel.CallTexts(), expected);
  EXPECT_EQ(h.excel.ResolveCount(), expected.size());

  const std::vector<std::string> events = {
      "Button1=中止", "Label2=a.xls", "Bar3=50",  "Repaint",      "Bar2=0",   "Label1=S",
      "Bar2=100",     "Bar1=0",       "Repaint",  "Label2=b.xls", "Bar3=100", "Repaint",
      "Bar2=0",       "Label1=S",     "Bar2=100", "Bar1=0",       "Repaint"};
  EXPECT_EQ(h.view.EventTexts(), events);
  EXPECT_EQ(h.view.Events().at(0).callsBefore, 0u) << "the caption comes before any call";
  EXPECT_EQ(h.view.Events().at(1).callsBefore, 7u) << "the name shown is the one just read";
  EXPECT_EQ(h.host.EndRequestStamps(), std::vector<std::size_t>{expected.size()});
  EXPECT_TRUE(h.excel.EventsEnabled());
  EXPECT_EQ(h.dialogs.Messages(), std::vector<std::string>{});
}

TEST(CallExcel, TheBookBarCountsTheWorkbookBeingStarted) {
  struct Case {
    int books;
    std::vector<int> positions;
  };
  for (const Case& c : {Case{1, {100}}, Case{3, {33, 66, 100}}}) {
    MergeHarness h;
    for (int i = 0; i < c.books; ++i) {
      FillSheet(h.AddListedBook("b" + std::to_string(i) + ".xls").AddSheet("S"), 1, 1);
    }
    h.Engine().CallExcel();
    EXPECT_EQ(h.view.BarPositions(3), c.positions) << c.books << " workbooks";
  }
}

TEST(CallExcel, RowsOfEachWorkbookFollowThoseOfTheOneBefore) {
  MergeHarness h;
  FillSheet(h.AddListedBook("a.xls").AddSheet("A"), 5, 1);
  FillSheet(h.AddListedBook("b.xls").AddSheet("B"), 3, 1);
  h.Engine().CallExcel();
  ASSERT_EQ(h.excel.Saves().size(), 1u);
  const std::vector<std::string> rows = {"a.xls|A|11", "a.xls|A|21", "a.xls|A|31", "a.xls|A|41",
                                         "a.xls|A|51", "b.xls|B|11", "b.xls|B|21", "b.xls|B|31"};
  EXPECT_EQ(h.excel.Saves()[0].contents.sheets.at(0).RowTexts(), rows);
}

TEST(CallExcel, OpensAFolderEndingInASeparatorWithTheDoubledSeparator) {
  MergeHarness h;
  h.host.Add({"a.xls", h.folder.Path().string() + "/"});
  FillSheet(h.excel.AddFile(h.folder.Path().string() + "//a.xls", "a.xls").AddSheet("S"), 1, 1);
  h.Engine().CallExcel();
  EXPECT_EQ(h.excel.OpenedPaths(), std::vector<std::string>{h.folder.Path().string() + "//a.xls"});
  ASSERT_EQ(h.excel.Saves().size(), 1u);
  EXPECT_EQ(h.excel.Saves()[0].path, h.folder.Path().string() + "//tavlon.slk");
}

TEST(CallExcel, AStopDuringTheSecondWorkbookClosesItSavesAndOpensNoMore) {
  MergeHarness h;
  FillSheet(h.AddListedBook("a.xls").AddSheet("S"), 2, 2);
  FillSheet(h.AddListedBook("b.xls").AddSheet("S"), 2, 2);
  FillSheet(h.AddListedBook("c.xls").AddSheet("S"), 2, 2);
  h.StopAt("ProcessMessages", 6);  // workbook 2, row 1, cell 2
  h.Engine().CallExcel();

  EXPECT_EQ(h.excel.OpenedPaths(),
            (std::vector<std::string>{h.ListedPath("a.xls"), h.ListedPath("b.xls")}));
  ASSERT_EQ(h.excel.Saves().size(), 1u);
  const std::vector<std::string> rows = {"a.xls|S|11|12", "a.xls|S|21|22", "b.xls|S|11"};
  EXPECT_EQ(h.excel.Saves()[0].contents.sheets.at(0).RowTexts(), rows);
  const std::vector<std::string> calls = h.excel.CallTexts();
  const std::vector<std::string> tail(calls.end() - 5, calls.end());
  const std::vector<std::string> expectedTail = {
      "Workbook(b.xls).Close call()",
      "Workbook(Book1).SaveAs call(&String(\"" + h.ListedPath("tavlon.slk") + "\"), &Integer(2))",
      "Workbook(tavlon.slk).Saved set(Boolean(true))", "Workbook(tavlon.slk).Close call()",
      "Application.Quit call()"};
  EXPECT_EQ(tail, expectedTail);
  EXPECT_EQ(h.host.EndRequests(), 1);
}

TEST(CallExcel, AStopBeforeTheFirstWorkbookStillSavesTheEmptyOutput) {
  MergeHarness h;
  FillSheet(h.AddListedBook("a.xls").AddSheet("S"), 1, 1);
  h.state.StopRequested = 1;
  h.Engine().CallExcel();
  EXPECT_TRUE(h.excel.OpenedPaths().empty());
  ASSERT_EQ(h.excel.Saves().size(), 1u);
  EXPECT_EQ(OutputRows(h.excel.Saves()[0].contents), std::vector<std::string>{});
  EXPECT_EQ(h.host.EndRequests(), 1);
}

// A fault planted in the run or its clean-up, and how the run must end.
struct FailureCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> failing;  // (object, member), in order
  std::vector<std::string> tail;  // the last calls, with failed ones marked " !"
  std::string message;            // of the error that passes on; <a>, <b> are the paths
  bool endRequested;
  bool eventsEnabled;
  bool sourceLeftOpen;
};

const FailureCase kFailureCases[] = {
    {"Open of the second workbook",
     {{"Workbooks", "Open#2"}},
     {"Workbooks.Open call(&String(\"<b>\")) !", "Workbook(Book1).Saved set(Boolean(true))",
      "Workbook(Book1).Close call()", "Application.Quit call()"},
     "<b>: fault 1",
     true,
     false,
     false},
    {"a cell of the first workbook",
     {{"Range([a.xls]S!B1)", "NumberFormatLocal"}},
     {"Range([a.xls]S!B1).NumberFormatLocal get() !", "Workbook(Book1).Saved set(Boolean(true))",
      "Workbook(Book1).Close call()", "Application.Quit call()"},
     "<a>: fault 1",
     true,
     true,
     true},
    {"SaveAs",
     {{"Workbook(Book1)", "SaveAs"}},
     {"Workbook(Book1).SaveAs call(&String(\"<out>\"), &Integer(2)) !",
      "Workbook(Book1).Saved set(Boolean(true))", "Workbook(Book1).Close call()",
      "Application.Quit call()"},
     "fault 1",
     true,
     true,
     false},
    {"Saved in the clean-up",
     {{"Workbook(tavlon.slk)", "Saved"}},
     {"Workbook(b.xls).Close call()",
      "Workbook(Book1).SaveAs call(&String(\"<out>\"), &Integer(2))",
      "Workbook(tavlon.slk).Saved set(Boolean(true)) !"},
     "fault 1",
     false,
     true,
     false},
    {"Close of the output in the clean-up",
     {{"Workbook(tavlon.slk)", "Close"}},
     {"Workbook(tavlon.slk).Saved set(Boolean(true))", "Workbook(tavlon.slk).Close call() !"},
     "fault 1",
     false,
     true,
     false},
    {"Quit in the clean-up",
     {{"Application", "Quit"}},
     {"Workbook(tavlon.slk).Close call()", "Application.Quit call() !"},
     "fault 1",
     false,
     true,
     false},
    {"Open, then Close in the clean-up: the clean-up's error passes on",
     {{"Workbooks", "Open#2"}, {"Workbook(Book1)", "Close"}},
     {"Workbooks.Open call(&String(\"<b>\")) !", "Workbook(Book1).Saved set(Boolean(true))",
      "Workbook(Book1).Close call() !"},
     "<b>: fault 1 (the clean-up then failed too: fault 2)",
     false,
     false,
     false},
};

TEST(CallExcel, AnErrorEndsTheRunThroughTheCleanUpInOrder) {
  for (const FailureCase& c : kFailureCases) {
    SCOPED_TRACE(c.name);
    MergeHarness h;
    testsupport::FakeWorkbook& first = h.AddListedBook("a.xls");
    FillSheet(first.AddSheet("S"), 1, 2);
    FillSheet(h.AddListedBook("b.xls").AddSheet("S"), 1, 2);
    int n = 0;
    for (const auto& [object, member] : c.failing) {
      const std::size_t mark = member.find('#');
      const int occurrence = mark == std::string::npos ? 0 : std::stoi(member.substr(mark + 1));
      h.excel.FailMember(object, member.substr(0, mark),
                         {hresult::kException, "fault " + std::to_string(++n) + ". "}, occurrence);
    }
    const auto expand = [&h](std::string line) {
      for (const auto& [marker, path] :
           {std::pair<std::string, std::string>{"<a>", h.ListedPath("a.xls")},
            std::pair<std::string, std::string>{"<b>", h.ListedPath("b.xls")},
            std::pair<std::string, std::string>{"<out>", h.ListedPath("tavlon.slk")}}) {
        if (auto at = line.find(marker); at != std::string::npos) {
          line.replace(at, marker.size(), path);
        }
      }
      return line;
    };
    automation::EOleException error = CatchOleError([&] { h.Engine().CallExcel(); });
    EXPECT_EQ(error.what(), expand(c.message));
    EXPECT_EQ(error.ErrorCode(), hresult::kException);

    std::vector<std::string> tail;
    for (const std::string& line : c.tail) tail.push_back(expand(line));
    const std::vector<std::string> calls = h.excel.CallTexts();
    ASSERT_GE(calls.size(), tail.size());
    EXPECT_EQ(std::vector<std::string>(calls.end() - static_cast<long>(tail.size()), calls.end()),
              tail);
    EXPECT_EQ(h.host.EndRequests(), c.endRequested ? 1 : 0);
    if (c.endRequested) {
      EXPECT_EQ(h.host.EndRequestStamps()[0], calls.size());
    }
    EXPECT_EQ(h.excel.EventsEnabled(), c.eventsEnabled);
    // A source workbook open when the error came is left to the application's quit.
    EXPECT_EQ(first.open, c.sourceLeftOpen);
    const bool saved = std::any_of(h.excel.Calls().begin(), h.excel.Calls().end(),
                                   [](const testsupport::LoggedCall& call) {
                                     return call.member == "SaveAs" && !call.failed;
                                   });
    EXPECT_EQ(h.excel.Saves().size(), saved ? 1u : 0u);
  }
}

TEST(CallExcel, AFailedAddEndsTheCleanUpAtItsFirstStep) {
  MergeHarness h;
  FillSheet(h.AddListedBook("a.xls").AddSheet("S"), 1, 1);
  h.excel.FailMember("Workbooks", "Add", {hresult::kOutOfMemory, ""});
  automation::EOleException error = CatchOleError([&] { h.Engine().CallExcel(); });
  // The output variant holds nothing, so marking it saved fails and that error passes on.
  EXPECT_EQ(error.ErrorCode(), hresult::kTypeMismatch);
  EXPECT_EQ(h.excel.CallTexts().back(), "Workbooks.Add get() !");
  EXPECT_FALSE(h.excel.HasQuit());
  EXPECT_EQ(h.host.EndRequests(), 0);
  EXPECT_EQ(h.view.EventTexts(), std::vector<std::string>{"Button1=中止"});
}

}  // namespace
}  // namespace tavlon::merge::testing
