#include "spreadsheet/libreoffice/Book.h"

#include <filesystem>

#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNamed.hpp>
#include <com/sun/star/document/XActionLockable.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/util/CloseVetoException.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XModifiable.hpp>
#include <com/sun/star/util/XNumberFormatsSupplier.hpp>

#include "spreadsheet/libreoffice/DocumentSaver.h"
#include "spreadsheet/libreoffice/Session.h"
#include "spreadsheet/libreoffice/UnoStrings.h"

namespace tavlon::libreoffice {

using css::uno::Reference;
using css::uno::UNO_QUERY_THROW;

Sheet::Sheet(Session& session, Reference<css::sheet::XSpreadsheet> sheet,
             std::unique_ptr<SheetStore> store)
    : session_(session), sheet_(std::move(sheet)), store_(std::move(store)) {}

std::string Sheet::Name() {
  bool keep = session_.Options().sheetAccess == SheetAccess::Cached;
  if (keep && !name_.empty()) return name_;
  std::string name = ToUtf8(Reference<css::container::XNamed>(sheet_, UNO_QUERY_THROW)->getName());
  if (keep) name_ = name;
  return name;
}

void Sheet::ReadLimits() {
  if (rowLimit_ > 0) return;
  css::table::CellRangeAddress whole =
      Reference<css::sheet::XCellRangeAddressable>(sheet_, UNO_QUERY_THROW)->getRangeAddress();
  rowLimit_ = whole.EndRow + 1;
  columnLimit_ = whole.EndColumn + 1;
}

std::int32_t Sheet::RowLimit() {
  ReadLimits();
  return rowLimit_;
}

std::int32_t Sheet::ColumnLimit() {
  ReadLimits();
  return columnLimit_;
}

Book::Book(Session& session, Reference<css::lang::XComponent> document, std::string name)
    : session_(session),
      document_(std::move(document)),
      spreadsheet_(document_, UNO_QUERY_THROW),
      name_(std::move(name)) {
  Reference<css::util::XNumberFormatsSupplier> supplier(document_, UNO_QUERY_THROW);
  formats_ = std::make_unique<NumberFormats>(supplier->getNumberFormats(),
                                             session_.Options().sheetAccess == SheetAccess::Cached);
}

Book::~Book() = default;

void Book::RequireOpen() const {
  if (IsClosed()) Fail("the workbook " + Quoted(name_) + " has been closed");
}

std::int32_t Book::SheetCount() {
  RequireOpen();
  if (sheetCount_ >= 0) return sheetCount_;
  Reference<css::container::XIndexAccess> sheets(spreadsheet_->getSheets(), UNO_QUERY_THROW);
  std::int32_t count = sheets->getCount();
  if (session_.Options().sheetAccess == SheetAccess::Cached) sheetCount_ = count;
  return count;
}

Sheet& Book::SheetAt(std::int32_t index) {
  RequireOpen();
  if (sheets_.size() <= static_cast<std::size_t>(index)) {
    sheets_.resize(static_cast<std::size_t>(index) + 1);
  }
  std::unique_ptr<Sheet>& sheet = sheets_[static_cast<std::size_t>(index)];
  if (!sheet) {
    Reference<css::container::XIndexAccess> sheets(spreadsheet_->getSheets(), UNO_QUERY_THROW);
    Reference<css::sheet::XSpreadsheet> remote(sheets->getByIndex(index), UNO_QUERY_THROW);
    std::unique_ptr<SheetStore> store =
        session_.Options().sheetAccess == SheetAccess::Cached
            ? MakeCachedSheet(
                  remote, Reference<css::lang::XMultiServiceFactory>(document_, UNO_QUERY_THROW))
            : MakeDirectSheet(remote);
    sheet = std::make_unique<Sheet>(session_, remote, std::move(store));
  }
  return *sheet;
}

void Book::Flush() {
  RequireOpen();
  // Locked, the office fits the row heights to the new texts and formats once at the end
  // instead of after every bulk write.
  Reference<css::document::XActionLockable> lockable(document_, UNO_QUERY_THROW);
  lockable->addActionLock();
  try {
    for (std::unique_ptr<Sheet>& sheet : sheets_) {
      if (sheet) sheet->Cells().Flush();
    }
  } catch (...) {
    lockable->removeActionLock();
    throw;
  }
  lockable->removeActionLock();
}

void Book::SetSaved(bool saved) {
  RequireOpen();
  Reference<css::util::XModifiable>(document_, UNO_QUERY_THROW)->setModified(!saved);
}

void Book::SaveAs(const std::string& path, std::int32_t formatCode) {
  RequireOpen();
  Flush();
  SaveDocument(document_, path, formatCode);
  name_ = std::filesystem::path(path).filename().string();
}

void Book::Close() {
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
