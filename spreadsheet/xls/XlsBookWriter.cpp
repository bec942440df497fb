#include "spreadsheet/xls/XlsBookWriter.h"

#include <algorithm>
#include <string_view>

#include "spreadsheet/xls/BiffRecords.h"

namespace tavlon::xls {
namespace {

using namespace std::string_view_literals;

constexpr std::uint16_t kFirstFormatId = 164;
constexpr std::uint16_t kCodePageUtf16 = 1200;
constexpr std::uint16_t kFirstCellXf = 21;  // after the 16 style XFs, XF 15 and 5 more styles

// BIFF8, the workbook globals, as the office's Excel 97 export stamps it.
constexpr std::string_view kGlobalsBof =
    "\x00\x06\x05\x00\xbb\x0d\xcc\x07\x00\x00\x00\x00\x06\x00\x00\x00"sv;
// The office's window: its position and size, the first sheet shown and selected.
constexpr std::string_view kWindow1Body =
    "\x00\x00\x00\x00\x00\x40\x00\x20\x38\x00\x00\x00\x00\x00\x01\x00\x58\x02"sv;

// An XF record: its font, number format, kind (a style, or a cell of the Normal style),
// alignment and the attributes that a cell XF sets apart from its style.
std::string Xf(std::uint16_t font, std::uint16_t format, bool style, bool wrapped,
               std::uint8_t usedAttributes) {
  constexpr std::uint16_t kStyleFlags = 0xFFF5;  // locked, a style, no parent
  constexpr std::uint16_t kCellFlags = 0x0001;   // locked, of style XF 0
  constexpr std::uint8_t kBottomAligned = 0x20;
  constexpr std::uint8_t kWrapped = 0x08;
  RecordBody body;
  body.U16(font)
      .U16(format)
      .U16(style ? kStyleFlags : kCellFlags)
      .U8(kBottomAligned | (wrapped ? kWrapped : 0))
      .U8(0)
      .U8(0)
      .U8(usedAttributes)
      .U32(0)  // no borders
      .U32(0)
      .U32(0x20C00000);  // the pattern's colours: the system's window colours
  return body.Bytes();
}

void WriteStyleXfs(BiffStream& stream) {
  // The Normal style, then 14 styles of the outline levels, as Excel expects them.
  constexpr std::uint8_t kAllButFormat = 0xF4;
  stream.Record(record::kXf, Xf(0, kFirstFormatId, true, false, 0));
  for (int font : {1, 1, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}) {
    stream.Record(record::kXf, Xf(static_cast<std::uint16_t>(font), 0, true, false, kAllButFormat));
  }
  // XF 15, the cells' default: the general format.
  stream.Record(record::kXf, Xf(0, kFirstFormatId, false, false, 0));
  // The built-in Comma, Currency, Percent, Comma [0] and Currency [0] styles, by their
  // built-in formats.
  constexpr std::uint8_t kAllButFormatAndFont = 0xF0;
  for (int format : {43, 41, 44, 42, 9}) {
    stream.Record(record::kXf,
                  Xf(1, static_cast<std::uint16_t>(format), true, false, kAllButFormatAndFont));
  }
}

void WriteStyles(BiffStream& stream) {
  // Each: its style XF (0x8000: a built-in style), the built-in style's id, no level.
  constexpr std::pair<std::uint16_t, std::uint8_t> kStyles[] = {{0, 0},  {16, 3}, {17, 6},
                                                                {18, 4}, {19, 7}, {20, 5}};
  for (auto [xf, id] : kStyles) {
    stream.Record(record::kStyle, RecordBody().U16(0x8000 | xf).U8(id).U8(0xFF));
  }
}

}  // namespace

XlsBookWriter::XlsBookWriter(std::vector<std::string> excelCodes)
    : excelCodes_(std::move(excelCodes)) {}

std::uint16_t XlsBookWriter::CellXf(std::size_t format, bool wrapped) {
  constexpr std::uint16_t kDefaultCellXf = 15;
  if (format == 0 && !wrapped) return kDefaultCellXf;
  auto [entry, added] = cellXfs_.try_emplace(
      {format, wrapped}, static_cast<std::uint16_t>(kFirstCellXf + cellXfs_.size()));
  return entry->second;
}

std::string XlsBookWriter::Stream(const std::string& sheetName, const BiffStream& worksheet) const {
  BiffStream stream;
  stream.Record(record::kBof, kGlobalsBof);
  stream.Record(record::kCodePage, RecordBody().U16(kCodePageUtf16));
  stream.Record(record::kWindow1, kWindow1Body);
  stream.Record(record::kDateMode, RecordBody().U16(0));  // dates count from 1900
  // Four fonts: Arial 10 pt, normal weight, the automatic colour. (Font 4 does not exist.)
  RecordBody font;
  font.U16(200).U16(0).U16(0x7FFF).U16(400).U16(0).U8(0).U8(0).U8(0).U8(0);
  font.U8(5).U8(0).Raw("Arial");
  for (int i = 0; i < 4; ++i) stream.Record(record::kFont, font);
  for (std::size_t i = 0; i < excelCodes_.size(); ++i) {
    RecordBody format;
    format.U16(static_cast<std::uint16_t>(kFirstFormatId + i));
    AppendString(format, EncodeText(excelCodes_[i]));
    stream.Record(record::kFormat, format);
  }
  WriteStyleXfs(stream);
  std::vector<std::pair<std::uint16_t, std::pair<std::size_t, bool>>> cellXfs;
  for (const auto& [key, index] : cellXfs_) cellXfs.push_back({index, key});
  std::ranges::sort(cellXfs);
  constexpr std::uint8_t kFormatUsed = 0x04;
  constexpr std::uint8_t kAlignmentUsed = 0x10;
  for (const auto& [index, key] : cellXfs) {
    const auto [format, wrapped] = key;
    stream.Record(record::kXf, Xf(0, static_cast<std::uint16_t>(kFirstFormatId + format), false,
                                  wrapped, kFormatUsed | (wrapped ? kAlignmentUsed : 0)));
  }
  WriteStyles(stream);
  // The sheet's BOUNDSHEET: where its BOF is (patched below), visible, a worksheet, its name.
  const std::size_t boundSheet = stream.Size();
  const BiffText name = EncodeText(sheetName);
  stream.Record(record::kBoundSheet, RecordBody()
                                         .U32(0)
                                         .U8(0)
                                         .U8(0)
                                         .U8(static_cast<std::uint8_t>(name.count))
                                         .U8(name.wide ? 1 : 0)
                                         .Raw(name.chars));
  strings_.Write(stream);
  stream.Record(record::kEof, std::string_view());
  stream.PatchU32(boundSheet + 4, static_cast<std::uint32_t>(stream.Size()));
  stream.Append(worksheet);
  return stream.Bytes();
}

}  // namespace tavlon::xls
