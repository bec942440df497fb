// The run's clean-up against the real office, with a failure injected into a chosen call of
// the run or of the clean-up itself (tests/support/FaultInjection.h wraps the office as it
// wraps the in-memory server): whichever call fails, the error names its cause, nothing
// half-written is left where the output goes, and no office outlives the run, whether the
// run started one (for an .xls workbook) or never needed one (.xlsx workbooks alone).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "merge/MergeEngine.h"
#include "merge/automation/OleErrors.h"
#include "merge/automation/ServerRegistry.h"
#include "spreadsheet/libreoffice/ServerOptions.h"
#include "spreadsheet/libreoffice/process/RunningOffices.h"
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

// The workbooks of a run: each a sample and the name it is copied under.
struct Input {
  const char* sample;
  const char* name;
};
const std::vector<Input> kInputSets[] = {
    {{"名簿.xlsx", "名簿.xlsx"}, {"売上.xls", "売上.xls"}},
    {{"名簿.xlsx", "名簿.xlsx"}, {"名簿.xlsx", "名簿の写し.xlsx"}},
};

TEST(CleanUp, AFailureAnywhereLeavesNoOfficeAndNoHalfWrittenOutput) {
  const testsupport::OfficeFinder ours = testsupport::OfficeFinder::StartedBy(getpid());
  const auto officesBefore = ours.Pids();
  // The offices' profiles go into a temporary folder of this test alone, where any left
  // behind is seen.
  const testsupport::TempFolder profiles;
  const testsupport::ScopedTmpDir tmpDir(profiles.Path());
  for (const std::vector<Input>& inputs : kInputSets) {
    for (const FaultCase& c : kFaultCases) {
      SCOPED_TRACE(std::string(c.name) + ", second workbook " + inputs.back().name);
      testsupport::TempFolder folder;
      std::vector<merge::FileRow> rows;
      std::vector<std::string> kept = {"tavlon.csv"};
      for (const Input& input : inputs) {
        fs::copy_file(fs::path(TAVLON_EXAMPLES_DIR) / input.sample, folder.Path() / input.name);
        rows.push_back({input.name, folder.Path().string()});
        kept.push_back(input.name);
      }
      auto plan = std::make_shared<testsupport::FaultPlan>();
      plan->FailMember(c.object, c.member, {hresult::kException, "injected fault"}, c.occurrence);
      automation::ScopedServerRegistration use(
          "Excel.Application",
          testsupport::InjectFaults([] { return libreoffice::CreateLibreOfficeApplication(); },
                                    plan));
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
      // The run's objects are released: whatever failed, its office is gone, and so is its
      // profile.
      EXPECT_EQ(ours.Pids(), officesBefore);
      EXPECT_EQ(libreoffice::ProfileFoldersIn(profiles.Path()), std::vector<fs::path>{});
      EXPECT_EQ(fs::exists(folder.Path() / "tavlon.csv"), c.outputSaved);
      for (const fs::directory_entry& entry : fs::directory_iterator(folder.Path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_NE(std::find(kept.begin(), kept.end(), name), kept.end())
            << "left in the output's folder: " << name;
      }
    }
  }
}

}  // namespace
}  // namespace tavlon::endtoend
