#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orcus {
class zip_archive;
class zip_archive_stream_fd;
}  // namespace orcus

namespace tavlon::xlsx {

// The zip package of an .xlsx or .xlsm file (or of an OpenDocument file), its parts inflated from
// the file by name as they are asked for (the file's bytes are not held beside a large sheet's).
// Throws OfficeNeeded when the file is no zip package: an encrypted workbook is an OLE2 compound
// file under the same name, and a damaged one is the office's to report.
class XlsxPackage {
 public:
  explicit XlsxPackage(const std::filesystem::path& path);
  ~XlsxPackage();
  XlsxPackage(const XlsxPackage&) = delete;
  XlsxPackage& operator=(const XlsxPackage&) = delete;

  // The bytes of the part `name` (no leading "/"), or nullopt when the package has none.
  // A sheet's part can be far larger than the file: the bytes are handed over as inflated,
  // never copied.
  std::optional<std::vector<unsigned char>> Part(std::string_view name) const;

  // Inflates every part and holds it against the checksum the package gives it. Throws
  // OfficeNeeded naming the first part that is damaged, or when the package's directory
  // cannot be read.
  void CheckEveryPart() const;

 private:
  std::filesystem::path path_;
  std::unique_ptr<orcus::zip_archive_stream_fd> stream_;
  std::unique_ptr<orcus::zip_archive> archive_;
};

// The part a relationship's `target` names, from the part `source` that holds it: a target
// starting with "/" is from the package's root, any other from the source's folder, with
// "." and ".." resolved ("worksheets/sheet1.xml" from "xl/workbook.xml" is
// "xl/worksheets/sheet1.xml").
std::string ResolveTarget(std::string_view source, std::string_view target);

// The part holding the relationships of `part` ("xl/workbook.xml" has
// "xl/_rels/workbook.xml.rels").
std::string RelationshipsPart(std::string_view part);

}  // namespace tavlon::xlsx
