#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "merge/automation/Variant.h"

namespace tavlon::spreadsheet {

// Excel's numbers of the seven error values a cell can hold (xlErrNull ... xlErrNA).
namespace cellerror {
inline constexpr std::int32_t kNull = 2000;   // #NULL!
inline constexpr std::int32_t kDiv0 = 2007;   // #DIV/0!
inline constexpr std::int32_t kValue = 2015;  // #VALUE!
inline constexpr std::int32_t kRef = 2023;    // #REF!
inline constexpr std::int32_t kName = 2029;   // #NAME?
inline constexpr std::int32_t kNum = 2036;    // #NUM!
inline constexpr std::int32_t kNA = 2042;     // #N/A
inline constexpr std::array<std::int32_t, 7> kAll = {kNull, kDiv0, kValue, kRef, kName, kNum, kNA};
}  // namespace cellerror

// The automation error value of Excel's error number `number` (cellerror).
constexpr automation::ErrorCode CellError(std::int32_t number) {
  return {static_cast<std::int32_t>(0x800A0000u | static_cast<std::uint32_t>(number))};
}

// True for the seven error values a cell can hold.
constexpr bool IsCellError(automation::ErrorCode error) {
  for (std::int32_t number : cellerror::kAll) {
    if (CellError(number) == error) return true;
  }
  return false;
}

// Each error value a cell can hold: its number, its name as a cell shows it, and the
// formula that a cell holding it is given, a plain calculation that gives that error in both
// the office and Excel, so that the error survives every output format (the office's
// Excel 97 filter writes an error constant itself as #N/A).
struct CellErrorKind {
  std::int32_t number;  // cellerror
  std::string_view name;
  std::string_view formula;
};
inline constexpr CellErrorKind kCellErrorKinds[] = {
    {cellerror::kNull, "#NULL!", "=#NULL!"},    {cellerror::kDiv0, "#DIV/0!", "=1/0"},
    {cellerror::kValue, "#VALUE!", "=\"a\"+1"}, {cellerror::kRef, "#REF!", "=#REF!"},
    {cellerror::kName, "#NAME?", "=#NAME?"},    {cellerror::kNum, "#NUM!", "=10^400"},
    {cellerror::kNA, "#N/A", "=NA()"},
};

// The kind of the error value `error`; nullptr for a value that is no cell error.
constexpr const CellErrorKind* FindCellErrorKind(automation::ErrorCode error) {
  for (const CellErrorKind& kind : kCellErrorKinds) {
    if (CellError(kind.number) == error) return &kind;
  }
  return nullptr;
}

// The formula a cell holding `error` is given (see CellErrorKind); "=#VALUE!" for a value
// that is no cell error.
constexpr std::string_view ErrorFormula(automation::ErrorCode error) {
  const CellErrorKind* kind = FindCellErrorKind(error);
  return kind != nullptr ? kind->formula : "=#VALUE!";
}

}  // namespace tavlon::spreadsheet
