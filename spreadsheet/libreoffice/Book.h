#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>

#include "spreadsheet/libreoffice/NumberFormats.h"
#include "spreadsheet/libreoffice/SheetStore.h"

namespace tavlon::libreoffice {

class Session;

// One worksheet of an open workbook: its name, its bounds and its cells.
class Sheet {
 public:
  Sheet(Session& session, css::uno::Reference<css::sheet::XSpreadsheet> sheet,
        std::unique_ptr<SheetStore> store);

  std::string Name();
  SheetStore& Cells() { return *store_; }
  // The number of rows and columns a sheet of this office has (1,048,576 and 16,384).
  std::int32_t RowLimit();
  std::int32_t ColumnLimit();

 private:
  void ReadLimits();

  Session& session_;
  css::uno::Reference<css::sheet::XSpreadsheet> sheet_;
  std::unique_ptr<SheetStore> store_;
  std::string name_;  // kept in the cached mode
  std::int32_t rowLimit_ = 0;
  std::int32_t columnLimit_ = 0;
};

// An open spreadsheet document. Once closed, every use raises an error that names it.
class Book {
 public:
  Book(Session& session, css::uno::Reference<css::lang::XComponent> document, std::string name);
  ~Book();

  const std::string& Name() const { return name_; }
  Session& Owner() { return session_; }

  // Throws EOleException when the workbook has been closed.
  void RequireOpen() const;
  std::int32_t SheetCount();
  // REQUIRES: 0 <= index < SheetCount().
  Sheet& SheetAt(std::int32_t index);
  NumberFormats& Formats() { return *formats_; }
  const css::uno::Reference<css::lang::XComponent>& Document() const { return document_; }

  // Sends every collected write of every sheet to the office.
  void Flush();
  // Marks the document as saved or not; closing never saves either way.
  void SetSaved(bool saved);
  // Writes the workbook to `path` in `formatCode`'s format (see DocumentSaver.h); the
  // workbook then bears the file's name.
  void SaveAs(const std::string& path, std::int32_t formatCode);
  // Closes the document without saving; nothing is written. Safe to call twice.
  void Close();
  bool IsClosed() const { return !document_.is(); }

 private:
  Session& session_;
  css::uno::Reference<css::lang::XComponent> document_;
  css::uno::Reference<css::sheet::XSpreadsheetDocument> spreadsheet_;
  std::string name_;
  std::unique_ptr<NumberFormats> formats_;
  std::vector<std::unique_ptr<Sheet>> sheets_;  // by index, made on first use
  std::int32_t sheetCount_ = -1;                // kept in the cached mode
};

}  // namespace tavlon::libreoffice
