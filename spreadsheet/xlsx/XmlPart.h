#pragma once

#include <string>
#include <string_view>
#include <vector>

// The XML parts of an .xlsx or OpenDocument package, read as a stream of elements with their
// attributes and text, through liborcus's SAX namespace parser.
namespace tavlon::xlsx {

// The namespaces the reader knows. Transitional is what Excel, openpyxl and the office
// write; the strict ones mark a workbook the reader leaves to the office.
namespace ns {
inline constexpr std::string_view kMain =
    "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
inline constexpr std::string_view kRelationships =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
inline constexpr std::string_view kPackageRelationships =
    "http://schemas.openxmlformats.org/package/2006/relationships";
inline constexpr std::string_view kStrictMain = "http://purl.oclc.org/ooxml/spreadsheetml/main";
inline constexpr std::string_view kStrictRelationships =
    "http://purl.oclc.org/ooxml/officeDocument/relationships";
}  // namespace ns

// One attribute of an element: its namespace ("" for none), local name and value, the
// value's entities already replaced.
struct XmlAttribute {
  std::string_view ns;
  std::string_view name;
  std::string value;
};

// What a part's reader is told, in document order. Views are valid during the call only.
class XmlElementHandler {
 public:
  virtual ~XmlElementHandler() = default;
  virtual void Start(std::string_view ns, std::string_view name,
                     const std::vector<XmlAttribute>& attributes) = 0;
  virtual void End(std::string_view ns, std::string_view name) = 0;
  // Text between tags, in one or more pieces.
  virtual void Text(std::string_view text) = 0;
};

// Reads the XML of the part `partName` through `handler`. Throws OfficeNeeded naming the
// part when the XML is malformed.
void ReadXmlPart(std::string_view partName, std::string_view xml, XmlElementHandler& handler);
inline void ReadXmlPart(std::string_view partName, const std::vector<unsigned char>& xml,
                        XmlElementHandler& handler) {
  ReadXmlPart(partName, std::string_view(reinterpret_cast<const char*>(xml.data()), xml.size()),
              handler);
}

// The value of the attribute `name` in no namespace, or nullptr.
const std::string* FindAttribute(const std::vector<XmlAttribute>& attributes,
                                 std::string_view name);
// The value of the attribute `name` in the namespace `ns`, or nullptr.
const std::string* FindAttribute(const std::vector<XmlAttribute>& attributes, std::string_view ns,
                                 std::string_view name);

}  // namespace tavlon::xlsx
