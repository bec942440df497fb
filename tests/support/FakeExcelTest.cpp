/*
 * Checks the in-memory server as a caller meets it, by gets, calls and puts on Variants, and then
 * from the test's side through its log, saves and books. An application is created only after the
 * factory is registered under its name. Where just the error code matters, CodeOf reduces a
 * failing call to it. The last test needs no server and reads a sheet directly.
 */
#include "tests/support/FakeExcel.h"

#include <gtest/gtest.h>

#include "merge/automation/Argument.h"

namespace tavlon::testsupport {
namespace {

using automation::ByRef;
using automation::EOleException;
using automation::Variant;
namespace hresult = automation::hresult;

// The order of the members matters: the factory comes from excel, and CreateOleObject needs the
// registration in place. Destruction runs backwards, so the application is released before its
// registration and its server.
struct Served {
  FakeExcel excel;
  automation::ScopedServerRegistration use{"Excel.Application", excel.Factory()};
  Variant app = automation::CreateOleObject("Excel.Application");
};

// Runs `call` and returns the code of the EOleException it raised, or 0.
template <typename Call>
automation::HResult CodeOf(Call call) {
  // An exception of another type passes through and fails the test. As success gives 0, a case
  // that expects an error code also fails when nothing is raised.
  try {
    call();
  } catch (const EOleException& error) {
    return error.ErrorCode();
  }
  return 0;
}

TEST(FakeExcel, MeasuresAUsedRangeThatStartsAnywhere) {
  Served s;
  FakeWorkbook& book = s.excel.AddFile("/d/a.xls", "a.xls");
  book.AddSheet("空").Set(1, 1, Variant());  // an empty cell does not count
  book.AddSheet("表").Set(5, 3, "x").Set(7, 5, 1.5);
  std::string path = "/d/a.xls";
  Variant src = s.app.Get("WorkBooks").Call("Open", {ByRef(path)});

  struct Case {
    int sheet;
    int lastRow, lastColumn, firstRow, firstColumn;
  };
  // The first sheet counts as empty, so its used range is A1 and each number is 1. The second
  // holds C5 and E7, so its range is C5:E7: last row 7, last column 5, first row 5, first column
  // 3.
  for (Case c : {Case{1, 1, 1, 1, 1}, Case{2, 7, 5, 5, 3}}) {
    SCOPED_TRACE("sheet " + std::to_string(c.sheet));
    Variant sheet = src.Get("Worksheets", {c.sheet});
    Variant rows = sheet.Get("UsedRange").Get("Rows").Get("Count");
    // The count alone is not the last row. C5:E7 has 3 rows, and its third row is row 5 + 3 - 1 =
    // 7; the columns work alike, 3 + 3 - 1 = 5.
    EXPECT_EQ(sheet.Get("UsedRange").Get("Rows", {rows}).Get("Row"), Variant(c.lastRow));
    Variant columns = sheet.Get("UsedRange").Get("Columns").Get("Count");
    EXPECT_EQ(sheet.Get("UsedRange").Get("Columns", {columns}).Get("Column"),
              Variant(c.lastColumn));
    EXPECT_EQ(sheet.Get("UsedRange").Get("Row"), Variant(c.firstRow));
    EXPECT_EQ(sheet.Get("UsedRange").Get("Column"), Variant(c.firstColumn));
  }
  EXPECT_EQ(s.excel.OpenedPaths(), std::vector<std::string>{"/d/a.xls"});
}

TEST(FakeExcel, LogsEveryInvokeWithItsObjectKindAndArguments) {
  Served s;
  s.excel.AddFile("/d/a.xls", "a.xls").AddSheet("S").Set(2, 1, "v", "@");
  std::string path = "/d/a.xls";
  std::int32_t row = 1;
  Variant src = s.app.Get("WorkBooks").Call("Open", {ByRef(path)});
  Variant out = s.app.Get("WorkBooks").Get("Add");
  Variant format = src.Get("Worksheets", {1}).Get("Cells", {2, 1}).Get("NumberFormatLocal");
  // Only the row goes by reference, so the log shows "&" before the 1 and not before the 3.
  out.Get("Worksheets", {1}).Get("Cells", {ByRef(row), 3}).Put("NumberFormatLocal", format);
  s.app.Put("EnableEvents", false);

  // A get with arguments is logged as "prop" and one without as "get". Add is a method but is
  // invoked as a get here, and the log keeps the kind the caller used.
  const std::vector<std::string> expected = {
      "Application.WorkBooks get()",
      "Workbooks.Open call(&String(\"/d/a.xls\"))",
      "Application.WorkBooks get()",
      "Workbooks.Add get()",
      "Workbook(a.xls).Worksheets prop(Integer(1))",
      "Worksheet([a.xls]S).Cells prop(Integer(2), Integer(1))",
      "Range([a.xls]S!A2).NumberFormatLocal get()",
      "Workbook(Book1).Worksheets prop(Integer(1))",
      "Worksheet([Book1]Sheet1).Cells prop(&Integer(1), Integer(3))",
      "Range([Book1]Sheet1!C1).NumberFormatLocal set(String(\"@\"))",
      "Application.EnableEvents set(Boolean(false))",
  };
  EXPECT_EQ(s.excel.CallTexts(), expected);
  // Each invoke resolved its member's name once, repeated names included, so 11 calls make 11
  // resolves.
  EXPECT_EQ(s.excel.ResolveCount(), expected.size());
  EXPECT_EQ(s.excel.AddedWorkbooks().at(0)->sheets.at(0).Format(1, 3), "@");
  EXPECT_FALSE(s.excel.EventsEnabled());
}

TEST(FakeExcel, FailsTheNthCallAndNamedMembersWithTheGivenFault) {
  Served s;
  // Counting starts at this point, so the first WorkBooks passes, the second fails and the third
  // passes again.
  s.excel.FailCall(2, {hresult::kException, "second call refused."});
  EXPECT_NO_THROW(s.app.Get("WorkBooks"));
  try {
    s.app.Get("WorkBooks");
    FAIL() << "the second call should fail";
  } catch (const EOleException& error) {
    EXPECT_EQ(error.ErrorCode(), hresult::kException);
    // The message comes back without the full stop that ended the fault's text.
    EXPECT_STREQ(error.what(), "second call refused");
  }
  EXPECT_NO_THROW(s.app.Get("WorkBooks"));

  // The name is in lower case on purpose, as matching ignores case. With occurrence 2 the first
  // and third puts go through.
  s.excel.FailMember("Application", "enableevents", {hresult::kUnspecified, ""}, 2);
  EXPECT_NO_THROW(s.app.Put("EnableEvents", false));
  EXPECT_EQ(CodeOf([&] { s.app.Put("EnableEvents", true); }), hresult::kUnspecified);
  EXPECT_NO_THROW(s.app.Put("EnableEvents", true));
  // Entries 0 to 2 are the three WorkBooks gets and 3 is the first put, so the refused put is
  // entry 4; " !" marks it as failed.
  EXPECT_EQ(s.excel.CallTexts().at(4), "Application.EnableEvents set(Boolean(true)) !");
  // A refused put leaves the state as it was.
  EXPECT_TRUE(s.excel.EventsEnabled());
}

TEST(FakeExcel, RefusesWhatARealApplicationRefuses) {
  Served s;
  // Values in A1 and B2 make the used range A1:B2, so its Rows span four cells, which the case on
  // reading the value of several cells relies on.
  s.excel.AddFile("/d/a.xls", "a.xls").AddSheet("S").Set(1, 1, "a").Set(2, 2, "b");
  std::string missing = "/d/none.xls";
  std::string path = "/d/a.xls";
  Variant src = s.app.Get("WorkBooks").Call("Open", {ByRef(path)});
  Variant sheet = src.Get("Worksheets", {1});

  struct Case {
    const char* name;
    std::function<void()> call;
    automation::HResult code;
  };
  // The lambdas hold the locals by reference and run only in the loop below. An unknown member
  // already fails when its name is resolved, while a known one used in the wrong way fails on the
  // invoke, hence the different codes.
  const Case cases[] = {
      {"unknown path", [&] { s.app.Get("WorkBooks").Call("Open", {ByRef(missing)}); },
       hresult::kException},
      {"unknown member", [&] { src.Get("Sheets"); }, hresult::kUnknownName},
      {"a property called", [&] { src.Call("Name"); }, hresult::kMemberNotFound},
      {"a method set", [&] { s.app.Get("WorkBooks").Put("Add", 1); }, hresult::kMemberNotFound},
      {"too many arguments", [&] { src.Get("Name", {1}); }, hresult::kBadParamCount},
      {"sheet index 0", [&] { src.Get("Worksheets", {0}); }, hresult::kBadIndex},
      {"sheet index past the end", [&] { src.Get("Worksheets", {2}); }, hresult::kBadIndex},
      {"row 0",
       [&] {
         sheet.Get("Cells", {0, 1});
       },
       hresult::kException},
      {"row past the sheet",
       [&] {
         // kSheetRows is itself a valid row, so one more is the first row outside the sheet; the
         // column case works alike.
         sheet.Get("Cells", {kSheetRows + 1, 1});
       },
       hresult::kException},
      {"column past the sheet",
       [&] {
         sheet.Get("Cells", {1, kSheetColumns + 1});
       },
       hresult::kException},
      {"value of several cells", [&] { sheet.Get("UsedRange").Get("Rows").Get("Value"); },
       hresult::kException},
      {"unknown save format",
       [&] {
         src.Call("SaveAs", {"/d/x", 50});
       },
       hresult::kException},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CodeOf(c.call), c.code) << c.name;
  }
}

TEST(FakeExcel, ClosedWorkbooksAndAQuitApplicationAnswerNoMore) {
  Served s;
  s.excel.AddFile("/d/a.xls", "a.xls").AddSheet("S");
  std::string path = "/d/a.xls";
  Variant src = s.app.Get("WorkBooks").Call("Open", {ByRef(path)});
  Variant sheet = src.Get("Worksheets", {1});
  src.Call("Close");
  EXPECT_EQ(CodeOf([&] { src.Get("Name"); }), hresult::kDisconnected);
  // Opening the file again does not revive what was fetched from the first opening.
  Variant again = s.app.Get("WorkBooks").Call("Open", {ByRef(path)});
  // The sheet belongs to the first opening, so it stays disconnected although the same path is
  // open again and answers.
  EXPECT_EQ(CodeOf([&] { sheet.Get("Name"); }), hresult::kDisconnected);
  EXPECT_EQ(again.Get("Name"), Variant("a.xls"));

  s.app.Call("Quit");
  EXPECT_TRUE(s.excel.HasQuit());
  // The reopened book was never closed, so this code comes from the Quit and differs from that of
  // a closed book.
  EXPECT_EQ(CodeOf([&] { again.Get("Name"); }), hresult::kServerUnavailable);
}

TEST(FakeExcel, RecordsSavesWithTheWorkbookAsSavedAndReleasesEveryObject) {
  FakeExcel excel;
  {
    // This scope releases the application, the book and the registration before the final count,
    // while excel stays outside it so that its records can still be read.
    automation::ScopedServerRegistration use("Excel.Application", excel.Factory());
    Variant app = automation::CreateOleObject("Excel.Application");
    Variant out = app.Get("WorkBooks").Get("Add");
    out.Get("Worksheets", {1}).Get("Cells", {1, 1}).Put("Value", 5);
    std::string path = "/d/out.slk";
    std::int32_t format = 2;
    out.Call("SaveAs", {ByRef(path), ByRef(format)});
    // Written after the save: the recorded copy has to keep 5 while the live book moves on to 6.
    out.Get("Worksheets", {1}).Get("Cells", {1, 1}).Put("Value", 6);
    EXPECT_GT(excel.LiveObjects(), 0);
  }
  ASSERT_EQ(excel.Saves().size(), 1u);
  EXPECT_EQ(excel.Saves()[0].path, "/d/out.slk");
  EXPECT_EQ(excel.Saves()[0].format, 2);
  EXPECT_EQ(excel.Saves()[0].contents.sheets.at(0).Value(1, 1), Variant(5));
  EXPECT_EQ(excel.AddedWorkbooks().at(0)->sheets.at(0).Value(1, 1), Variant(6));
  EXPECT_EQ(excel.LiveObjects(), 0);
}

TEST(FakeSheet, RowTextsShowEachRowUpToItsLastValue) {
  FakeSheet sheet("S");
  // A format alone makes no row.
  sheet.Set(1, 1, "a").Set(1, 3, 2).Set(3, 2, automation::Date{1}).Set(4, 2, Variant(), "@");
  // Row 1 keeps a place for its empty second cell, and row 2 is an empty text because row 3 has a
  // value. Day 1 is the day after 1899/12/30. Row 4 has only a format, so the list ends at row 3.
  const std::vector<std::string> expected = {"a||2", "", "|1899/12/31"};
  EXPECT_EQ(sheet.RowTexts(), expected);
}

}  // namespace
}  // namespace tavlon::testsupport
