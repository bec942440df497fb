#include "spreadsheet/xlsxout/XlsxWorksheetWriter.h"

#include "spreadsheet/model/ColumnLetters.h"
#include "spreadsheet/xlsxout/XlsxText.h"

namespace tavlon::xlsxout {
namespace {

constexpr std::size_t kFlushBytes = 64 * 1024;
// The office's default row height for its default font, in points: what the office's own
// .xlsx files declare.
constexpr const char* kDefaultRowHeight = "12.8";

}  // namespace

XlsxWorksheetWriter::XlsxWorksheetWriter(ZipStreamWriter& zip, std::optional<std::int32_t> lastRow,
                                         std::int32_t lastColumn)
    : zip_(zip) {
  xml_ =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
      "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
      "<dimension ref=\"A1";
  if (lastRow && (*lastRow > 0 || lastColumn > 0)) {
    xml_ += ":";
    spreadsheet::AppendColumnLetters(xml_, lastColumn + 1);
    xml_ += std::to_string(*lastRow + 1);
  }
  xml_ += "\"/><sheetFormatPr defaultRowHeight=\"";
  xml_ += kDefaultRowHeight;
  xml_ += "\"/><sheetData>";
}

void XlsxWorksheetWriter::Flush(bool always) {
  if (!always && xml_.size() < kFlushBytes) return;
  zip_.Write(xml_);
  xml_.clear();
}

void XlsxWorksheetWriter::Row(std::int32_t row, std::optional<double> height) {
  if (row_ >= 0) xml_ += "</row>";
  Flush(false);
  row_ = row;
  xml_ += "<row r=\"" + std::to_string(row + 1) + "\"";
  if (height) {
    xml_ += " ht=\"";
    AppendNumber(xml_, *height);
    xml_ += "\" customHeight=\"1\"";
  }
  xml_ += ">";
}

void XlsxWorksheetWriter::Open(std::int32_t column, std::uint32_t xf, std::string_view type) {
  xml_ += "<c r=\"";
  spreadsheet::AppendColumnLetters(xml_, column + 1);
  xml_ += std::to_string(row_ + 1);
  xml_ += "\"";
  if (xf != 0) xml_ += " s=\"" + std::to_string(xf) + "\"";
  if (!type.empty()) {
    xml_ += " t=\"";
    xml_ += type;
    xml_ += "\"";
  }
}

void XlsxWorksheetWriter::Number(std::int32_t column, std::uint32_t xf, double value) {
  Open(column, xf, {});
  xml_ += "><v>";
  AppendNumber(xml_, value);
  xml_ += "</v></c>";
}

void XlsxWorksheetWriter::Text(std::int32_t column, std::uint32_t xf, std::string_view text) {
  Open(column, xf, "inlineStr");
  // xml:space keeps the spaces that start or end the text.
  xml_ += "><is><t xml:space=\"preserve\">";
  AppendXmlText(xml_, text);
  xml_ += "</t></is></c>";
  Flush(false);
}

void XlsxWorksheetWriter::Boolean(std::int32_t column, std::uint32_t xf, bool value) {
  Open(column, xf, "b");
  xml_ += value ? "><v>1</v></c>" : "><v>0</v></c>";
}

void XlsxWorksheetWriter::Error(std::int32_t column, std::uint32_t xf, std::string_view name) {
  Open(column, xf, "e");
  xml_ += "><v>";
  AppendXmlText(xml_, name);
  xml_ += "</v></c>";
}

void XlsxWorksheetWriter::Blank(std::int32_t column, std::uint32_t xf) {
  Open(column, xf, {});
  xml_ += "/>";
}

void XlsxWorksheetWriter::Finish() {
  if (row_ >= 0) xml_ += "</row>";
  xml_ +=
      "</sheetData><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" "
      "header=\"0.3\" footer=\"0.3\"/></worksheet>";
  Flush(true);
}

}  // namespace tavlon::xlsxout
