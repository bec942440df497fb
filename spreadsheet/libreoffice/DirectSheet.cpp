#include "spreadsheet/libreoffice/DirectSheet.h"

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/sheet/CellFlags.hpp>
#include <com/sun/star/sheet/XCellRangesQuery.hpp>
#include <com/sun/star/sheet/XSheetOperation.hpp>
#include <com/sun/star/text/XText.hpp>

#include "spreadsheet/libreoffice/CellContent.h"
#include "spreadsheet/libreoffice/uno/UnoStrings.h"

namespace tavlon::libreoffice {
namespace {

using css::uno::Reference;
using css::uno::UNO_QUERY_THROW;

using spreadsheet::CellArea;
using spreadsheet::CellContent;

// Every access is a remote call on the cell; nothing is kept between calls.
class DirectSheet : public spreadsheet::SheetStore {
 public:
  explicit DirectSheet(Reference<css::sheet::XSpreadsheet> sheet) : sheet_(std::move(sheet)) {}

  std::optional<CellArea> ContentArea() override {
    return QueryContentArea(Reference<css::sheet::XCellRangesQuery>(sheet_, UNO_QUERY_THROW));
  }

  CellContent Content(std::int32_t row, std::int32_t column) override {
    return ReadCell(sheet_->getCellByPosition(column, row));
  }

  std::int32_t FormatKey(std::int32_t row, std::int32_t column) override {
    Reference<css::beans::XPropertySet> cell(sheet_->getCellByPosition(column, row),
                                             UNO_QUERY_THROW);
    std::int32_t key = 0;
    cell->getPropertyValue("NumberFormat") >>= key;
    return key;
  }

  void SetContent(std::int32_t row, std::int32_t column, const CellContent& content) override {
    ++writes_;
    if (!OfficeMayReformat(content)) return Write(row, column, content);
    std::int32_t key = FormatKey(row, column);
    Write(row, column, content);
    SetFormatKey(row, column, key);
  }

  void SetFormatKey(std::int32_t row, std::int32_t column, std::int32_t key) override {
    ++writes_;
    Reference<css::beans::XPropertySet> cell(sheet_->getCellByPosition(column, row),
                                             UNO_QUERY_THROW);
    cell->setPropertyValue("NumberFormat", css::uno::Any(key));
  }

  void Flush() override {}
  std::uint64_t WriteCount() const override { return writes_; }

 private:
  void Write(std::int32_t row, std::int32_t column, const CellContent& content) {
    Reference<css::table::XCell> cell = sheet_->getCellByPosition(column, row);
    switch (content.Kind()) {
      case automation::VariantKind::Double:
        cell->setValue(content.Double());
        break;
      case automation::VariantKind::Boolean:
        cell->setValue(content.Boolean() ? 1.0 : 0.0);
        break;
      case automation::VariantKind::String:
        // The cell's text is taken as it is, never read as a number or a formula.
        Reference<css::text::XText>(cell, UNO_QUERY_THROW)->setString(ToOUString(content.String()));
        break;
      case automation::VariantKind::Error:
        cell->setFormula(ErrorFormula(content.Error()));
        break;
      default: {
        using namespace css::sheet::CellFlags;
        Reference<css::sheet::XSheetOperation>(cell, UNO_QUERY_THROW)
            ->clearContents(VALUE | DATETIME | STRING | FORMULA);
        break;
      }
    }
  }

  Reference<css::sheet::XSpreadsheet> sheet_;
  std::uint64_t writes_ = 0;
};

}  // namespace

std::unique_ptr<spreadsheet::SheetStore> MakeDirectSheet(
    Reference<css::sheet::XSpreadsheet> sheet) {
  return std::make_unique<DirectSheet>(std::move(sheet));
}

}  // namespace tavlon::libreoffice
