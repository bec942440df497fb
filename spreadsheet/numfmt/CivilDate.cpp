#include "spreadsheet/numfmt/CivilDate.h"

namespace tavlon::numfmt {

CivilDate DateOfSerial(std::int64_t serial) {
  if (serial == 0) return {1900, 1, 0};
  if (serial <= 31) return {1900, 1, static_cast<int>(serial)};
  if (serial <= 60) return {1900, 2, static_cast<int>(serial - 31)};
  // From 1 March 1900 the serial counts days since 30 December 1899 (25,569 days before
  // 1 January 1970); the civil date follows by 400-year cycles from 1 March of year 0
  // (H. Hinnant's civil_from_days).
  const std::int64_t days = serial - 25569 + 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
  const unsigned yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const unsigned monthIndex = (5 * dayOfYear + 2) / 153;
  const unsigned day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
  const unsigned month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
  const auto year =
      static_cast<int>(static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2));
  return {year, static_cast<int>(month), static_cast<int>(day)};
}

}  // namespace tavlon::numfmt
