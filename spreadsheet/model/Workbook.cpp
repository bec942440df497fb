#include "spreadsheet/model/Workbook.h"

#include "merge/automation/OleErrors.h"
#include "spreadsheet/model/ServerErrors.h"

namespace tavlon::spreadsheet {

void Workbook::RequireOpen() const {
  if (IsClosed()) {
    throw automation::EOleException(automation::hresult::kDisconnected, std::string(kErrorSource),
                                    "the workbook " + Quoted(Name()) + " has been closed");
  }
}

}  // namespace tavlon::spreadsheet
