#include "spreadsheet/xlsxout/XlsxBookWriter.h"

#include "spreadsheet/xlsxout/XlsxText.h"

namespace tavlon::xlsxout {
namespace {

constexpr const char* kXmlDeclaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

constexpr const char* kContentTypes =
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" "
    "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/xl/workbook.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
    "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
    "<Override PartName=\"/xl/styles.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
    "</Types>";

constexpr const char* kPackageRelationships =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"xl/workbook.xml\"/></Relationships>";

constexpr const char* kWorkbookRelationships =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
    "Target=\"worksheets/sheet1.xml\"/>"
    "<Relationship Id=\"rId2\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
    "Target=\"styles.xml\"/></Relationships>";

std::string WorkbookPart(const std::string& sheetName) {
  std::string part = kXmlDeclaration;
  part +=
      "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
      "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
      "<sheets><sheet name=\"";
  AppendXmlText(part, sheetName);
  part += "\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
  return part;
}

void WritePart(ZipStreamWriter& zip, const std::string& name, const std::string& text) {
  zip.Begin(name);
  zip.Write(text);
}

}  // namespace

XlsxBookWriter::XlsxBookWriter(const ZipStreamWriter::Sink& sink, const std::string& sheetName,
                               std::optional<std::int32_t> lastRow, std::int32_t lastColumn)
    : zip_(sink) {
  WritePart(zip_, "[Content_Types].xml", kXmlDeclaration + std::string(kContentTypes));
  WritePart(zip_, "_rels/.rels", kXmlDeclaration + std::string(kPackageRelationships));
  WritePart(zip_, "xl/workbook.xml", WorkbookPart(sheetName));
  WritePart(zip_, "xl/_rels/workbook.xml.rels",
            kXmlDeclaration + std::string(kWorkbookRelationships));
  zip_.Begin("xl/worksheets/sheet1.xml");
  sheet_.emplace(zip_, lastRow, lastColumn);
}

void XlsxBookWriter::Finish() {
  sheet_->Finish();
  WritePart(zip_, "xl/styles.xml", styles_.Part());
  zip_.Finish();
}

}  // namespace tavlon::xlsxout
