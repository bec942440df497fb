#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "spreadsheet/xlsx/XlsxFormatCodes.h"
#include "spreadsheet/xlsx/XmlPart.h"

// The cell styles of an .ods document and the number formats (data styles) they name, read
// from styles.xml and from content.xml's automatic styles, and the office's format code of
// each, built as the office builds it from the data style's elements.
namespace tavlon::ods {

// What a data style formats, which must agree with the value type of the cells that show it.
enum class DataFamily { kGeneral, kNumber, kPercentage, kCurrency, kDate, kTime, kBoolean, kText };

struct CellFormat {
  DataFamily family = DataFamily::kGeneral;
  xlsx::OfficeFormat format;
};

class OdsStyles {
 public:
  // The format of the cell style `name`: its data style's, or its parent's. The default
  // style ("Default") of a document that defines none is the general format. Throws
  // OfficeNeeded when the style or its data style does not exist, or the data style holds
  // what the office's code for it is not known here for.
  CellFormat FormatOf(const std::string& name) const;

 private:
  friend class StylesReader;
  struct CellStyle {
    std::string parent;
    std::string dataStyle;  // empty for none
  };
  std::map<std::string, CellStyle> cellStyles_;
  // The format of each data style, or why it cannot be known here.
  std::map<std::string, std::variant<CellFormat, std::string>> dataStyles_;
};

// Reads the cell styles and data styles of a part into `styles` (a later part's replace an
// earlier's of the same name); every other element is passed over. content.xml's reader
// hands it the elements of the automatic styles.
class StylesReader : public xlsx::XmlElementHandler {
 public:
  explicit StylesReader(OdsStyles& styles) : styles_(styles) {}

  void Start(std::string_view ns, std::string_view name,
             const std::vector<xlsx::XmlAttribute>& attributes) override;
  void End(std::string_view ns, std::string_view name) override;
  void Text(std::string_view text) override;

 private:
  // One element of the data style being read, with its attributes, and a text's characters.
  struct Part {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;  // number: attributes
    std::string text;
    bool foreign = false;  // an element other than the data style's own parts
  };

  OdsStyles& styles_;
  std::string dataStyleName_;  // empty outside a data style
  std::string dataStyleKind_;  // "number-style", "date-style"...
  std::string refusal_;        // why the data style being read cannot be translated
  std::vector<Part> parts_;
  int depth_ = 0;  // within the data style element
};

}  // namespace tavlon::ods
