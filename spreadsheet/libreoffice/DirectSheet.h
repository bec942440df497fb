#pragma once

#include <memory>

#include <com/sun/star/sheet/XSpreadsheet.hpp>

#include "spreadsheet/model/SheetStore.h"

namespace tavlon::libreoffice {

// The cells of an office sheet, one remote call per access, nothing kept: the reference
// that the cached sheets are held against, and the store of sheets too large to copy.
std::unique_ptr<spreadsheet::SheetStore> MakeDirectSheet(
    css::uno::Reference<css::sheet::XSpreadsheet> sheet);

}  // namespace tavlon::libreoffice
