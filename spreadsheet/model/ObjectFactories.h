#pragma once

#include <cstdint>
#include <memory>

#include "merge/automation/Variant.h"
#include "spreadsheet/model/Workbook.h"

namespace tavlon::spreadsheet {

// The application object: WorkBooks, EnableEvents, Quit, served from `backend`.
automation::DispatchRef MakeApplication(std::shared_ptr<Backend> backend);

// A worksheet object: Name, UsedRange, Cells. REQUIRES: 0 <= index < book->SheetCount().
automation::DispatchRef MakeWorksheet(std::shared_ptr<Backend> backend,
                                      std::shared_ptr<Workbook> book, std::int32_t index);

}  // namespace tavlon::spreadsheet
