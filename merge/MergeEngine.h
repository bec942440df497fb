#pragma once

#include <cstdint>

#include "merge/Dialogs.h"
#include "merge/MergeState.h"
#include "merge/RunHost.h"
#include "merge/RunView.h"

namespace tavlon::merge {

// The merge run: creates the output workbook, copies every kept row of every sheet of
// every listed workbook into its first sheet, saves it and ends the application.
// Talks to the spreadsheet application only through the automation layer, and to the
// screen only through the run view and the dialogs. All references must outlive it.
class MergeEngine {
 public:
  MergeEngine(MergeState& state, RunHost& host, RunView& view, Dialogs& dialogs);

  // The whole run. REQUIRES: state.ExcelApp holds the application; host lists at least
  // one file. Every error of the run passes on after the clean-up (output closed unsaved,
  // application told to quit, end requested); an error in the clean-up ends it there and
  // passes on instead.
  void CallExcel();

  // Copies every sheet of state.SrcBook into the first sheet of state.OutBook from row
  // `OutRow` on; on return OutRow is the next free row. Errors pass straight through.
  void Xls2Xls(std::int32_t& OutRow);

  // Saves state.OutBook beside the first listed file, asking for a name through the save
  // dialog only when that file exists.
  void FinishOutput();

 private:
  MergeState& state_;
  RunHost& host_;
  RunView& view_;
  Dialogs& dialogs_;
};

}  // namespace tavlon::merge
