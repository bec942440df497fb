#include "spreadsheet/xlsx/VolatileFunctions.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace tavlon::xlsx {
namespace {

// Functions the office calculates again as it opens a document, in place of their saved
// results.
constexpr std::string_view kVolatileFunctions[] = {"NOW",    "TODAY",    "RAND", "RANDBETWEEN",
                                                   "OFFSET", "INDIRECT", "INFO", "CELL"};

}  // namespace

bool CallsVolatileFunction(std::string_view formula) {
  auto isNamePart = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_';
  };
  for (std::size_t at = 0; at < formula.size(); ++at) {
    if (at > 0 && isNamePart(formula[at - 1])) continue;
    std::size_t end = at;
    while (end < formula.size() && isNamePart(formula[end])) ++end;
    if (end == at || end >= formula.size() || formula[end] != '(') continue;
    std::string name(formula.substr(at, end - at));
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (std::ranges::find(kVolatileFunctions, name) != std::end(kVolatileFunctions)) return true;
  }
  return false;
}

}  // namespace tavlon::xlsx
