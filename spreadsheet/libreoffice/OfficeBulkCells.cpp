#include "spreadsheet/libreoffice/OfficeBulkCells.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/sheet/CellFlags.hpp>
#include <com/sun/star/sheet/FormulaResult.hpp>
#include <com/sun/star/sheet/XCellRangeAddressable.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XCellRangesQuery.hpp>
#include <com/sun/star/sheet/XSheetCellRangeContainer.hpp>
#include <com/sun/star/sheet/XSheetCellRanges.hpp>
#include <com/sun/star/sheet/XUniqueCellFormatRangesSupplier.hpp>

#include "spreadsheet/cache/FormatRectangles.h"
#include "spreadsheet/libreoffice/CellContent.h"
#include "spreadsheet/libreoffice/DocumentLoader.h"
#include "spreadsheet/libreoffice/uno/UnoStrings.h"

namespace tavlon::libreoffice {
namespace {

using automation::VariantKind;
using css::uno::Any;
using css::uno::Reference;
using css::uno::Sequence;
using css::uno::UNO_QUERY_THROW;
using spreadsheet::CellArea;

// Rows read by one bulk call: with the 16,384 columns of a sheet at most, a call carries a
// bounded number of cells.
constexpr std::int32_t kBandRows = 4096;

CellArea AreaOf(const css::table::CellRangeAddress& address) {
  return CellArea{address.StartRow, address.StartColumn, address.EndRow, address.EndColumn};
}

class OfficeBulkCells : public spreadsheet::BulkCells {
 public:
  OfficeBulkCells(Reference<css::sheet::XSpreadsheet> sheet,
                  Reference<css::lang::XMultiServiceFactory> document)
      : sheet_(std::move(sheet)), document_(std::move(document)) {}

  void ReadContents(
      const CellArea& area,
      const std::function<void(std::int32_t, std::int32_t, CellContent)>& take) override {
    Reference<css::sheet::XCellRangesQuery> query(
        sheet_->getCellRangeByPosition(area.firstColumn, area.firstRow, area.lastColumn,
                                       area.lastRow),
        UNO_QUERY_THROW);
    using namespace css::sheet::CellFlags;
    const Sequence<css::table::CellRangeAddress> content =
        query->queryContentCells(VALUE | DATETIME | STRING | FORMULA)->getRangeAddresses();
    ReadBands(content, take);
    // The data array gives nothing for an error: errors are asked for one by one.
    for (const css::table::CellRangeAddress& address :
         query->queryFormulaCells(css::sheet::FormulaResult::ERROR)->getRangeAddresses()) {
      for (std::int32_t r = address.StartRow; r <= address.EndRow; ++r) {
        for (std::int32_t c = address.StartColumn; c <= address.EndColumn; ++c) {
          std::int32_t error = sheet_->getCellByPosition(c, r)->getError();
          take(r, c, ErrorFromOffice(static_cast<std::uint16_t>(error)));
        }
      }
    }
  }

  void ReadFormatRuns(
      std::int32_t row, std::int32_t firstColumn, std::int32_t lastColumn,
      const std::function<bool(std::int32_t, std::int32_t, std::int32_t)>& take) override {
    if (!groups_) groups_.emplace(ReadFormatGroups());
    groups_->Runs(
        row, firstColumn, lastColumn,
        [this](std::int32_t r, std::int32_t c) { return CellFormatKey(r, c); }, take);
  }

  void WriteContents(
      const CellArea& area,
      const std::function<const CellContent&(std::int32_t, std::int32_t)>& content) override {
    std::vector<std::pair<std::int32_t, std::int32_t>> errorCells;
    Sequence<Sequence<Any>> data(area.lastRow - area.firstRow + 1);
    Sequence<Any>* rowOut = data.getArray();
    for (std::int32_t r = area.firstRow; r <= area.lastRow; ++r, ++rowOut) {
      *rowOut = Sequence<Any>(area.lastColumn - area.firstColumn + 1);
      Any* out = rowOut->getArray();
      for (std::int32_t c = area.firstColumn; c <= area.lastColumn; ++c, ++out) {
        const CellContent& cell = content(r, c);
        // In a data array an empty text makes an empty cell (void would make #N/A), and a
        // text is stored as it is, never read as a number or a formula.
        switch (cell.Kind()) {
          case VariantKind::Double:
            *out <<= cell.Double();
            break;
          case VariantKind::Boolean:
            *out <<= cell.Boolean() ? 1.0 : 0.0;
            break;
          case VariantKind::String:
            *out <<= ToOUString(cell.String());
            break;
          default:
            *out <<= rtl::OUString();
            if (cell.Kind() == VariantKind::Error) errorCells.emplace_back(r, c);
        }
      }
    }
    Reference<css::sheet::XCellRangeData>(
        sheet_->getCellRangeByPosition(area.firstColumn, area.firstRow, area.lastColumn,
                                       area.lastRow),
        UNO_QUERY_THROW)
        ->setDataArray(data);
    for (auto [r, c] : errorCells) {
      sheet_->getCellByPosition(c, r)->setFormula(ErrorFormula(content(r, c).Error()));
    }
  }

  // A number format never makes a row taller: the office's fitting of row heights, which it
  // would run again for every row a format touches, stays off while the formats go out.
  void WriteFormats(const std::map<std::int32_t, std::vector<CellArea>>& areasByKey) override {
    WithRowHeightsUnfitted(Reference<css::lang::XComponent>(document_, UNO_QUERY_THROW), [&] {
      for (const auto& [key, areas] : areasByKey) WriteFormat(key, areas);
    });
  }

  // The office gives a text that would read as a number or a formula the text format "@",
  // and an error formula a format of its result.
  bool FormatMayChange(const CellContent& content) const override {
    return OfficeMayReformat(content);
  }

 private:
  // Each group holds the cells of the whole sheet that share all their attributes, the
  // format among them: a few calls tell the format of every cell.
  spreadsheet::FormatRectangles ReadFormatGroups() {
    std::vector<std::pair<CellArea, std::int32_t>> rectangles;
    Reference<css::sheet::XUniqueCellFormatRangesSupplier> supplier(sheet_, UNO_QUERY_THROW);
    Reference<css::container::XIndexAccess> groups = supplier->getUniqueCellFormatRanges();
    std::int32_t groupCount = groups->getCount();
    for (std::int32_t g = 0; g < groupCount; ++g) {
      Reference<css::sheet::XSheetCellRanges> group(groups->getByIndex(g), UNO_QUERY_THROW);
      std::int32_t key = 0;
      Reference<css::beans::XPropertySet>(group, UNO_QUERY_THROW)
          ->getPropertyValue("NumberFormat") >>= key;
      for (const css::table::CellRangeAddress& address : group->getRangeAddresses()) {
        rectangles.emplace_back(AreaOf(address), key);
      }
    }
    return spreadsheet::FormatRectangles(std::move(rectangles));
  }

  // The format of a cell that no group holds, asked once.
  std::int32_t CellFormatKey(std::int32_t row, std::int32_t column) {
    auto [known, added] = cellKeys_.try_emplace({row, column}, 0);
    if (!added) return known->second;
    Reference<css::beans::XPropertySet> cell(sheet_->getCellByPosition(column, row),
                                             UNO_QUERY_THROW);
    cell->getPropertyValue("NumberFormat") >>= known->second;
    return known->second;
  }

  // Reads the cells of `content` (the office's rectangles of cells with content) a band of
  // rows at a time: one data array per band over the columns its rectangles span, so that
  // the calls are few and each carries a bounded number of cells, and rows without content
  // cost nothing. The data array gives an empty text for an empty cell: only the cells of
  // the rectangles take their value from it.
  void ReadBands(const Sequence<css::table::CellRangeAddress>& content,
                 const std::function<void(std::int32_t, std::int32_t, CellContent)>& take) {
    std::map<std::int32_t, std::vector<CellArea>> bands;  // by band number
    for (const css::table::CellRangeAddress& address : content) {
      for (std::int32_t band = address.StartRow / kBandRows; band <= address.EndRow / kBandRows;
           ++band) {
        CellArea part = AreaOf(address);
        part.firstRow = std::max(part.firstRow, band * kBandRows);
        part.lastRow = std::min(part.lastRow, band * kBandRows + kBandRows - 1);
        bands[band].push_back(part);
      }
    }
    for (const auto& [band, parts] : bands) {
      CellArea bounds = parts.front();
      for (const CellArea& part : parts) {
        bounds.firstRow = std::min(bounds.firstRow, part.firstRow);
        bounds.lastRow = std::max(bounds.lastRow, part.lastRow);
        bounds.firstColumn = std::min(bounds.firstColumn, part.firstColumn);
        bounds.lastColumn = std::max(bounds.lastColumn, part.lastColumn);
      }
      Sequence<Sequence<Any>> data =
          Reference<css::sheet::XCellRangeData>(
              sheet_->getCellRangeByPosition(bounds.firstColumn, bounds.firstRow, bounds.lastColumn,
                                             bounds.lastRow),
              UNO_QUERY_THROW)
              ->getDataArray();
      for (const CellArea& part : parts) {
        for (std::int32_t r = part.firstRow; r <= part.lastRow; ++r) {
          const Sequence<Any>& values = data[r - bounds.firstRow];
          for (std::int32_t c = part.firstColumn; c <= part.lastColumn; ++c) {
            const Any& value = values[c - bounds.firstColumn];
            double number = 0;
            rtl::OUString text;
            if (value >>= number) {
              take(r, c, number);
            } else if (value >>= text) {
              take(r, c, ToUtf8(text));
            }
          }
        }
      }
    }
  }

  void WriteFormat(std::int32_t key, const std::vector<CellArea>& areas) {
    Reference<css::beans::XPropertySet> target;
    if (areas.size() == 1) {
      const CellArea& a = areas.front();
      target.set(sheet_->getCellRangeByPosition(a.firstColumn, a.firstRow, a.lastColumn, a.lastRow),
                 UNO_QUERY_THROW);
    } else {
      std::int16_t sheetIndex =
          Reference<css::sheet::XCellRangeAddressable>(sheet_, UNO_QUERY_THROW)
              ->getRangeAddress()
              .Sheet;
      Sequence<css::table::CellRangeAddress> addresses(static_cast<sal_Int32>(areas.size()));
      css::table::CellRangeAddress* out = addresses.getArray();
      for (const CellArea& a : areas) {
        *out++ = {sheetIndex, a.firstColumn, a.firstRow, a.lastColumn, a.lastRow};
      }
      Reference<css::sheet::XSheetCellRangeContainer> container(
          document_->createInstance("com.sun.star.sheet.SheetCellRanges"), UNO_QUERY_THROW);
      container->addRangeAddresses(addresses, false);
      target.set(container, UNO_QUERY_THROW);
    }
    target->setPropertyValue("NumberFormat", Any(key));
  }

  Reference<css::sheet::XSpreadsheet> sheet_;
  Reference<css::lang::XMultiServiceFactory> document_;
  std::optional<spreadsheet::FormatRectangles> groups_;  // read on first use
  std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t> cellKeys_;
};

}  // namespace

std::unique_ptr<spreadsheet::BulkCells> MakeOfficeBulkCells(
    Reference<css::sheet::XSpreadsheet> sheet,
    Reference<css::lang::XMultiServiceFactory> document) {
  return std::make_unique<OfficeBulkCells>(std::move(sheet), std::move(document));
}

}  // namespace tavlon::libreoffice
