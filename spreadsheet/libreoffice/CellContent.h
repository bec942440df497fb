#pragma once

#include <cstdint>
#include <optional>

#include <com/sun/star/sheet/XCellRangesQuery.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <rtl/ustring.hxx>

#include "spreadsheet/model/SheetStore.h"

namespace tavlon::libreoffice {

using spreadsheet::CellArea;
using spreadsheet::CellContent;

// Excel's error value for an error of an office cell (css::sheet::FormulaError numbers).
// Errors that Excel has no word for become #VALUE!.
automation::ErrorCode ErrorFromOffice(std::uint16_t officeError);

// Whether the office may change a cell's format when `content` is written into it: it gives
// a text that would read as a number or a formula the text format "@", and an error formula
// a format of its result. The stores put the cell's format back after such a write, so that
// a format stays as it was set.
bool OfficeMayReformat(const CellContent& content);

// The formula that makes a cell hold `error`. REQUIRES: IsCellError(error).
rtl::OUString ErrorFormula(automation::ErrorCode error);

// The smallest rectangle around the cells with content (values, texts, formulas) of a
// sheet or range; nullopt when there is none.
std::optional<CellArea> QueryContentArea(
    const css::uno::Reference<css::sheet::XCellRangesQuery>& range);

// The content of one cell, with the remote calls that takes.
CellContent ReadCell(const css::uno::Reference<css::table::XCell>& cell);

}  // namespace tavlon::libreoffice
