#include "spreadsheet/xls/WorksheetWriter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <string_view>

#include "spreadsheet/xls/BiffRecords.h"

namespace tavlon::xls {
namespace {

using namespace std::string_view_literals;

constexpr std::uint32_t kRowsPerBlock = 32;

// BIFF8, a worksheet, as the office's Excel 97 export stamps it.
constexpr std::string_view kWorksheetBof =
    "\x00\x06\x10\x00\xbb\x0d\xcc\x07\x00\x00\x00\x00\x06\x00\x00\x00"sv;
// The window of the office's export: grid lines, headers, zeros shown, the sheet selected.
constexpr std::string_view kWindow2Body =
    "\xb6\x06\x00\x00\x00\x00\x40\x00\x00\x00\x3c\x00\x64\x00\x00\x00\x00\x00"sv;

// The formula the office writes for an error value, which gives that error when computed:
// its BIFF error code and its tokens.
struct ErrorFormula {
  std::uint8_t code;
  std::string_view tokens;
};
constexpr std::array kErrorFormulas = {
    ErrorFormula{0x00, "\x1c\x2a"sv},                          // #NULL!: the #N/A constant
    ErrorFormula{0x07, "\x1e\x01\x00\x1e\x00\x00\x06"sv},      // #DIV/0!: 1/0
    ErrorFormula{0x0F, "\x17\x01\x00\x61\x1e\x01\x00\x03"sv},  // #VALUE!: "a"+1
    ErrorFormula{0x17, "\x1c\x2a"sv},                          // #REF!: the #N/A constant
    ErrorFormula{0x1D, "\x1c\x2a"sv},                          // #NAME?: the #N/A constant
    ErrorFormula{0x24, "\x1e\x0a\x00\x1e\x90\x01\x07"sv},      // #NUM!: 10^400
    ErrorFormula{0x2A, "\x41\x0a\x00"sv},                      // #N/A: NA()
};
constexpr std::int32_t kFirstExcelError = static_cast<std::int32_t>(0x800A07D0);

constexpr std::uint16_t kFormulaCalculateOnLoad = 0x0002;

std::uint32_t HighWord(double value) {
  return static_cast<std::uint32_t>(std::bit_cast<std::uint64_t>(value) >> 32);
}

bool SameBits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// The double that the high word of an RK value stands for (its low 34 bits zero).
double FromHighWord(std::uint32_t word) {
  return std::bit_cast<double>(static_cast<std::uint64_t>(word) << 32);
}

}  // namespace

std::optional<std::uint32_t> RkValue(double value) {
  constexpr std::uint32_t kTimes100 = 1;
  constexpr std::uint32_t kInteger = 2;
  // The 30-bit integer forms, as readers decode them: the integer, or the integer / 100 (a
  // value * 100 may miss its integer by a rounding: the nearest one is tried).
  for (const std::uint32_t scale : {1u, 100u}) {
    const double scaled = std::nearbyint(value * scale);
    if (!std::isfinite(scaled) || scaled < -(1 << 29) || scaled >= (1 << 29)) continue;
    const auto integer = static_cast<std::int32_t>(scaled);
    const double decoded = scale == 1 ? double(integer) : double(integer) / 100.0;
    if (!SameBits(decoded, value)) continue;
    return (static_cast<std::uint32_t>(integer) << 2) | kInteger | (scale == 1 ? 0 : kTimes100);
  }
  // The double forms: the 30 high bits of the double, or of the double * 100.
  for (const std::uint32_t scale : {1u, 100u}) {
    const double scaled = value * scale;
    const std::uint32_t word = HighWord(scaled) & ~3u;
    const double decoded = scale == 1 ? FromHighWord(word) : FromHighWord(word) / 100.0;
    if (!std::isfinite(decoded) || !SameBits(decoded, value)) continue;
    return word | (scale == 1 ? 0 : kTimes100);
  }
  return std::nullopt;
}

std::uint16_t RowHeightForLines(std::size_t lines) {
  // Measured on the office: 477 twips for two lines and 223.9 more for each further line,
  // up to the largest height a row can have.
  constexpr double kMaxHeight = 8180;
  if (lines <= 1) return kDefaultRowHeight;
  const double height = 477 + 223.9 * static_cast<double>(lines - 2);
  return static_cast<std::uint16_t>(std::lround(std::min(height, kMaxHeight)));
}

WorksheetWriter::WorksheetWriter(BiffStream& stream, std::uint32_t rows, std::uint16_t columns)
    : stream_(stream) {
  stream_.Record(record::kBof, kWorksheetBof);
  stream_.Record(record::kDefaultRowHeight, RecordBody().U16(0).U16(kDefaultRowHeight));
  stream_.Record(record::kDimensions, RecordBody().U32(0).U32(rows).U16(0).U16(columns).U16(0));
}

void WorksheetWriter::Row(std::uint32_t row, std::uint16_t firstColumn, std::uint16_t lastColumn,
                          std::uint16_t height) {
  if (row_ && row / kRowsPerBlock != *row_ / kRowsPerBlock) EndBlock();
  row_ = row;
  // Flags: the row's formats are not written (0x0100 is a bit that is always on); the
  // cells' XF is the default one.
  constexpr std::uint16_t kRowFlags = 0x0100;
  constexpr std::uint16_t kDefaultXf = 15;
  rowRecords_.Record(record::kRow, RecordBody()
                                       .U16(static_cast<std::uint16_t>(row))
                                       .U16(firstColumn)
                                       .U16(static_cast<std::uint16_t>(lastColumn + 1))
                                       .U16(height)
                                       .U32(0)
                                       .U16(kRowFlags)
                                       .U16(kDefaultXf));
}

RecordBody WorksheetWriter::CellHeader(std::uint16_t column, std::uint16_t xf) const {
  return std::move(RecordBody().U16(static_cast<std::uint16_t>(*row_)).U16(column).U16(xf));
}

void WorksheetWriter::Number(std::uint16_t column, std::uint16_t xf, double value) {
  if (const std::optional<std::uint32_t> rk = RkValue(value)) {
    cellRecords_.Record(record::kRk, CellHeader(column, xf).U32(*rk));
  } else {
    cellRecords_.Record(record::kNumber, CellHeader(column, xf).F64(value));
  }
}

void WorksheetWriter::Text(std::uint16_t column, std::uint16_t xf, std::uint32_t sharedString) {
  cellRecords_.Record(record::kLabelSst, CellHeader(column, xf).U32(sharedString));
}

void WorksheetWriter::Boolean(std::uint16_t column, std::uint16_t xf, bool value) {
  cellRecords_.Record(record::kBoolErr, CellHeader(column, xf).U8(value ? 1 : 0).U8(0));
}

void WorksheetWriter::Blank(std::uint16_t column, std::uint16_t xf) {
  cellRecords_.Record(record::kBlank, CellHeader(column, xf));
}

void WorksheetWriter::Error(std::uint16_t column, std::uint16_t xf,
                            automation::ErrorCode excelCode) {
  const auto code = static_cast<std::uint8_t>(excelCode.scode - kFirstExcelError);
  const auto formula = std::ranges::find(kErrorFormulas, code, &ErrorFormula::code);
  // The value: an error (2) and its code, marked as no double (0xFFFF).
  cellRecords_.Record(record::kFormula, CellHeader(column, xf)
                                            .U16(2)
                                            .U8(code)
                                            .U8(0)
                                            .U16(0)
                                            .U16(0xFFFF)
                                            .U16(kFormulaCalculateOnLoad)
                                            .U32(0)
                                            .U16(static_cast<std::uint16_t>(formula->tokens.size()))
                                            .Raw(formula->tokens));
}

void WorksheetWriter::EndBlock() {
  stream_.Append(rowRecords_);
  stream_.Append(cellRecords_);
  rowRecords_ = BiffStream();
  cellRecords_ = BiffStream();
}

void WorksheetWriter::Finish() {
  EndBlock();
  stream_.Record(record::kWindow2, kWindow2Body);
  stream_.Record(record::kEof, std::string_view());
}

}  // namespace tavlon::xls
