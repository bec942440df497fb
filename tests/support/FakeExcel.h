#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "merge/automation/Dispatch.h"
#include "merge/automation/OleErrors.h"
#include "merge/automation/ServerRegistry.h"
#include "tests/support/CallLog.h"
#include "tests/support/FakeWorkbook.h"
#include "tests/support/FaultInjection.h"

namespace tavlon::testsupport {

struct SaveRecord {
  std::string path;
  std::int32_t format = 0;
  FakeWorkbook contents;  // the workbook as it was when saved
};

namespace detail {
struct ServerCore;
}

// An in-memory spreadsheet application that serves Excel's members over workbooks the
// test builds, for tests that hold a caller to its exact calls and inject failures:
//
//   FakeExcel excel;
//   excel.AddFile("/data/a.xls", "a.xls").AddSheet("Sheet1").Set(1, 1, 42);
//   automation::ScopedServerRegistration use("Excel.Application", excel.Factory());
//   Variant app = automation::CreateOleObject("Excel.Application");
//
// It keeps the contract that tests/conformance holds both servers to. Members (a property
// is read by a get, with its arguments if any, and a writable one also set by a put; a
// method is called, or invoked as a get):
//   Application  property WorkBooks; writable EnableEvents; method Quit
//   Workbooks    method Add (a new book "BookN" with one sheet "Sheet1", saved);
//                method Open(path)
//   Workbook     property Worksheets, Worksheets(index); Name; writable Saved;
//                methods Close, SaveAs(path, format)
//   Worksheets   property Count
//   Worksheet    properties Name; UsedRange (the cells with a value; A1 on an empty
//                sheet); Cells(row, column); NextFilledCells(row, column) (the first cell
//                from there on in the row with a value or a format other than the general
//                one, alone, or with the empty cells of its format right of it; Empty when
//                none), unless WithoutFilledCells()
//   Range        properties Rows, Columns, Rows(n), Columns(n); Count; Row, Column;
//                Resize(rows, columns); writable NumberFormatLocal (every cell of the
//                range), Value (single cells only; an empty text makes an empty cell)
// A member invoked as another kind fails with kMemberNotFound, a wrong number of arguments
// with kBadParamCount, an unknown member's resolve with kUnknownName, a bad index with
// kBadIndex, a cell outside the sheet with kException. Every call on a workbook that was
// closed, or on anything fetched from it, fails with kDisconnected; after Quit every call
// fails with kServerUnavailable. SaveAs writes no file: it records the workbook.
//
// Calls are logged, and failures injected, by wrappers around the server (CallLog.h,
// FaultInjection.h) that the factory puts in front of it. Object labels in the log:
// "Application", "Workbooks", "Workbook(a.xls)",
// "Worksheets(a.xls)", "Worksheet([a.xls]Sheet1)", "Range([a.xls]Sheet1!C5:E7)", and
// "Rows(...)"/"Columns(...)" for a range's rows or columns.
//
// The objects handed out share the server's data, so they may outlive this object.
// Not thread-safe.
class FakeExcel {
 public:
  FakeExcel();
  ~FakeExcel();
  FakeExcel(const FakeExcel&) = delete;
  FakeExcel& operator=(const FakeExcel&) = delete;

  // Registers a workbook that Workbooks.Open(path) opens; an unregistered path fails like a
  // missing file. The reference stays valid for the server's lifetime.
  FakeWorkbook& AddFile(const std::string& path, std::string bookName);

  // Serves no Worksheet.NextFilledCells from now on, as Excel does not.
  void WithoutFilledCells();

  // Each call of the factory starts a new application object over the same data.
  automation::ServerFactory Factory();

  // The log. Resolves are counted, invokes listed, with members as the caller spelled them.
  const std::vector<LoggedCall>& Calls() const;
  std::vector<std::string> CallTexts() const;  // Describe() of each call
  std::size_t ResolveCount() const;
  void ClearLog();

  // Makes the n-th invoke from now on (1-based, counted like Calls()) fail.
  void FailCall(std::size_t n, Fault fault);
  // Makes calls of `member` (ignoring ASCII case) on the object labelled `object` fail:
  // only the occurrence-th such call (1-based), or every one when occurrence is 0.
  void FailMember(std::string object, std::string member, Fault fault, int occurrence = 0);

  const std::vector<std::string>& OpenedPaths() const;
  const std::vector<SaveRecord>& Saves() const;
  // The workbooks made by Workbooks.Add, in order.
  std::vector<const FakeWorkbook*> AddedWorkbooks() const;
  bool EventsEnabled() const;
  bool HasQuit() const;
  // Objects handed out and not yet released.
  int LiveObjects() const;

 private:
  std::shared_ptr<detail::ServerCore> core_;
  std::shared_ptr<CallLog> log_;
  std::shared_ptr<FaultPlan> faults_;
};

}  // namespace tavlon::testsupport
