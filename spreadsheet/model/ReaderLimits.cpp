/*
 * Words the common end of refusal messages; the caller supplies the beginning and the plural noun
 * in `what`.
 */
#include "spreadsheet/model/ReaderLimits.h"

#include "spreadsheet/model/ServerErrors.h"

namespace tavlon::spreadsheet::limits {

std::string MoreThanLimit(std::int64_t limit, std::string_view what) {
  return "more than the " + WithThousands(limit) + " " + std::string(what) +
         " this reader takes in";
}

}  // namespace tavlon::spreadsheet::limits
