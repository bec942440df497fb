#pragma once

#include <stdexcept>
#include <string>

namespace tavlon::xlsx {

// Raised inside the reader when a workbook holds something it cannot serve as the office
// would (an encrypted package, strict namespaces, a formula without its result, a number
// format it cannot translate with certainty...): the workbook is then opened in the office
// instead. what() says why, for tests and developers; users never see it.
class OfficeNeeded : public std::runtime_error {
 public:
  explicit OfficeNeeded(const std::string& reason) : std::runtime_error(reason) {}
};

}  // namespace tavlon::xlsx
