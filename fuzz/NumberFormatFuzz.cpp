// The number format code parser and renderer on any code: every code that parses renders a
// table of values that between them reach each kind of section (numbers of every size and
// sign, dates, texts, truth values, an error, the empty cell).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "merge/automation/Variant.h"
#include "spreadsheet/model/CellErrors.h"
#include "spreadsheet/numfmt/CellText.h"

namespace {

using tavlon::spreadsheet::CellContent;

volatile std::size_t sink = 0;

const CellContent kValues[] = {
    CellContent(0.0),
    CellContent(1.0),
    CellContent(-1.0),
    CellContent(0.5),
    CellContent(60.0),
    CellContent(45123.456789),
    CellContent(-45123.4567),
    CellContent(1e15),
    CellContent(-9.99999e307),
    CellContent(1e-300),
    CellContent(2958465.999),
    CellContent(std::string("text")),
    CellContent(std::string()),
    CellContent(true),
    CellContent(),
    CellContent(tavlon::spreadsheet::CellError(tavlon::spreadsheet::cellerror::kDiv0)),
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view code(reinterpret_cast<const char*>(data), size);
  const std::optional<tavlon::numfmt::NumberFormat> format =
      tavlon::numfmt::NumberFormat::Parse(code);
  if (!format) return 0;
  for (const CellContent& value : kValues) {
    const std::optional<std::string> text = format->Text(value);
    sink = sink + (text ? text->size() : 0);
    sink = sink + tavlon::numfmt::KnownOfficeDifference(code, value).has_value();
  }
  return 0;
}
