#pragma once

#include <cstdint>
#include <memory>

#include "merge/automation/Variant.h"
#include "spreadsheet/model/Workbook.h"

namespace tavlon::spreadsheet {

// The application object: WorkBooks, EnableEvents, Quit, served from `backend`.
//
// The contract (tests/conformance holds the in-memory test server to the same):
// - A property is read by a get, with its arguments if it takes any (Worksheets(i),
//   Cells(r, c), Rows(n), Columns(n)); a writable one (EnableEvents, Saved, Value,
//   NumberFormatLocal) is set by a put of one value; a method (Add, Open, Close, SaveAs,
//   Quit) is called, or invoked as a get. Another kind fails with DISP_E_MEMBERNOTFOUND, a
//   wrong number of arguments with DISP_E_BADPARAMCOUNT, a sheet index or a row or column
//   past the sheet with DISP_E_BADINDEX, a cell outside the sheet with DISP_E_EXCEPTION.
// - UsedRange is the rectangle of the cells with a value or a formula (A1 alone on an empty
//   sheet); formats alone never count.
// - Every call on a closed workbook, or on anything fetched from it, fails with
//   RPC_E_DISCONNECTED; after Quit every call fails with RPC_S_SERVER_UNAVAILABLE.
automation::DispatchRef MakeApplication(std::shared_ptr<Backend> backend);

// A worksheet object: Name, UsedRange, Cells. REQUIRES: 0 <= index < book->SheetCount().
automation::DispatchRef MakeWorksheet(std::shared_ptr<Backend> backend,
                                      std::shared_ptr<Workbook> book, std::int32_t index);

}  // namespace tavlon::spreadsheet
