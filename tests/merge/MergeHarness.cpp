#include "tests/merge/MergeHarness.h"

#include <gtest/gtest.h>

#include <memory>

namespace tavlon::merge::testing {

using automation::ByRef;

MergeHarness::MergeHarness() { state.ExcelApp = automation::CreateOleObject("Excel.Application"); }

testsupport::FakeWorkbook& MergeHarness::AddListedBook(const std::string& name) {
  host.Add({name, folder.Path().string()});
  return excel.AddFile(ListedPath(name), name);
}

void MergeHarness::OpenForCopy(const std::string& name) {
  state.OutBook = state.ExcelApp.Get("WorkBooks").Get("Add");
  std::string path = ListedPath(name);
  state.SrcBook = state.ExcelApp.Get("WorkBooks").Call("Open", {ByRef(path)});
  excel.ClearLog();
}

void MergeHarness::StopAt(const std::string& event, int occurrence) {
  auto seen = std::make_shared<int>(0);
  view.OnEvent = [this, event, occurrence, seen](const std::string& text) {
    if (text == event && ++*seen == occurrence) state.StopRequested = 1;
  };
}

const testsupport::FakeSheet& MergeHarness::Output() const {
  return excel.AddedWorkbooks().at(0)->sheets.at(0);
}

testsupport::FakeSheet& FillSheet(testsupport::FakeSheet& sheet, int rows, int columns) {
  for (int r = 1; r <= rows; ++r) {
    for (int k = 1; k <= columns; ++k) sheet.Set(r, k, r * 10 + k, "0.0");
  }
  return sheet;
}

std::vector<std::string> OutputRows(const testsupport::FakeWorkbook& book) {
  return OutputRows(book.sheets.at(0));
}

std::vector<std::string> OutputRows(const testsupport::FakeSheet& sheet) {
  if (sheet.cells.empty()) return {};
  return sheet.RowTexts();
}

MergeOptions LeavingOutFailures(std::vector<std::string>& reported) {
  MergeOptions options;
  options.OnWorkbookFailed = [&reported](const std::string& path, const std::exception& error) {
    reported.push_back(path + " | " + error.what());
    return true;
  };
  return options;
}

automation::EOleException CatchOleError(const std::function<void()>& call) {
  try {
    call();
  } catch (const automation::EOleException& error) {
    return error;
  }
  ADD_FAILURE() << "no automation error was raised";
  return automation::EOleException(0, {}, "none");
}

}  // namespace tavlon::merge::testing
