#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>

#include "spreadsheet/libreoffice/OfficeNumberFormats.h"
#include "spreadsheet/libreoffice/ServerOptions.h"
#include "spreadsheet/model/CorrectedSheet.h"
#include "spreadsheet/model/Workbook.h"

namespace tavlon::libreoffice {

// One worksheet of an office document: its name, its bounds and its cells.
class OfficeSheet : public spreadsheet::Worksheet {
 public:
  OfficeSheet(css::uno::Reference<css::sheet::XSpreadsheet> sheet,
              std::unique_ptr<spreadsheet::SheetStore> store, bool keepName);

  std::string Name() override;
  spreadsheet::SheetStore& Cells() override { return *store_; }
  std::int32_t RowLimit() override;
  std::int32_t ColumnLimit() override;

 private:
  void ReadLimits();

  css::uno::Reference<css::sheet::XSpreadsheet> sheet_;
  std::unique_ptr<spreadsheet::SheetStore> store_;
  bool keepName_;
  std::string name_;
  std::int32_t rowLimit_ = 0;
  std::int32_t columnLimit_ = 0;
};

// A spreadsheet document open in the office of `session`. In the cached mode each sheet's
// cells are read in bulk on first use; in the direct mode every access is a remote call.
class OfficeBook : public spreadsheet::Workbook {
 public:
  OfficeBook(std::shared_ptr<Session> session, css::uno::Reference<css::lang::XComponent> document,
             std::string name, SheetAccess access);
  ~OfficeBook() override;

  const std::string& Name() const override { return name_; }
  bool IsClosed() const override { return !document_.is(); }
  std::int32_t SheetCount() override;
  OfficeSheet& SheetAt(std::int32_t index) override;
  spreadsheet::NumberFormatTable& Formats() override { return *formats_; }
  bool Saved() override;
  void SetSaved(bool saved) override;
  void SaveAs(const std::string& path, std::int32_t formatCode) override;
  void Close() override;

  // Makes the cells of the sheet named `sheetName` read as `corrections` say, for the values
  // that the office reads wrongly from a file. REQUIRES: no sheet has been used yet.
  void Correct(const std::string& sheetName, std::vector<spreadsheet::CellCorrection> corrections);

  const css::uno::Reference<css::lang::XComponent>& Document() const { return document_; }
  // Sends every collected write of every sheet to the office.
  void Flush();

 private:
  // Writes the first sheet to `path` in this process, from the collected cells, when the
  // format allows (SYLK, and CSV where every cell's format can be shown here): sending the
  // cells to the office only for its filter to write them back costs more than the whole
  // file. False when the office must write the file.
  bool SaveInThisProcess(const std::string& path, std::int32_t formatCode);
  // The writes taken by the sheets so far (see SheetStore::WriteCount).
  std::uint64_t WriteCount() const;
  std::unique_ptr<spreadsheet::SheetStore> MakeStore(
      const css::uno::Reference<css::sheet::XSpreadsheet>& sheet);

  // The office holding the document: its saves are watched there, even once the
  // application has gone on with a new office.
  std::shared_ptr<Session> session_;
  css::uno::Reference<css::lang::XComponent> document_;
  css::uno::Reference<css::sheet::XSpreadsheetDocument> spreadsheet_;
  std::string name_;
  SheetAccess access_;
  std::unique_ptr<OfficeNumberFormats> formats_;
  std::vector<std::unique_ptr<OfficeSheet>> sheets_;  // by index, made on first use
  std::int32_t sheetCount_ = -1;                      // kept in the cached mode
  std::map<std::string, std::vector<spreadsheet::CellCorrection>> corrections_;  // by sheet
  // WriteCount() when the workbook was last marked saved; nullopt when it has not been.
  std::optional<std::uint64_t> savedAtWriteCount_;
};

}  // namespace tavlon::libreoffice
