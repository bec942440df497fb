#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "spreadsheet/model/SheetStore.h"

// What the object model serves its members from: workbooks, their sheets, cells and number
// formats, wherever they come from. The model's objects hold these and nothing else.
namespace tavlon::spreadsheet {

// Kinds of number formats, as flags (a date-time format is both kDate and kTime).
namespace formatkind {
inline constexpr std::int16_t kDate = 2;
inline constexpr std::int16_t kTime = 4;
inline constexpr std::int16_t kDateTime = kDate | kTime;
inline constexpr std::int16_t kCurrency = 8;
inline constexpr std::int16_t kNumber = 16;
inline constexpr std::int16_t kLogical = 1024;
}  // namespace formatkind

// The number formats of one workbook: keys (what cells hold) to format codes and back.
class NumberFormatTable {
 public:
  virtual ~NumberFormatTable() = default;

  // The format code of `key`, as the workbook's locale writes it.
  virtual std::string Code(std::int32_t key) = 0;
  // The kind flags of `key` (formatkind).
  virtual std::int16_t Kind(std::int32_t key) = 0;
  // The key of `code`, added when it is new. Throws EOleException when the code cannot be
  // read.
  virtual std::int32_t Key(const std::string& code) = 0;
  // The key of the standard format of a kind (formatkind); kNumber is the general format.
  virtual std::int32_t StandardKey(std::int16_t kind) = 0;
};

// One worksheet of an open workbook.
class Worksheet {
 public:
  virtual ~Worksheet() = default;

  virtual std::string Name() = 0;
  virtual SheetStore& Cells() = 0;
  // The number of rows and columns a sheet has (1,048,576 and 16,384).
  virtual std::int32_t RowLimit() = 0;
  virtual std::int32_t ColumnLimit() = 0;
};

// An open workbook. Once closed, every use but Name and IsClosed raises an error that names
// it.
class Workbook {
 public:
  virtual ~Workbook() = default;

  virtual const std::string& Name() const = 0;
  virtual bool IsClosed() const = 0;
  // Throws EOleException(RPC_E_DISCONNECTED) when the workbook has been closed.
  void RequireOpen() const;

  virtual std::int32_t SheetCount() = 0;
  // REQUIRES: 0 <= index < SheetCount().
  virtual Worksheet& SheetAt(std::int32_t index) = 0;
  virtual NumberFormatTable& Formats() = 0;

  // Whether the workbook counts as saved; closing never saves either way.
  virtual bool Saved() = 0;
  virtual void SetSaved(bool saved) = 0;
  // Writes the workbook to `path` in the format of Excel's code `formatCode` (2 SYLK, 6 CSV,
  // -4143 Excel 97, 51 Excel 2007 .xlsx, 60 OpenDocument .ods); the workbook then bears the
  // file's name. Throws EOleException, naming the file, when it cannot be written or the
  // format cannot hold the content.
  virtual void SaveAs(const std::string& path, std::int32_t formatCode) = 0;
  // Closes the workbook without saving. Safe to call twice.
  virtual void Close() = 0;
};

// The application behind the objects: opens and adds workbooks, and ends.
class Backend {
 public:
  virtual ~Backend() = default;

  // Precondition of every member call. Throws EOleException when the application can no
  // longer serve: RPC_S_SERVER_UNAVAILABLE once it has quit.
  virtual void Require() = 0;
  // Opens the workbook at `path` for reading. Throws EOleException, naming the file, when
  // it cannot be opened.
  virtual std::shared_ptr<Workbook> Open(const std::string& path) = 0;
  // A new, empty workbook with one sheet, named "Book<n>".
  virtual std::shared_ptr<Workbook> Add() = 0;
  // Closes every open workbook and ends the application. Later calls raise an error. Safe
  // to call twice.
  virtual void Quit() = 0;

  // Called from a catch block while a member was being served (`action` says which, as
  // "serve Range.Value"): throws the EOleException a user sees for the source's own
  // exception; returns when the exception is not the source's.
  virtual void FailForCurrentException(const std::string& action) = 0;
};

}  // namespace tavlon::spreadsheet
