#include "spreadsheet/model/ServerErrors.h"

#include "merge/automation/OleErrors.h"

namespace tavlon::spreadsheet {

void Fail(const std::string& description) {
  throw automation::EOleException(automation::hresult::kException, std::string(kErrorSource),
                                  description);
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string WithThousands(std::int64_t number) {
  // Built digit by digit: an insert into the string trips GCC 12's -Wrestrict.
  const std::string digits = std::to_string(number);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && digits[i - 1] != '-' && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

}  // namespace tavlon::spreadsheet
