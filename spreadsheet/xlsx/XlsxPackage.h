#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "spreadsheet/xlsx/ZipDirectory.h"

namespace tavlon::xlsx {

// The bytes of one part, inflated, owned. Their room is taken once, at the size the package
// declares, and filled once: a sheet's part can be far larger than the file.
class PartBytes {
 public:
  explicit PartBytes(std::size_t size)
      : bytes_(std::make_unique_for_overwrite<char[]>(size)), size_(size) {}

  char* data() { return bytes_.get(); }
  const char* data() const { return bytes_.get(); }
  std::size_t size() const { return size_; }
  std::string_view view() const { return {bytes_.get(), size_}; }
  // The parts are read as text throughout.
  operator std::string_view() const { return view(); }  // NOLINT(google-explicit-constructor)

 private:
  std::unique_ptr<char[]> bytes_;
  std::size_t size_;
};

// The zip package of an .xlsx or .xlsm file (or of an OpenDocument file), read into memory
// whole when it is opened, its parts inflated by name as they are asked for. Whatever the
// file holds, no part is read from outside it, and none takes more room than the reader's
// limits allow (ReaderLimits.h): a part is refused before its room is taken.
class XlsxPackage {
 public:
  // Reads the file at `path`. Throws OfficeNeeded when it is no zip package that can be read
  // here (see ReadZipDirectory): an encrypted workbook is an OLE2 compound file under the same
  // name, and a damaged one is the office's to report; and when it is larger than the reader
  // takes in whole.
  explicit XlsxPackage(const std::filesystem::path& path);

  // The package whose file holds `bytes` (a file read elsewhere, a fuzzer's input), copied
  // into a buffer of their size. Throws OfficeNeeded as the constructor does.
  static XlsxPackage FromBytes(std::string_view bytes);

  XlsxPackage(const XlsxPackage&) = delete;
  XlsxPackage& operator=(const XlsxPackage&) = delete;

  // The bytes of the part `name` (no leading "/"), or nullopt when the package has none.
  // Throws OfficeNeeded naming the part when it is compressed by a method other than store
  // and deflate, would inflate past the limits on a part's size or on how many times its
  // stored size it may inflate to (ReaderLimits.h), or is damaged: its stored bytes lie
  // outside the file, do not inflate to its declared size exactly, or fail its checksum.
  std::optional<PartBytes> Part(std::string_view name) const;

  // Inflates every part, one at a time and a piece at a time, and holds it against its
  // declared size and checksum. Throws OfficeNeeded as Part does, naming the first part that
  // is refused.
  void CheckEveryPart() const;

 private:
  // The file's bytes, in a buffer of exactly their size: a read past them is a read past the
  // buffer, which the sanitizers report.
  struct FileBytes {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
  };
  static FileBytes ReadFile(const std::filesystem::path& path);
  explicit XlsxPackage(FileBytes file);

  std::string_view Bytes() const { return {file_.bytes.get(), file_.size}; }

  // Where `entry`'s stored bytes are, once its method and sizes are within the limits.
  std::string_view CheckedStoredBytes(const ZipEntry& entry) const;

  FileBytes file_;
  std::vector<ZipEntry> entries_;  // names are views into the file's bytes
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
