#include "spreadsheet/model/ServerErrors.h"

#include "merge/automation/OleErrors.h"

namespace tavlon::spreadsheet {

void Fail(const std::string& description) {
  throw automation::EOleException(automation::hresult::kException, std::string(kErrorSource),
                                  description);
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

}  // namespace tavlon::spreadsheet
