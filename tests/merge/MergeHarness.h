#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "merge/MergeEngine.h"
#include "merge/automation/Argument.h"
#include "merge/automation/OleErrors.h"
#include "tests/support/FakeExcel.h"
#include "tests/support/RecordingRun.h"
#include "tests/support/TempFolder.h"

namespace tavlon::merge::testing {

using testsupport::TempFolder;

// Everything a merge run needs, with the in-memory application registered as
// "Excel.Application" and started into state.ExcelApp.
struct MergeHarness {
  MergeHarness();

  // Registers a workbook in the temporary folder and lists it in the file list.
  testsupport::FakeWorkbook& AddListedBook(const std::string& name);
  std::string ListedPath(const std::string& name) const {
    return folder.Path().string() + "/" + name;
  }

  MergeEngine Engine(MergeOptions options = {}) {
    return MergeEngine(state, host, view, dialogs, std::move(options));
  }

  // For Xls2Xls alone: the output workbook added and `name` opened as SrcBook, the log
  // then cleared.
  void OpenForCopy(const std::string& name);

  // Sets StopRequested when the view records `event` for the occurrence-th time.
  void StopAt(const std::string& event, int occurrence = 1);

  // The output sheet as the application holds it now.
  const testsupport::FakeSheet& Output() const;

  testsupport::FakeExcel excel;
  automation::ScopedServerRegistration use{"Excel.Application", excel.Factory()};
  TempFolder folder;
  MergeState state;
  testsupport::ListRunHost host{{}, 0, &excel};
  testsupport::RecordingRunView view{&excel};
  testsupport::ScriptedDialogs dialogs;
};

// A sheet of `rows` x `columns` cells, cell (r, k) holding r * 10 + k with format "0.0".
testsupport::FakeSheet& FillSheet(testsupport::FakeSheet& sheet, int rows, int columns);

// The rows of a workbook's first sheet as FakeSheet::RowTexts gives them; none when no cell
// of it holds a value or a format.
std::vector<std::string> OutputRows(const testsupport::FakeWorkbook& book);
std::vector<std::string> OutputRows(const testsupport::FakeSheet& sheet);

// Options that leave out every workbook that fails, recording "path | message" of each in
// `reported` (which must outlive the run), as --keep-going does.
MergeOptions LeavingOutFailures(std::vector<std::string>& reported);

// Runs `call` and returns the automation error it raised; fails the test when none came.
automation::EOleException CatchOleError(const std::function<void()>& call);

}  // namespace tavlon::merge::testing
