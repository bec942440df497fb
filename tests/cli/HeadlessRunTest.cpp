// The command line's run against the in-memory spreadsheet application: statuses,
// messages, Ctrl-C and workbooks left out, without starting an office.
#include "cli/HeadlessRun.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/FakeExcel.h"

namespace tavlon::cli {
namespace {

using testsupport::FakeExcel;
using testsupport::Fault;

class HeadlessRunTest : public ::testing::Test {
 protected:
  HeadlessRunTest() {
    excel_.AddFile("/d/a.xls", "a.xls").AddSheet("S").Set(1, 1, "a1").Set(2, 1, "a2");
    excel_.AddFile("/d/b.xls", "b.xls").AddSheet("S").Set(1, 1, "b1");
    plan_.files = {"/d/a.xls", "/d/b.xls"};
    plan_.outputPath = "/d/tavlon.csv";
    plan_.formatIndex = 1;
    surroundings_.messages = &messages_;
  }

  ExitStatus Run() { return RunHeadless(request_, plan_, surroundings_); }

  // The rows of the output saved, or an empty list when nothing was saved.
  std::vector<std::string> SavedRows() const {
    if (excel_.Saves().size() != 1) return {};
    return excel_.Saves().front().contents.sheets.front().RowTexts();
  }

  FakeExcel excel_;
  automation::ScopedServerRegistration use_{"Excel.Application", excel_.Factory()};
  MergeRequest request_;
  RunPlan plan_;
  std::ostringstream messages_;
  RunSurroundings surroundings_;
};

TEST_F(HeadlessRunTest, SavesToThePlannedPathAndSaysWhere) {
  EXPECT_EQ(Run(), ExitStatus::kDone);
  ASSERT_EQ(excel_.Saves().size(), 1u);
  EXPECT_EQ(excel_.Saves().front().path, "/d/tavlon.csv");
  EXPECT_EQ(excel_.Saves().front().format, 6);
  EXPECT_EQ(SavedRows(), (std::vector<std::string>{"a.xls|S|a1", "a.xls|S|a2", "b.xls|S|b1"}));
  EXPECT_EQ(messages_.str(), "tavlon-merge: saved /d/tavlon.csv\n");
  EXPECT_TRUE(excel_.HasQuit());
}

TEST_F(HeadlessRunTest, CtrlCStopsBeforeTheNextCellAndWhatWasCopiedIsSaved) {
  int asked = 0;
  surroundings_.stopRequested = [&asked] { return ++asked > 1; };  // during the second cell
  EXPECT_EQ(Run(), ExitStatus::kDone);
  EXPECT_EQ(SavedRows(), (std::vector<std::string>{"a.xls|S|a1", "a.xls|S"}));
  EXPECT_EQ(excel_.OpenedPaths(), std::vector<std::string>{"/d/a.xls"});
  EXPECT_EQ(messages_.str(),
            "tavlon-merge: stopped; the rows copied so far were saved to /d/tavlon.csv\n");
}

TEST_F(HeadlessRunTest, AFailedWorkbookIsNamedAndNothingIsSaved) {
  excel_.FailMember("Range([b.xls]S!A1)", "Value", Fault{automation::hresult::kException, "no"});
  EXPECT_EQ(Run(), ExitStatus::kRunError);
  EXPECT_TRUE(excel_.Saves().empty());
  EXPECT_EQ(messages_.str(), "tavlon-merge: /d/b.xls: no\n");
  EXPECT_TRUE(excel_.HasQuit());
}

TEST_F(HeadlessRunTest, KeepGoingLeavesFailedWorkbooksOutAndListsThem) {
  request_.keepGoing = true;
  plan_.files = {"/d/missing.xls", "/d/a.xls", "/d/b.xls"};
  excel_.FailMember("Range([b.xls]S!A1)", "Value", Fault{automation::hresult::kException, "no"});
  EXPECT_EQ(Run(), ExitStatus::kWorkbooksLeftOut);
  EXPECT_EQ(SavedRows(), (std::vector<std::string>{"a.xls|S|a1", "a.xls|S|a2"}));
  EXPECT_EQ(messages_.str(),
            "tavlon-merge: left out: /d/missing.xls could not be found\n"
            "tavlon-merge: left out: /d/b.xls: no\n"
            "tavlon-merge: saved /d/tavlon.csv\n"
            "tavlon-merge: 2 of 3 workbooks were left out:\n"
            "  /d/missing.xls could not be found\n"
            "  /d/b.xls: no\n");
}

TEST_F(HeadlessRunTest, AnApplicationThatCannotStartIsARunError) {
  automation::ScopedServerRegistration broken("Excel.Application", []() -> automation::DispatchRef {
    throw automation::EOleSysError(automation::hresult::kServerExecFailure, "soffice is gone");
  });
  EXPECT_EQ(Run(), ExitStatus::kRunError);
  EXPECT_NE(messages_.str().find("cannot start the spreadsheet application"), std::string::npos);
  EXPECT_NE(messages_.str().find("soffice is gone"), std::string::npos) << messages_.str();
}

// Should the run ever tell that it saved nothing, the command must not report success.
TEST_F(HeadlessRunTest, ARunThatSavedNothingIsARunError) {
  plan_.outputPath = "/d/tavlon.txt";
  EXPECT_EQ(Run(), ExitStatus::kRunError);
  EXPECT_TRUE(excel_.Saves().empty());
  EXPECT_EQ(messages_.str(), "tavlon-merge: 結果は保存されませんでした\n");
}

}  // namespace
}  // namespace tavlon::cli
