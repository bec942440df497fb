#include "spreadsheet/xlsx/XmlPart.h"

#include <orcus/exception.hpp>
#include <orcus/parser_base.hpp>
#include <orcus/sax_ns_parser.hpp>
#include <orcus/xml_namespace.hpp>

#include "spreadsheet/xlsx/OfficeNeeded.h"

namespace tavlon::xlsx {
namespace {

std::string_view NamespaceOf(orcus::xmlns_id_t id) {
  return id == orcus::XMLNS_UNKNOWN_ID ? std::string_view() : std::string_view(id);
}

// Gathers each element's attributes, which the parser reports before the element itself.
class Adapter {
 public:
  explicit Adapter(XmlElementHandler& handler) : handler_(handler) {}

  void doctype(const orcus::sax::doctype_declaration&) {}
  void start_declaration(std::string_view) {}
  void end_declaration(std::string_view) {}
  void attribute(std::string_view, std::string_view) {}

  void attribute(const orcus::sax_ns_parser_attribute& attribute) {
    attributes_.push_back(
        {NamespaceOf(attribute.ns), attribute.name, std::string(attribute.value)});
  }

  void start_element(const orcus::sax_ns_parser_element& element) {
    handler_.Start(NamespaceOf(element.ns), element.name, attributes_);
    attributes_.clear();
  }

  void end_element(const orcus::sax_ns_parser_element& element) {
    handler_.End(NamespaceOf(element.ns), element.name);
  }

  void characters(std::string_view text, bool) { handler_.Text(text); }

 private:
  XmlElementHandler& handler_;
  std::vector<XmlAttribute> attributes_;
};

}  // namespace

void ReadXmlPart(std::string_view partName, std::string_view xml, XmlElementHandler& handler) {
  orcus::xmlns_repository repository;
  orcus::xmlns_context context = repository.create_context();
  Adapter adapter(handler);
  orcus::sax_ns_parser<Adapter> parser(xml.data(), xml.size(), context, adapter);
  try {
    parser.parse();
  } catch (const orcus::parse_error& error) {
    throw OfficeNeeded("the part " + std::string(partName) + " is not well-formed XML (" +
                       error.what() + ")");
  } catch (const orcus::general_error& error) {
    throw OfficeNeeded("the part " + std::string(partName) + " cannot be read (" + error.what() +
                       ")");
  }
}

const std::string* FindAttribute(const std::vector<XmlAttribute>& attributes,
                                 std::string_view name) {
  return FindAttribute(attributes, {}, name);
}

const std::string* FindAttribute(const std::vector<XmlAttribute>& attributes, std::string_view ns,
                                 std::string_view name) {
  for (const XmlAttribute& attribute : attributes) {
    if (attribute.ns == ns && attribute.name == name) return &attribute.value;
  }
  return nullptr;
}

}  // namespace tavlon::xlsx
