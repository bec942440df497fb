#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Excel's number format codes as the office reads them from an .xlsx: the code in the
// office's own syntax (date and time keywords in capitals, "General", colours as "[RED]")
// and its kind, so that a cell read here shows the same code as the office shows for it.
namespace tavlon::xlsx {

struct OfficeFormat {
  std::string code;
  // formatkind flags: kDate and kTime as the code's keywords say, kLogical for the truth
  // value format; every other code is kNumber (the model reads no other kind).
  std::int16_t kind = 0;
};

// The office's code for Excel's built-in format `id` (a numFmtId that the workbook gives
// no code of its own), or nullopt when the office's translation of `id` is not known here.
std::optional<OfficeFormat> BuiltInOfficeFormat(std::int32_t id);

// The office's code for Excel's format code `excelCode`; nullopt when it holds anything
// whose translation is not known here with certainty.
std::optional<OfficeFormat> ToOfficeFormat(std::string_view excelCode);

// The format the office gives a truth value's cell.
OfficeFormat LogicalFormat();

}  // namespace tavlon::xlsx
