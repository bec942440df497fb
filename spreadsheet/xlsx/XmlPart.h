#pragma once

#include <optional>
#include <string_view>
#include <vector>

// The XML parts of an .xlsx or OpenDocument package, read as a stream of elements with their
// attributes and text by a small non-validating reader of this process: namespaces resolved,
// references replaced, and nothing ever read outside the part's bytes.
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
// The namespace the prefix "xml" is bound to in every document.
inline constexpr std::string_view kXml = "http://www.w3.org/XML/1998/namespace";
}  // namespace ns

// One attribute of an element: its namespace ("" for none), local name and value, the
// value's references replaced. Each is a view into the part where it stands there as it
// reads, else into the reader's own copy; either is valid during the handler's call only.
struct XmlAttribute {
  std::string_view ns;
  std::string_view name;
  std::string_view value;
};

// What a part's reader is told, in document order. Views are valid during the call only.
// The namespace declarations of an element are not among its attributes.
class XmlElementHandler {
 public:
  virtual ~XmlElementHandler() = default;
  virtual void Start(std::string_view ns, std::string_view name,
                     const std::vector<XmlAttribute>& attributes) = 0;
  virtual void End(std::string_view ns, std::string_view name) = 0;
  // Text between tags, a CDATA section's among it, in one or more pieces; line ends read as
  // "\n".
  virtual void Text(std::string_view text) = 0;
};

// Reads the XML of the part `partName` (`xml`, its bytes, UTF-8) through `handler`. Comments,
// processing instructions and the XML declaration are passed over. Throws OfficeNeeded
// naming the part when the XML is not well-formed, declares a document type (so no entity
// is ever declared, let alone expanded or fetched), or nests its elements deeper than the
// reader takes in; whatever `handler` throws goes through.
void ReadXmlPart(std::string_view partName, std::string_view xml, XmlElementHandler& handler);

// The value of the attribute `name` in no namespace, or nullopt.
std::optional<std::string_view> FindAttribute(const std::vector<XmlAttribute>& attributes,
                                              std::string_view name);
// The value of the attribute `name` in the namespace `ns`, or nullopt.
std::optional<std::string_view> FindAttribute(const std::vector<XmlAttribute>& attributes,
                                              std::string_view ns, std::string_view name);

}  // namespace tavlon::xlsx
