// The zip and XML layer under the .xlsx and .ods readers, on any bytes: an input that starts
// as a zip package does ("PK") is read as one, its directory, every part inflated and checked,
// and each part read as XML; any other input is read as one XML part.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "spreadsheet/xlsx/OfficeNeeded.h"
#include "spreadsheet/xlsx/XlsxPackage.h"
#include "spreadsheet/xlsx/XmlPart.h"
#include "spreadsheet/xlsx/ZipDirectory.h"

namespace {

using tavlon::xlsx::XmlAttribute;

volatile std::size_t sink = 0;

// Takes in everything the reader hands, so that no view it gives goes unread.
class TouchingHandler : public tavlon::xlsx::XmlElementHandler {
 public:
  void Start(std::string_view ns, std::string_view name,
             const std::vector<XmlAttribute>& attributes) override {
    sink = sink + ns.size() + name.size();
    for (const XmlAttribute& attribute : attributes) {
      sink = sink + attribute.ns.size() + attribute.name.size() + Sum(attribute.value);
    }
    sink = sink + tavlon::xlsx::FindAttribute(attributes, "r").value_or("").size();
  }
  void End(std::string_view ns, std::string_view name) override {
    sink = sink + ns.size() + name.size();
  }
  void Text(std::string_view text) override { sink = sink + Sum(text); }

 private:
  static std::size_t Sum(std::string_view text) {
    std::size_t sum = 0;
    for (const char c : text) sum += static_cast<unsigned char>(c);
    return sum;
  }
};

void ReadPackage(std::string_view bytes) {
  const auto package = tavlon::xlsx::XlsxPackage::FromBytes(bytes);
  package.CheckEveryPart();
  for (const tavlon::xlsx::ZipEntry& entry : tavlon::xlsx::ReadZipDirectory(bytes)) {
    const std::optional<tavlon::xlsx::PartBytes> part = package.Part(entry.name);
    if (!part) continue;
    TouchingHandler handler;
    try {
      tavlon::xlsx::ReadXmlPart(entry.name, part->view(), handler);
    } catch (const tavlon::xlsx::OfficeNeeded&) {
      // Not well-formed, or past a limit: refused, the next part is read all the same.
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  try {
    if (bytes.starts_with("PK")) {
      ReadPackage(bytes);
    } else {
      TouchingHandler handler;
      tavlon::xlsx::ReadXmlPart("fuzzed.xml", bytes, handler);
    }
  } catch (const tavlon::xlsx::OfficeNeeded&) {
    // A package or part refused, naming why: not a fault.
  }
  return 0;
}
