#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "merge/automation/Dispatch.h"
#include "merge/automation/OleErrors.h"
#include "merge/automation/ServerRegistry.h"
#include "tests/support/FakeWorkbook.h"

namespace tavlon::testsupport {

struct LoggedArgument {
  automation::Variant value;  // for a by-reference argument, its value when the call began
  bool byRef = false;
};

// One invoke that reached the server, whether it succeeded or not.
struct LoggedCall {
  std::string object;  // the object's label, see FakeExcel
  std::string member;  // as the server spells it
  automation::InvokeKind kind = automation::InvokeKind::Get;
  std::vector<LoggedArgument> args;
  bool failed = false;
};

// "Worksheet([Book1]Sheet1).Cells prop(&Integer(1), Integer(3))": by-reference arguments
// carry "&"; a failed call ends in " !".
std::string Describe(const LoggedCall& call);

// What an injected failure raises: EOleException with this code and description.
struct Fault {
  automation::HResult code = automation::hresult::kException;
  std::string description;
};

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
// Members, as a spreadsheet application has them (kinds get/prop/set/call):
//   Application  WorkBooks get; EnableEvents get, set; Quit call
//   Workbooks    Add get (a new book "BookN" with one sheet "Sheet1"); Open call(path)
//   Workbook     Worksheets get, prop(index); Name get; Close call; Saved get, set;
//                SaveAs call(path, format)
//   Worksheets   Count get
//   Worksheet    Name get; UsedRange get; Cells prop(row, column)
//   Range        Rows, Columns get, prop(n); Count get; Row, Column get;
//                NumberFormatLocal, Value get, set (single cells only)
// A member invoked as another kind fails with kMemberNotFound, an unknown member's resolve
// with kUnknownName, a bad index with kBadIndex, a cell outside the sheet with kException.
// Every call on a workbook that was closed, or on anything fetched from it, fails with
// kDisconnected; after Quit every call fails with kServerUnavailable.
//
// Object labels in the log: "Application", "Workbooks", "Workbook(a.xls)",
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

  // Each call of the factory starts a new application object over the same data.
  automation::ServerFactory Factory();

  // The log. Resolves are counted, invokes listed.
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
};

}  // namespace tavlon::testsupport
