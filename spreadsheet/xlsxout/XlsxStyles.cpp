#include "spreadsheet/xlsxout/XlsxStyles.h"

#include "spreadsheet/xlsxout/XlsxText.h"

namespace tavlon::xlsxout {
namespace {

// The first id of a file's own codes: Excel keeps the ids below for its built-in formats.
constexpr std::int32_t kFirstCustomId = 164;

}  // namespace

XlsxStyles::XlsxStyles() { CellFormat(ExcelNumberFormat{0, {}}, false); }

std::int32_t XlsxStyles::NumFmtId(const ExcelNumberFormat& format) {
  if (format.builtInId >= 0) return format.builtInId;
  auto [found, added] = idOfCode_.try_emplace(
      format.code, kFirstCustomId + static_cast<std::int32_t>(customCodes_.size()));
  if (added) customCodes_.emplace_back(found->second, format.code);
  return found->second;
}

std::uint32_t XlsxStyles::CellFormat(const ExcelNumberFormat& format, bool wrapped) {
  const std::int32_t id = NumFmtId(format);
  auto [found, added] =
      indexOfXf_.try_emplace({id, wrapped}, static_cast<std::uint32_t>(cellXfs_.size()));
  if (added) cellXfs_.push_back({id, wrapped});
  return found->second;
}

std::string XlsxStyles::Part() const {
  std::string part =
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
      "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
  if (!customCodes_.empty()) {
    part += "<numFmts count=\"" + std::to_string(customCodes_.size()) + "\">";
    for (const auto& [id, code] : customCodes_) {
      part += "<numFmt numFmtId=\"" + std::to_string(id) + "\" formatCode=\"";
      AppendXmlText(part, code);
      part += "\"/>";
    }
    part += "</numFmts>";
  }
  part +=
      "<fonts count=\"1\"><font><sz val=\"10\"/><name val=\"Arial\"/><family val=\"2\"/></font>"
      "</fonts>"
      "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
      "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
      "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
      "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"
      "</cellStyleXfs>";
  part += "<cellXfs count=\"" + std::to_string(cellXfs_.size()) + "\">";
  for (const CellXf& xf : cellXfs_) {
    part += "<xf numFmtId=\"" + std::to_string(xf.numFmtId) +
            "\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"";
    if (xf.numFmtId != 0) part += " applyNumberFormat=\"1\"";
    if (xf.wrapped) {
      part += " applyAlignment=\"1\"><alignment wrapText=\"1\"/></xf>";
    } else {
      part += "/>";
    }
  }
  part +=
      "</cellXfs>"
      "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/>"
      "</cellStyles>"
      "</styleSheet>";
  return part;
}

}  // namespace tavlon::xlsxout
