/*
 * Turns automation values into integers, user text and log text by switching on the kind held.
 * Doubles, dates, currency amounts and numeric strings all reach ToInteger's result through one
 * rounding and range check, and ToText shares its number and currency formatting with Describe.
 * Kinds without a numeric or text meaning fall out of the switch into a type mismatch, whereas
 * Describe has a text for them too.
 */
#include "merge/automation/Variant.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "merge/automation/OleErrors.h"

namespace tavlon::automation {
namespace {

[[noreturn]] void TypeMismatch() { throw EOleException(hresult::kTypeMismatch, {}, {}); }

std::int32_t RoundToInteger(double value) {
  // Automation rounds half to even ("banker's rounding") when it narrows to an integer.
  double rounded = std::nearbyint(value);
  // Negated so that NaN, which fails both comparisons, throws as well; casting it would be
  // undefined. The rounded value is tested: 2147483647.4 passes as 2147483647, while 2147483647.5
  // becomes 2147483648 and throws.
  if (!(rounded >= std::numeric_limits<std::int32_t>::min() &&
        rounded <= std::numeric_limits<std::int32_t>::max())) {
    throw EOleException(hresult::kOverflow, {}, {});
  }
  return static_cast<std::int32_t>(rounded);
}

double ParseNumber(const std::string& text) {
  std::size_t start = text.find_first_not_of(' ');
  std::size_t end = text.find_last_not_of(' ');
  // Empty or blank text must be caught before the positions are used as offsets.
  if (start == std::string::npos) TypeMismatch();
  const char* first = text.data() + start;
  const char* last = text.data() + end + 1;
  // from_chars accepts a minus sign but no plus.
  if (*first == '+') ++first;
  double value = 0;
  auto [stop, error] = std::from_chars(first, last, value);
  // The number must fill the trimmed text: " 12 " gives 12, but "12 kg" stops early and throws.
  if (error != std::errc() || stop != last) TypeMismatch();
  return value;
}

std::string NumberText(double value) {
  char buffer[64];
  // Fifteen significant digits hide binary noise: 0.1 + 0.2 reads 0.3, and 5.0 reads 5.
  std::snprintf(buffer, sizeof buffer, "%.15g", value);
  return buffer;
}

// Days since 1899-12-30 to a civil date (proleptic Gregorian), after H. Hinnant.
std::string DateText(double serial) {
  double wholeDays = std::floor(serial);
  long long days = static_cast<long long>(wholeDays) - 25569 + 719468;  // to days since 0000-03-01
  // Years are counted from 1 March, so a leap day comes last and January and February belong to
  // the next civil year. Serial 25569 gives day 719468, era 4, year of era 369, day of year 306
  // and month index 10, which is 1970/01/01.
  long long era = (days >= 0 ? days : days - 146096) / 146097;
  long long dayOfEra = days - era * 146097;
  long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  long long monthIndex = (5 * dayOfYear + 2) / 153;
  long long day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
  long long month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
  long long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  long long seconds = std::llround((serial - wholeDays) * 86400.0);
  char buffer[128];
  // A whole serial prints the date alone; 1.5 prints 1899/12/31 12:00:00.
  if (seconds == 0) {
    std::snprintf(buffer, sizeof buffer, "%04lld/%02lld/%02lld", year, month, day);
  } else {
    std::snprintf(buffer, sizeof buffer, "%04lld/%02lld/%02lld %02lld:%02lld:%02lld", year, month,
                  day, seconds / 3600, seconds / 60 % 60, seconds % 60);
  }
  return buffer;
}

std::string CurrencyText(std::int64_t scaled) {
  char buffer[64];
  std::int64_t magnitude = scaled < 0 ? -scaled : scaled;
  // The sign is printed separately because -5000 / 10000 is 0 and would lose it; this amount ends
  // as -0.5.
  std::snprintf(buffer, sizeof buffer, "%s%lld.%04lld", scaled < 0 ? "-" : "",
                static_cast<long long>(magnitude / 10000),
                static_cast<long long>(magnitude % 10000));
  std::string text = buffer;
  while (text.back() == '0') text.pop_back();
  // The point stops the loop above, so whole amounts keep their zeros: 10.0000 becomes 10. and
  // then 10.
  if (text.back() == '.') text.pop_back();
  return text;
}

}  // namespace

std::int32_t Variant::ToInteger() const {
  switch (Kind()) {
    case VariantKind::Empty:
      return 0;
    case VariantKind::Boolean:
      // Automation's True is -1, not the 1 of C++.
      return Boolean() ? -1 : 0;
    case VariantKind::Integer:
      return Integer();
    case VariantKind::Double:
      return RoundToInteger(Double());
    case VariantKind::Date:
      return RoundToInteger(DateValue().serial);
    case VariantKind::Currency:
      return RoundToInteger(static_cast<double>(CurrencyValue().scaled) / 10000.0);
    case VariantKind::String:
      return RoundToInteger(ParseNumber(String()));
    case VariantKind::Null:
    case VariantKind::Error:
    case VariantKind::Object:
      break;
  }
  TypeMismatch();
}

std::string Variant::ToText() const {
  switch (Kind()) {
    case VariantKind::Empty:
      return {};
    case VariantKind::Boolean:
      return Boolean() ? "True" : "False";
    case VariantKind::Integer:
      return std::to_string(Integer());
    case VariantKind::Double:
      return NumberText(Double());
    case VariantKind::Date:
      return DateText(DateValue().serial);
    case VariantKind::Currency:
      return CurrencyText(CurrencyValue().scaled);
    case VariantKind::String:
      return String();
    case VariantKind::Null:
    case VariantKind::Error:
    case VariantKind::Object:
      break;
  }
  TypeMismatch();
}

std::string Describe(const Variant& value) {
  switch (value.Kind()) {
    case VariantKind::Empty:
      return "Empty";
    case VariantKind::Null:
      return "Null";
    case VariantKind::Boolean:
      return value.Boolean() ? "Boolean(true)" : "Boolean(false)";
    case VariantKind::Integer:
      return "Integer(" + std::to_string(value.Integer()) + ")";
    case VariantKind::Double:
      return "Double(" + NumberText(value.Double()) + ")";
    case VariantKind::Date:
      return "Date(" + NumberText(value.DateValue().serial) + ")";
    case VariantKind::Currency:
      return "Currency(" + CurrencyText(value.CurrencyValue().scaled) + ")";
    case VariantKind::String:
      return "String(\"" + value.String() + "\")";
    case VariantKind::Error: {
      char hex[16];
      // The unsigned cast prints a negative status code as eight plain hex digits.
      std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(value.Error().scode));
      return std::string("Error(") + hex + ")";
    }
    case VariantKind::Object:
      return value.IsObject() ? "Object" : "Object(nothing)";
  }
  return "?";
}

}  // namespace tavlon::automation
