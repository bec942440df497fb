#include <algorithm>
#include <map>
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

#include "spreadsheet/libreoffice/CellContent.h"
#include "spreadsheet/libreoffice/CellRectangles.h"
#include "spreadsheet/libreoffice/SheetStore.h"
#include "spreadsheet/libreoffice/UnoStrings.h"

namespace tavlon::libreoffice {
namespace {

using automation::VariantKind;
using css::uno::Any;
using css::uno::Reference;
using css::uno::Sequence;
using css::uno::UNO_QUERY_THROW;

constexpr std::int32_t kUnknownFormat = -1;
// One bulk write carries at most this many cells, which bounds the memory of the call.
constexpr std::int64_t kCellsPerWrite = 65'536;
// A sheet whose content spreads wider than this is served cell by cell instead of copied.
constexpr std::int64_t kMaxCopiedCells = 8'000'000;

struct Cell {
  CellContent content;
  std::int32_t format = kUnknownFormat;
  bool contentDirty = false;
  bool formatDirty = false;
};

struct Row {
  std::vector<Cell> cells;
  bool dirty = false;
};

// The local copy of a sheet. Read on first use: the rectangle from A1 to the end of the
// content, values and formats, in a handful of remote calls. Everything outside that
// rectangle is empty; formats found there are fetched one by one and kept. Writes change
// the copy and are sent by Flush, grouped into rectangles.
class CachedSheet : public SheetStore {
 public:
  CachedSheet(Reference<css::sheet::XSpreadsheet> sheet,
              Reference<css::lang::XMultiServiceFactory> document)
      : sheet_(std::move(sheet)), document_(std::move(document)) {}

  std::optional<CellArea> ContentArea() override {
    Load();
    if (direct_) return direct_->ContentArea();
    if (areaStale_) RecomputeArea();
    return area_;
  }

  CellContent Content(std::int32_t row, std::int32_t column) override {
    Load();
    if (direct_) return direct_->Content(row, column);
    const Cell* cell = Find(row, column);
    return cell != nullptr ? cell->content : CellContent();
  }

  std::int32_t FormatKey(std::int32_t row, std::int32_t column) override {
    Load();
    if (direct_) return direct_->FormatKey(row, column);
    if (const Cell* cell = Find(row, column); cell != nullptr && cell->format != kUnknownFormat) {
      return cell->format;
    }
    for (const auto& [address, key] : formatsBeyond_) {
      if (row >= address.StartRow && row <= address.EndRow && column >= address.StartColumn &&
          column <= address.EndColumn) {
        return key;
      }
    }
    Reference<css::beans::XPropertySet> remote(sheet_->getCellByPosition(column, row),
                                               UNO_QUERY_THROW);
    std::int32_t key = 0;
    remote->getPropertyValue("NumberFormat") >>= key;
    At(row, column).format = key;
    return key;
  }

  void SetContent(std::int32_t row, std::int32_t column, const CellContent& content) override {
    Load();
    if (direct_) return direct_->SetContent(row, column, content);
    if (OfficeMayReformat(content)) {
      // The cell's format is sent again after the content, so that it stays as it was.
      std::int32_t key = FormatKey(row, column);
      Cell& formatted = At(row, column);
      formatted.format = key;
      formatted.formatDirty = true;
    }
    Cell& cell = At(row, column);
    bool wasEmpty = cell.content.IsEmpty();
    cell.content = content;
    cell.contentDirty = true;
    MarkDirty(row);
    if (!content.IsEmpty()) {
      Extend(row, column);
    } else if (!wasEmpty) {
      areaStale_ = true;
    }
  }

  void SetFormatKey(std::int32_t row, std::int32_t column, std::int32_t key) override {
    Load();
    if (direct_) return direct_->SetFormatKey(row, column, key);
    Cell& cell = At(row, column);
    cell.format = key;
    cell.formatDirty = true;
    MarkDirty(row);
  }

  void Flush() override {
    if (dirtyRows_.empty()) return;
    std::sort(dirtyRows_.begin(), dirtyRows_.end());
    // Contents first: the office gives some of them a format of its own choosing (see
    // OfficeMayReformat), which the formats sent after them replace.
    FlushContents();
    FlushFormatsKeepingRowHeights();
    for (std::int32_t row : dirtyRows_) {
      Row& entry = rows_[static_cast<std::size_t>(row)];
      entry.dirty = false;
      for (Cell& cell : entry.cells) cell.contentDirty = cell.formatDirty = false;
    }
    dirtyRows_.clear();
  }

 private:
  void Load();
  void LoadFormats();
  void LoadErrors(const Reference<css::sheet::XCellRangesQuery>& range);
  void FlushFormats();
  void FlushFormatsKeepingRowHeights();
  void FlushContents();
  void RecomputeArea();

  const Cell* Find(std::int32_t row, std::int32_t column) const {
    if (static_cast<std::size_t>(row) >= rows_.size()) return nullptr;
    const std::vector<Cell>& cells = rows_[static_cast<std::size_t>(row)].cells;
    if (static_cast<std::size_t>(column) >= cells.size()) return nullptr;
    return &cells[static_cast<std::size_t>(column)];
  }

  Cell& At(std::int32_t row, std::int32_t column) {
    if (static_cast<std::size_t>(row) >= rows_.size())
      rows_.resize(static_cast<std::size_t>(row) + 1);
    std::vector<Cell>& cells = rows_[static_cast<std::size_t>(row)].cells;
    if (static_cast<std::size_t>(column) >= cells.size())
      cells.resize(static_cast<std::size_t>(column) + 1);
    return cells[static_cast<std::size_t>(column)];
  }

  void MarkDirty(std::int32_t row) {
    Row& entry = rows_[static_cast<std::size_t>(row)];
    if (!entry.dirty) {
      entry.dirty = true;
      dirtyRows_.push_back(row);
    }
  }

  void Extend(std::int32_t row, std::int32_t column) {
    if (!area_) {
      area_ = CellArea{row, column, row, column};
      return;
    }
    area_->firstRow = std::min(area_->firstRow, row);
    area_->firstColumn = std::min(area_->firstColumn, column);
    area_->lastRow = std::max(area_->lastRow, row);
    area_->lastColumn = std::max(area_->lastColumn, column);
  }

  Reference<css::sheet::XSpreadsheet> sheet_;
  Reference<css::lang::XMultiServiceFactory> document_;
  bool loaded_ = false;
  std::unique_ptr<SheetStore> direct_;  // set when the sheet is too large to copy
  std::vector<Row> rows_;
  std::vector<std::int32_t> dirtyRows_;
  std::optional<CellArea> area_;
  bool areaStale_ = false;
  // The formats of the cells beyond the copied rectangle, as the office groups them.
  std::vector<std::pair<css::table::CellRangeAddress, std::int32_t>> formatsBeyond_;
};

void CachedSheet::Load() {
  if (loaded_) return;
  loaded_ = true;
  area_ = QueryContentArea(Reference<css::sheet::XCellRangesQuery>(sheet_, UNO_QUERY_THROW));
  if (!area_) {
    LoadFormats();
    return;
  }
  std::int32_t rowCount = area_->lastRow + 1;
  std::int32_t columnCount = area_->lastColumn + 1;
  if (static_cast<std::int64_t>(rowCount) * columnCount > kMaxCopiedCells) {
    direct_ = MakeDirectSheet(sheet_);
    return;
  }
  Reference<css::table::XCellRange> range =
      sheet_->getCellRangeByPosition(0, 0, area_->lastColumn, area_->lastRow);
  Reference<css::sheet::XCellRangesQuery> query(range, UNO_QUERY_THROW);
  Sequence<Sequence<Any>> data =
      Reference<css::sheet::XCellRangeData>(range, UNO_QUERY_THROW)->getDataArray();

  // The data array gives an empty text for an empty cell: only the cells the office
  // reports as having content take their value from it.
  rows_.resize(static_cast<std::size_t>(rowCount));
  for (Row& row : rows_) row.cells.resize(static_cast<std::size_t>(columnCount));
  using namespace css::sheet::CellFlags;
  Reference<css::sheet::XSheetCellRanges> content =
      query->queryContentCells(VALUE | DATETIME | STRING | FORMULA);
  for (const css::table::CellRangeAddress& address : content->getRangeAddresses()) {
    for (std::int32_t r = address.StartRow; r <= address.EndRow; ++r) {
      const Sequence<Any>& values = data[r];
      std::vector<Cell>& cells = rows_[static_cast<std::size_t>(r)].cells;
      for (std::int32_t c = address.StartColumn; c <= address.EndColumn; ++c) {
        const Any& value = values[c];
        double number = 0;
        rtl::OUString text;
        if (value >>= number) {
          cells[static_cast<std::size_t>(c)].content = number;
        } else if (value >>= text) {
          cells[static_cast<std::size_t>(c)].content = ToUtf8(text);
        }
      }
    }
  }
  LoadErrors(query);
  LoadFormats();
}

void CachedSheet::LoadErrors(const Reference<css::sheet::XCellRangesQuery>& range) {
  Reference<css::sheet::XSheetCellRanges> errors =
      range->queryFormulaCells(css::sheet::FormulaResult::ERROR);
  for (const css::table::CellRangeAddress& address : errors->getRangeAddresses()) {
    for (std::int32_t r = address.StartRow; r <= address.EndRow; ++r) {
      for (std::int32_t c = address.StartColumn; c <= address.EndColumn; ++c) {
        std::int32_t error = sheet_->getCellByPosition(c, r)->getError();
        At(r, c).content = ErrorFromOffice(static_cast<std::uint16_t>(error));
      }
    }
  }
}

void CachedSheet::LoadFormats() {
  // Each group holds the cells of the whole sheet that share all their attributes, the
  // format among them: a few calls tell the format of every cell. Within the copied
  // rectangle each cell keeps its own; beyond it the groups' ranges are kept as they come.
  std::int32_t lastRow = area_ ? area_->lastRow : -1;
  std::int32_t lastColumn = area_ ? area_->lastColumn : -1;
  Reference<css::sheet::XUniqueCellFormatRangesSupplier> supplier(sheet_, UNO_QUERY_THROW);
  Reference<css::container::XIndexAccess> groups = supplier->getUniqueCellFormatRanges();
  std::int32_t groupCount = groups->getCount();
  for (std::int32_t g = 0; g < groupCount; ++g) {
    Reference<css::sheet::XSheetCellRanges> group(groups->getByIndex(g), UNO_QUERY_THROW);
    std::int32_t key = 0;
    Reference<css::beans::XPropertySet>(group, UNO_QUERY_THROW)
        ->getPropertyValue("NumberFormat") >>= key;
    for (const css::table::CellRangeAddress& address : group->getRangeAddresses()) {
      for (std::int32_t r = address.StartRow; r <= std::min(address.EndRow, lastRow); ++r) {
        for (std::int32_t c = address.StartColumn; c <= std::min(address.EndColumn, lastColumn);
             ++c) {
          At(r, c).format = key;
        }
      }
      if (address.EndRow > lastRow || address.EndColumn > lastColumn) {
        formatsBeyond_.emplace_back(address, key);
      }
    }
  }
}

// The office fits the height of every row a format touches to its texts again, at great
// cost (seconds per thousand rows of text) and for nothing: a number format never makes a
// row taller. The fitting stays off while the formats go out.
void CachedSheet::FlushFormatsKeepingRowHeights() {
  Reference<css::beans::XPropertySet> settings(document_, UNO_QUERY_THROW);
  settings->setPropertyValue("IsAdjustHeightEnabled", Any(false));
  try {
    FlushFormats();
  } catch (...) {
    settings->setPropertyValue("IsAdjustHeightEnabled", Any(true));
    throw;
  }
  settings->setPropertyValue("IsAdjustHeightEnabled", Any(true));
}

void CachedSheet::FlushFormats() {
  std::map<std::int32_t, CellRectangles> byKey;
  for (std::int32_t r : dirtyRows_) {
    const std::vector<Cell>& cells = rows_[static_cast<std::size_t>(r)].cells;
    std::int32_t count = static_cast<std::int32_t>(cells.size());
    for (std::int32_t c = 0; c < count;) {
      const Cell& first = cells[static_cast<std::size_t>(c)];
      if (!first.formatDirty) {
        ++c;
        continue;
      }
      std::int32_t end = c;
      while (end + 1 < count && cells[static_cast<std::size_t>(end + 1)].formatDirty &&
             cells[static_cast<std::size_t>(end + 1)].format == first.format) {
        ++end;
      }
      byKey.try_emplace(first.format, INT64_MAX).first->second.AddRun(r, c, end);
      c = end + 1;
    }
  }
  if (byKey.empty()) return;
  std::int16_t sheetIndex = Reference<css::sheet::XCellRangeAddressable>(sheet_, UNO_QUERY_THROW)
                                ->getRangeAddress()
                                .Sheet;
  for (auto& [key, gathered] : byKey) {
    std::vector<CellArea> areas = gathered.Take();
    Reference<css::beans::XPropertySet> target;
    if (areas.size() == 1) {
      const CellArea& a = areas.front();
      target.set(sheet_->getCellRangeByPosition(a.firstColumn, a.firstRow, a.lastColumn, a.lastRow),
                 UNO_QUERY_THROW);
    } else {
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
}

void CachedSheet::FlushContents() {
  CellRectangles gathered(kCellsPerWrite);
  for (std::int32_t r : dirtyRows_) {
    const std::vector<Cell>& cells = rows_[static_cast<std::size_t>(r)].cells;
    std::int32_t count = static_cast<std::int32_t>(cells.size());
    for (std::int32_t c = 0; c < count;) {
      if (!cells[static_cast<std::size_t>(c)].contentDirty) {
        ++c;
        continue;
      }
      std::int32_t end = c;
      while (end + 1 < count && cells[static_cast<std::size_t>(end + 1)].contentDirty) ++end;
      gathered.AddRun(r, c, end);
      c = end + 1;
    }
  }
  std::vector<std::pair<std::int32_t, std::int32_t>> errorCells;
  for (const CellArea& a : gathered.Take()) {
    Sequence<Sequence<Any>> data(a.lastRow - a.firstRow + 1);
    Sequence<Any>* rowOut = data.getArray();
    for (std::int32_t r = a.firstRow; r <= a.lastRow; ++r, ++rowOut) {
      *rowOut = Sequence<Any>(a.lastColumn - a.firstColumn + 1);
      Any* out = rowOut->getArray();
      const std::vector<Cell>& cells = rows_[static_cast<std::size_t>(r)].cells;
      for (std::int32_t c = a.firstColumn; c <= a.lastColumn; ++c, ++out) {
        const CellContent& content = cells[static_cast<std::size_t>(c)].content;
        // In a data array an empty text makes an empty cell (void would make #N/A), and
        // a text is stored as it is, never read as a number or a formula.
        if (content.Kind() == VariantKind::Double) {
          *out <<= content.Double();
        } else if (content.Kind() == VariantKind::String) {
          *out <<= ToOUString(content.String());
        } else {
          *out <<= rtl::OUString();
          if (content.Kind() == VariantKind::Error) errorCells.emplace_back(r, c);
        }
      }
    }
    Reference<css::sheet::XCellRangeData>(
        sheet_->getCellRangeByPosition(a.firstColumn, a.firstRow, a.lastColumn, a.lastRow),
        UNO_QUERY_THROW)
        ->setDataArray(data);
  }
  for (auto [r, c] : errorCells) {
    const Cell& cell = rows_[static_cast<std::size_t>(r)].cells[static_cast<std::size_t>(c)];
    sheet_->getCellByPosition(c, r)->setFormula(ErrorFormula(cell.content.Error()));
  }
}

void CachedSheet::RecomputeArea() {
  area_.reset();
  areaStale_ = false;
  for (std::size_t r = 0; r < rows_.size(); ++r) {
    const std::vector<Cell>& cells = rows_[r].cells;
    for (std::size_t c = 0; c < cells.size(); ++c) {
      if (!cells[c].content.IsEmpty()) {
        Extend(static_cast<std::int32_t>(r), static_cast<std::int32_t>(c));
      }
    }
  }
}

}  // namespace

std::unique_ptr<SheetStore> MakeCachedSheet(Reference<css::sheet::XSpreadsheet> sheet,
                                            Reference<css::lang::XMultiServiceFactory> document) {
  return std::make_unique<CachedSheet>(std::move(sheet), std::move(document));
}

}  // namespace tavlon::libreoffice
