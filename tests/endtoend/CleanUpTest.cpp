// The run's clean-up against the real office, with a failure injected into a chosen call of
// the run or of the clean-up itself (tests/support/FaultInjection.h wraps the office as it
// wraps the in-memory server): whichever call fails, the error names its cause, nothing
// half-written is left where the output goes, and no office outlives the run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "merge/MergeEngine.h"
#include "merge/automation/OleErrors.h"
#include "merge/automation/ServerRegistry.h"
#include "spreadsheet/libreoffice/ServerOptions.h"
#include "tests/support/FaultInjection.h"
#include "tests/support/OfficeFinder.h"
#include "tests/support/RecordingRun.h"
#include "tests/support/TempFolder.h"

namespace tavlon::endtoend {
namespace {

namespace fs = std::filesystem;
namespace hresult = automation::hresult;

struct FaultCase {
  const char* name;
  const char* object;  // as the office's objects label themselves
  const char* member;
  int occurrence;    // 0: every such call
  bool outputSaved;  // the fault comes after the save
};

const FaultCase kFaultCases[] = {
    {"Open of the second workbook", "Workbooks", "Open", 2, false},
    {"a cell of the first workbook", "Range([名簿.xlsx]会員!B2)", "NumberFormatLocal", 1, false},
    {"SaveAs", "Workbook(Book1)", "SaveAs", 0, false},
    // Saved, the output workbook bears the file's name.
    {"Saved in the clean-up", "Workbook(tavlon.csv)", "Saved", 0, true},
    {"Close of the output in the clean-up", "Workbook(tavlon.csv)", "Close", 0, true},
    {"Quit in the clean-up", "Application", "Quit", 0, true},
};

TEST(CleanUp, AFailureAnywhereLeavesNoOfficeAndNoHalfWrittenOutput) {
  const testsupport::OfficeFinder ours = testsupport::OfficeFinder::StartedBy(getpid());
  const auto officesBefore = ours.Pids();
  for (const FaultCase& c : kFaultCases) {
    SCOPED_TRACE(c.name);
    testsupport::TempFolder folder;
    std::vector<merge::FileRow> rows;
    for (const char* sample : {"名簿.xlsx", "売上.xls"}) {
      fs::copy_file(fs::path(TAVLON_EXAMPLES_DIR) / sample, folder.Path() / sample);
      rows.push_back({sample, folder.Path().string()});
    }
    auto plan = std::make_shared<testsupport::FaultPlan>();
    plan->FailMember(c.object, c.member, {hresult::kException, "injected fault"}, c.occurrence);
    automation::ScopedServerRegistration use(
        "Excel.Application", testsupport::InjectFaults(
                                 [] { return libreoffice::CreateLibreOfficeApplication(); }, plan));
    {
      testsupport::ListRunHost host(rows, 1);  // CSV
      testsupport::RecordingRunView view;
      testsupport::ScriptedDialogs dialogs;
      merge::MergeState state;
      state.ExcelApp = automation::CreateOleObject("Excel.Application");
      try {
        merge::MergeEngine(state, host, view, dialogs).CallExcel();
        ADD_FAILURE() << "the run ended without the injected fault";
      } catch (const automation::EOleException& error) {
        // A fault met while a workbook is read is reported naming that workbook.
        EXPECT_TRUE(std::string(error.what()).ends_with("injected fault")) << error.what();
      }
    }
    // The run's objects are released: whatever failed, its office is gone.
    EXPECT_EQ(ours.Pids(), officesBefore);
    EXPECT_EQ(fs::exists(folder.Path() / "tavlon.csv"), c.outputSaved);
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.Path())) {
      const std::string name = entry.path().filename().string();
      EXPECT_TRUE(name == "名簿.xlsx" || name == "売上.xls" || name == "tavlon.csv")
          << "left in the output's folder: " << name;
    }
  }
}

}  // namespace
}  // namespace tavlon::endtoend
