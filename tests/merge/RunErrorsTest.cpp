// What a failed run says: an error of the spreadsheet application while a workbook is
// opened, read or closed names that workbook; a clean-up that then fails too keeps the
// run's words in front; an application that has gone is no workbook's fault.
#include <gtest/gtest.h>

#include <exception>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "merge/RunErrors.h"
#include "tests/merge/MergeHarness.h"

namespace tavlon::merge::testing {
namespace {

namespace hresult = automation::hresult;

// A planted failure: `member` of `object`, its occurrence-th call (0: every one).
struct Planted {
  std::string object;
  std::string member;
  automation::HResult code;
  std::string description;
  int occurrence = 0;
};

// Faults during b.xls, the second of two workbooks, and the message that must come out;
// <b> is b.xls's path.
struct NamingCase {
  const char* name;
  std::vector<Planted> faults;
  std::string message;
  automation::HResult code;
};

const NamingCase kNamingCases[] = {
    {"Open",
     {{"Workbooks", "Open", hresult::kException, "ファイル形式が壊れています.", 2}},
     "<b>: ファイル形式が壊れています",
     hresult::kException},
    {"the sheet count",
     {{"Worksheets(b.xls)", "Count", hresult::kException, "read failed"}},
     "<b>: read failed",
     hresult::kException},
    {"the used range",
     {{"Worksheet([b.xls]S)", "UsedRange", hresult::kCallFailed, ""}},
     "<b>: The remote procedure call failed",
     hresult::kCallFailed},
    {"a cell",
     {{"Range([b.xls]S!A2)", "Value", hresult::kException, "読めません"}},
     "<b>: 読めません",
     hresult::kException},
    {"Close",
     {{"Workbook(b.xls)", "Close", hresult::kException, "close failed"}},
     "<b>: close failed",
     hresult::kException},
    {"a message that names the workbook already stays as it is",
     {{"Workbooks", "Open", hresult::kException, "b.xls が見つかりません", 2}},
     "b.xls が見つかりません",
     hresult::kException},
    {"the office ends while the workbook is read, and the clean-up fails on it too",
     {{"Range([b.xls]S!A2)", "Value", hresult::kDisconnected,
       "LibreOffice ended unexpectedly (killed by signal 9)"},
      {"Workbook(Book1)", "Saved", hresult::kServerUnavailable, "LibreOffice Calc has quit"}},
     "<b>: LibreOffice ended unexpectedly (killed by signal 9) (the clean-up then failed too: "
     "LibreOffice Calc has quit)",
     hresult::kServerUnavailable},
};

std::string WithPath(std::string text, const std::string& path) {
  if (const std::size_t at = text.find("<b>"); at != std::string::npos) text.replace(at, 3, path);
  return text;
}

void Plant(MergeHarness& h, const std::vector<Planted>& faults) {
  for (const Planted& f : faults) {
    h.excel.FailMember(f.object, f.member, {f.code, f.description}, f.occurrence);
  }
}

void ListTwoBooks(MergeHarness& h) {
  FillSheet(h.AddListedBook("a.xls").AddSheet("S"), 1, 1);
  FillSheet(h.AddListedBook("b.xls").AddSheet("S"), 2, 1);
}

TEST(RunErrors, AnErrorWhileAWorkbookIsOpenedReadOrClosedNamesIt) {
  for (const NamingCase& c : kNamingCases) {
    SCOPED_TRACE(c.name);
    MergeHarness h;
    ListTwoBooks(h);
    Plant(h, c.faults);
    automation::EOleException error = CatchOleError([&] { h.Engine().CallExcel(); });
    EXPECT_EQ(error.what(), WithPath(c.message, h.ListedPath("b.xls")));
    EXPECT_EQ(error.ErrorCode(), c.code);
    EXPECT_TRUE(h.excel.Saves().empty());
  }
}

// With --keep-going, a workbook whose read fails because the application has gone is not
// offered for leaving out: leaving it out would ask the application for more.
TEST(RunErrors, AnApplicationThatHasGoneEndsTheRunEvenWhenWorkbooksMayBeLeftOut) {
  struct GoneCase {
    const char* name;
    automation::HResult code;
  };
  for (const GoneCase& c :
       {GoneCase{"ended", hresult::kDisconnected}, GoneCase{"quit", hresult::kServerUnavailable}}) {
    SCOPED_TRACE(c.name);
    MergeHarness h;
    ListTwoBooks(h);
    h.excel.FailMember("Range([b.xls]S!A2)", "Value", {c.code, "gone"});
    int asked = 0;
    MergeOptions options;
    options.OnWorkbookFailed = [&](const std::string&, const std::exception&) {
      ++asked;
      return true;
    };
    automation::EOleException error =
        CatchOleError([&] { h.Engine(std::move(options)).CallExcel(); });
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(error.what(), h.ListedPath("b.xls") + ": gone");
    EXPECT_TRUE(h.excel.Saves().empty());
  }
}

// A failure of another kind than the application's inside b.xls, the second of three
// workbooks (memory running out, a library's exception, anything thrown): the run's error
// names b.xls in plain words, never the exception's own text; with --keep-going it is
// that workbook's failure, left out, and the run goes on with c.xls.
TEST(RunErrors, MemoryRunningOutOrAnyOtherFailureInsideAWorkbookNamesItAndMayBeLeftOut) {
  const std::string noMemory = "<b>: there was not enough memory to read or copy it";
  const std::string unexpected =
      "<b>: it could not be read or copied: Tavlon failed unexpectedly on it";
  struct OtherCase {
    const char* name;
    std::string object;
    std::string member;
    std::exception_ptr raised;
    std::string message;
    automation::HResult code;
  };
  const OtherCase cases[] = {
      {"memory runs out while it opens", "Workbooks", "Open",
       std::make_exception_ptr(std::bad_alloc()), noMemory, hresult::kOutOfMemory},
      {"memory runs out while a cell is read", "Range([b.xls]S!A2)", "Value",
       std::make_exception_ptr(std::bad_alloc()), noMemory, hresult::kOutOfMemory},
      {"a library's exception", "Worksheet([b.xls]S)", "UsedRange",
       std::make_exception_ptr(std::out_of_range("vector::_M_range_check: __n (which is 7)")),
       unexpected, hresult::kUnspecified},
      {"something that is no exception class", "Worksheets(b.xls)", "Count",
       std::make_exception_ptr(42), unexpected, hresult::kUnspecified},
  };
  for (const OtherCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Open is called once per workbook: b.xls's is the second.
    const int occurrence = c.member == "Open" ? 2 : 0;
    {
      MergeHarness h;
      ListTwoBooks(h);
      h.excel.FailMember(c.object, c.member, testsupport::Fault::Raising(c.raised), occurrence);
      automation::EOleException error = CatchOleError([&] { h.Engine().CallExcel(); });
      EXPECT_EQ(error.what(), WithPath(c.message, h.ListedPath("b.xls")));
      EXPECT_EQ(error.ErrorCode(), c.code);
      EXPECT_TRUE(h.excel.Saves().empty());
      EXPECT_TRUE(h.excel.HasQuit());
    }
    {
      MergeHarness h;
      ListTwoBooks(h);
      FillSheet(h.AddListedBook("c.xls").AddSheet("S"), 1, 1);
      h.excel.FailMember(c.object, c.member, testsupport::Fault::Raising(c.raised), occurrence);
      std::vector<std::string> reported;
      h.Engine(LeavingOutFailures(reported)).CallExcel();
      const std::string path = h.ListedPath("b.xls");
      EXPECT_EQ(reported, std::vector<std::string>{path + " | " + WithPath(c.message, path)});
      ASSERT_EQ(h.excel.Saves().size(), 1u);
      EXPECT_EQ(h.excel.Saves()[0].contents.sheets.at(0).RowTexts(),
                (std::vector<std::string>{"a.xls|S|11", "c.xls|S|11"}));
    }
  }
}

// The workbook's name (its part after the last "/") found anywhere in the message counts.
TEST(RunErrors, NamingFileLeadsWithThePathUnlessTheNameIsThere) {
  struct Case {
    const char* path;
    const char* message;
    const char* named;
  };
  static const Case kCases[] = {
      {"/d/a.xls", "cannot read", "/d/a.xls: cannot read"},
      {"/d/a.xls", "Cannot open \"/d/a.xls\"", "Cannot open \"/d/a.xls\""},
      {"/d/a.xls", "a.xls is damaged", "a.xls is damaged"},
      {"/d/名簿.xlsx", "", "/d/名簿.xlsx: "},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(NamingFile(c.path, c.message), c.named) << c.path << " | " << c.message;
  }
}

}  // namespace
}  // namespace tavlon::merge::testing
