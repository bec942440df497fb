#include "spreadsheet/libreoffice/DirectSheet.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <utility>

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/sheet/CellFlags.hpp>
#include <com/sun/star/sheet/XCellRangesQuery.hpp>
#include <com/sun/star/sheet/XSheetCellRanges.hpp>
#include <com/sun/star/sheet/XSheetOperation.hpp>
#include <com/sun/star/sheet/XUniqueCellFormatRangesSupplier.hpp>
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

  void SetFormatKeys(std::int32_t row, std::int32_t firstColumn, std::int32_t lastColumn,
                     std::int32_t key) override {
    ++writes_;
    Reference<css::beans::XPropertySet> cells(
        sheet_->getCellRangeByPosition(firstColumn, row, lastColumn, row), UNO_QUERY_THROW);
    cells->setPropertyValue("NumberFormat", css::uno::Any(key));
  }

  // From the office's own answers for the row's cells: those with content, and the groups
  // of cells of equal attributes.
  std::optional<spreadsheet::CellRun> NextFilledRun(std::int32_t row, std::int32_t column,
                                                    std::int32_t lastColumn,
                                                    std::int32_t plainKey) override {
    Reference<css::table::XCellRange> range =
        sheet_->getCellRangeByPosition(column, row, lastColumn, row);
    using namespace css::sheet::CellFlags;
    std::set<std::int32_t> contentColumns;
    for (const css::table::CellRangeAddress& address :
         Reference<css::sheet::XCellRangesQuery>(range, UNO_QUERY_THROW)
             ->queryContentCells(VALUE | DATETIME | STRING | FORMULA)
             ->getRangeAddresses()) {
      for (std::int32_t c = address.StartColumn; c <= address.EndColumn; ++c) {
        contentColumns.insert(c);
      }
    }
    // Stretches of one key, in column order.
    std::map<std::int32_t, std::pair<std::int32_t, std::int32_t>> keyRuns;  // first: last, key
    Reference<css::container::XIndexAccess> groups =
        Reference<css::sheet::XUniqueCellFormatRangesSupplier>(range, UNO_QUERY_THROW)
            ->getUniqueCellFormatRanges();
    for (std::int32_t g = 0; g < groups->getCount(); ++g) {
      Reference<css::sheet::XSheetCellRanges> group(groups->getByIndex(g), UNO_QUERY_THROW);
      std::int32_t key = 0;
      Reference<css::beans::XPropertySet>(group, UNO_QUERY_THROW)
          ->getPropertyValue("NumberFormat") >>= key;
      for (const css::table::CellRangeAddress& address : group->getRangeAddresses()) {
        keyRuns[address.StartColumn] = {address.EndColumn, key};
      }
    }
    // The key at `c` and the last column of its stretch (a cell of no range alone).
    const auto keyRunAt = [&](std::int32_t c) -> std::pair<std::int32_t, std::int32_t> {
      auto run = keyRuns.upper_bound(c);
      if (run == keyRuns.begin() || std::prev(run)->second.first < c) return {FormatKey(row, c), c};
      return {std::prev(run)->second.second, std::min(std::prev(run)->second.first, lastColumn)};
    };
    for (std::int32_t c = column; c <= lastColumn;) {
      const auto [key, stretchEnd] = keyRunAt(c);
      auto content = contentColumns.lower_bound(c);
      const std::int32_t nextContent = content == contentColumns.end() ? lastColumn + 1 : *content;
      if (nextContent == c) return spreadsheet::CellRun{c, c, key, true};
      std::int32_t last = std::min(stretchEnd, nextContent - 1);
      if (key == plainKey) {
        c = last + 1;
        continue;
      }
      while (last + 1 < nextContent) {
        const auto [nextKey, nextEnd] = keyRunAt(last + 1);
        if (nextKey != key) break;
        last = std::min(nextEnd, nextContent - 1);
      }
      return spreadsheet::CellRun{c, last, key, false};
    }
    return std::nullopt;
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
