#pragma once

#include <cstdint>
#include <optional>

#include <com/sun/star/sheet/XCellRangesQuery.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <rtl/ustring.hxx>

#include "spreadsheet/libreoffice/SheetStore.h"

namespace tavlon::libreoffice {

// Excel's error value for an error of an office cell (css::sheet::FormulaError numbers).
// Errors that Excel has no word for become #VALUE!.
automation::ErrorCode ErrorFromOffice(std::uint16_t officeError);

// True for the seven error values a cell can hold (#NULL!, #DIV/0!, #VALUE!, #REF!, #NAME?,
// #NUM!, #N/A).
bool IsCellError(automation::ErrorCode error);

// The formula that makes a cell hold `error`. REQUIRES: IsCellError(error).
rtl::OUString ErrorFormula(automation::ErrorCode error);

// The smallest rectangle around the cells with content (values, texts, formulas) of a
// sheet or range; nullopt when there is none.
std::optional<CellArea> QueryContentArea(
    const css::uno::Reference<css::sheet::XCellRangesQuery>& range);

// The content of one cell, with the remote calls that takes.
CellContent ReadCell(const css::uno::Reference<css::table::XCell>& cell);

}  // namespace tavlon::libreoffice
