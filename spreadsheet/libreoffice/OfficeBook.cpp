#include "spreadsheet/libreoffice/OfficeBook.h"

#include <filesystem>

#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XCellRangesQuery.hpp>
#include <com/sun/star/util/CloseVetoException.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XModifiable.hpp>
#include <com/sun/star/util/XNumberFormatsSupplier.hpp>

#include "spreadsheet/cache/CachedSheet.h"
#include "spreadsheet/libreoffice/CellContent.h"
#include "spreadsheet/libreoffice/CsvSheetSaver.h"
#include "spreadsheet/libreoffice/DirectSheet.h"
#include "spreadsheet/libreoffice/DocumentLoader.h"
#include "spreadsheet/libreoffice/DocumentSaver.h"
#include "spreadsheet/libreoffice/EnglishFormatCodes.h"
#include "spreadsheet/libreoffice/OfficeBulkCells.h"
#include "spreadsheet/libreoffice/SylkSheetSaver.h"
#include "spreadsheet/libreoffice/uno/UnoStrings.h"

namespace tavlon::libreoffice {
namespace {

using css::uno::Reference;
using css::uno::UNO_QUERY_THROW;

}  // namespace

OfficeSheet::OfficeSheet(Reference<css::sheet::XSpreadsheet> sheet,
                         std::unique_ptr<spreadsheet::SheetStore> store, bool keepName)
    : sheet_(std::move(sheet)), store_(std::move(store)), keepName_(keepName) {}

std::string OfficeSheet::Name() {
  if (keepName_ && !name_.empty()) return name_;
  std::string name = ToUtf8(Reference<css::container::XNamed>(sheet_, UNO_QUERY_THROW)->getName());
  if (keepName_) name_ = name;
  return name;
}

void OfficeSheet::ReadLimits() {
  if (rowLimit_ > 0) return;
  css::table::CellRangeAddress whole =
      Reference<css::sheet::XCellRangeAddressable>(sheet_, UNO_QUERY_THROW)->getRangeAddress();
  rowLimit_ = whole.EndRow + 1;
  columnLimit_ = whole.EndColumn + 1;
}

std::int32_t OfficeSheet::RowLimit() {
  ReadLimits();
  return rowLimit_;
}

std::int32_t OfficeSheet::ColumnLimit() {
  ReadLimits();
  return columnLimit_;
}

OfficeBook::OfficeBook(std::shared_ptr<Session> session, Reference<css::lang::XComponent> document,
                       std::string name, SheetAccess access)
    : session_(std::move(session)),
      document_(std::move(document)),
      spreadsheet_(document_, UNO_QUERY_THROW),
      name_(std::move(name)),
      access_(access) {
  Reference<css::util::XNumberFormatsSupplier> supplier(document_, UNO_QUERY_THROW);
  formats_ = std::make_unique<OfficeNumberFormats>(supplier->getNumberFormats(),
                                                   access_ == SheetAccess::Cached);
}

OfficeBook::~OfficeBook() = default;

std::int32_t OfficeBook::SheetCount() {
  RequireOpen();
  if (sheetCount_ >= 0) return sheetCount_;
  Reference<css::container::XIndexAccess> sheets(spreadsheet_->getSheets(), UNO_QUERY_THROW);
  std::int32_t count = sheets->getCount();
  if (access_ == SheetAccess::Cached) sheetCount_ = count;
  return count;
}

OfficeSheet& OfficeBook::SheetAt(std::int32_t index) {
  RequireOpen();
  if (sheets_.size() <= static_cast<std::size_t>(index)) {
    sheets_.resize(static_cast<std::size_t>(index) + 1);
  }
  std::unique_ptr<OfficeSheet>& sheet = sheets_[static_cast<std::size_t>(index)];
  if (!sheet) {
    Reference<css::container::XIndexAccess> sheets(spreadsheet_->getSheets(), UNO_QUERY_THROW);
    Reference<css::sheet::XSpreadsheet> remote(sheets->getByIndex(index), UNO_QUERY_THROW);
    std::unique_ptr<spreadsheet::SheetStore> store = MakeStore(remote);
    if (!corrections_.empty()) {
      auto found = corrections_.find(
          ToUtf8(Reference<css::container::XNamed>(remote, UNO_QUERY_THROW)->getName()));
      if (found != corrections_.end()) {
        store = spreadsheet::MakeCorrectedSheet(std::move(store), found->second);
      }
    }
    sheet = std::make_unique<OfficeSheet>(remote, std::move(store), access_ == SheetAccess::Cached);
  }
  return *sheet;
}

void OfficeBook::Correct(const std::string& sheetName,
                         std::vector<spreadsheet::CellCorrection> corrections) {
  std::vector<spreadsheet::CellCorrection>& kept = corrections_[sheetName];
  kept.insert(kept.end(), std::make_move_iterator(corrections.begin()),
              std::make_move_iterator(corrections.end()));
}

std::unique_ptr<spreadsheet::SheetStore> OfficeBook::MakeStore(
    const Reference<css::sheet::XSpreadsheet>& sheet) {
  if (access_ == SheetAccess::Direct) return MakeDirectSheet(sheet);
  std::optional<spreadsheet::CellArea> area =
      QueryContentArea(Reference<css::sheet::XCellRangesQuery>(sheet, UNO_QUERY_THROW));
  return spreadsheet::MakeCachedSheet(
      MakeOfficeBulkCells(sheet,
                          Reference<css::lang::XMultiServiceFactory>(document_, UNO_QUERY_THROW)),
      area);
}

void OfficeBook::Flush() {
  RequireOpen();
  WithActionsLocked(document_, [this] {
    for (std::unique_ptr<OfficeSheet>& sheet : sheets_) {
      if (sheet) sheet->Cells().Flush();
    }
  });
}

std::uint64_t OfficeBook::WriteCount() const {
  std::uint64_t writes = 0;
  for (const std::unique_ptr<OfficeSheet>& sheet : sheets_) {
    if (sheet) writes += sheet->Cells().WriteCount();
  }
  return writes;
}

bool OfficeBook::Saved() {
  RequireOpen();
  // Saved and not written to since: the writes still collected, if any, are in the file.
  if (savedAtWriteCount_ == WriteCount()) return true;
  // Writes still collected would make the document modified once sent.
  Flush();
  return !Reference<css::util::XModifiable>(document_, UNO_QUERY_THROW)->isModified();
}

void OfficeBook::SetSaved(bool saved) {
  RequireOpen();
  Reference<css::util::XModifiable>(document_, UNO_QUERY_THROW)->setModified(!saved);
  savedAtWriteCount_ = saved ? std::optional(WriteCount()) : std::nullopt;
}

bool OfficeBook::SaveInThisProcess(const std::string& path, std::int32_t formatCode) {
  // Only the cached mode holds the cells here; the direct mode keeps the office's writers,
  // the reference that these are held to.
  if (access_ != SheetAccess::Cached) return false;
  switch (formatCode) {
    case kFormatSylk: {
      EnglishFormatCodes codes(
          Reference<css::util::XNumberFormatsSupplier>(document_, UNO_QUERY_THROW)
              ->getNumberFormats());
      SaveSheetAsSylk(
          SheetAt(0).Cells(), [&codes](std::int32_t key) { return codes.Of(key); }, path);
      return true;
    }
    case kFormatCsv:
      return SaveSheetAsCsv(SheetAt(0).Cells(), *formats_, path);
    default:
      return false;
  }
}

void OfficeBook::SaveAs(const std::string& path, std::int32_t formatCode) {
  RequireOpen();
  if (!SaveInThisProcess(path, formatCode)) {
    Flush();
    SaveDocument(*session_, document_, path, formatCode);
  }
  // The office writes a copy: the document itself has been saved only in Excel's sense.
  SetSaved(true);
  name_ = std::filesystem::path(path).filename().string();
}

void OfficeBook::Close() {
  if (IsClosed()) return;
  Reference<css::lang::XComponent> document = std::move(document_);
  document_.clear();
  sheets_.clear();
  spreadsheet_.clear();
  // Collected writes are dropped with the document: closing never saves.
  try {
    Reference<css::util::XCloseable>(document, UNO_QUERY_THROW)->close(true);
  } catch (const css::util::CloseVetoException&) {
    document->dispose();
  }
}

}  // namespace tavlon::libreoffice
