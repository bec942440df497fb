#include "spreadsheet/model/Workbook.h"

#include "spreadsheet/model/ServerErrors.h"

namespace tavlon::spreadsheet {

void Workbook::RequireOpen() const {
  if (IsClosed()) Fail("the workbook " + Quoted(Name()) + " has been closed");
}

}  // namespace tavlon::spreadsheet
