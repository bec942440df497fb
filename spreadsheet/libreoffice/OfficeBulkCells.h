#pragma once

#include <memory>

#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>

#include "spreadsheet/cache/BulkCells.h"

namespace tavlon::libreoffice {

// The cells of an office sheet in bulk: data arrays for contents (errors and empty cells
// told apart by the office's cell queries), the office's groups of cells of equal format,
// and formats written to whole groups of rectangles at once. `document` makes the
// cell-range containers that those writes need. Remote failures pass through as UNO
// exceptions.
std::unique_ptr<spreadsheet::BulkCells> MakeOfficeBulkCells(
    css::uno::Reference<css::sheet::XSpreadsheet> sheet,
    css::uno::Reference<css::lang::XMultiServiceFactory> document);

}  // namespace tavlon::libreoffice
