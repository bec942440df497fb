#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>

#include "merge/automation/Variant.h"

namespace tavlon::libreoffice {

// A cell's content as the office holds it: Empty, Double (numbers, and also booleans and
// dates, which only their format tells apart), String, or ErrorCode (Excel's codes).
using CellContent = automation::Variant;

// A rectangle of cells, 0-based, both ends included.
struct CellArea {
  std::int32_t firstRow = 0;
  std::int32_t firstColumn = 0;
  std::int32_t lastRow = 0;
  std::int32_t lastColumn = 0;
};

// The cells of one sheet, reached either by one remote call per access (direct) or
// through a local copy read in bulk, with writes collected until Flush (cached). Both
// answer every sequence of calls alike. Rows and columns are 0-based and within the sheet.
// Remote failures pass through as UNO exceptions.
class SheetStore {
 public:
  virtual ~SheetStore() = default;

  // The smallest rectangle holding every cell with content; nullopt for an empty sheet.
  virtual std::optional<CellArea> ContentArea() = 0;
  virtual CellContent Content(std::int32_t row, std::int32_t column) = 0;
  virtual std::int32_t FormatKey(std::int32_t row, std::int32_t column) = 0;
  // REQUIRES: `content` is one of the kinds of CellContent, an ErrorCode a known one.
  virtual void SetContent(std::int32_t row, std::int32_t column, const CellContent& content) = 0;
  virtual void SetFormatKey(std::int32_t row, std::int32_t column, std::int32_t key) = 0;
  // Sends the writes not yet in the office.
  virtual void Flush() = 0;
};

// Whether the office may change a cell's format when `content` is written into it: it gives
// a text that would read as a number or a formula the text format "@", and an error formula
// a format of its result. Both stores put the cell's format back after such a write, so that
// a format stays as it was set.
inline bool OfficeMayReformat(const CellContent& content) {
  return content.Kind() == automation::VariantKind::String ||
         content.Kind() == automation::VariantKind::Error;
}

std::unique_ptr<SheetStore> MakeDirectSheet(css::uno::Reference<css::sheet::XSpreadsheet> sheet);

// `document` makes the cell-range containers that bulk format writes need.
std::unique_ptr<SheetStore> MakeCachedSheet(
    css::uno::Reference<css::sheet::XSpreadsheet> sheet,
    css::uno::Reference<css::lang::XMultiServiceFactory> document);

}  // namespace tavlon::libreoffice
