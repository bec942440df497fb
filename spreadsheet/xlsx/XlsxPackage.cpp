#include "spreadsheet/xlsx/XlsxPackage.h"

#include <cstring>
#include <fstream>
#include <vector>

#include <zlib.h>

#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>

#include "spreadsheet/xlsx/OfficeNeeded.h"
#include "spreadsheet/xlsx/ZipChecksums.h"

namespace tavlon::xlsx {
namespace {

// The first bytes of an OLE2 compound file, which is what Excel writes for an encrypted
// workbook whatever its name.
constexpr char kCompoundFileMagic[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";

}  // namespace

XlsxPackage::XlsxPackage(const std::filesystem::path& path) : path_(path) {
  char start[8] = {};
  std::ifstream(path, std::ios::binary).read(start, sizeof start);
  if (std::memcmp(start, kCompoundFileMagic, sizeof start) == 0) {
    throw OfficeNeeded("the file is an OLE2 compound file (an encrypted workbook)");
  }
  try {
    stream_ = std::make_unique<orcus::zip_archive_stream_fd>(path.c_str());
    archive_ = std::make_unique<orcus::zip_archive>(stream_.get());
    archive_->load();
  } catch (const orcus::zip_error& error) {
    throw OfficeNeeded(std::string("the file is no zip package (") + error.what() + ")");
  }
}

XlsxPackage::~XlsxPackage() = default;

std::optional<std::vector<unsigned char>> XlsxPackage::Part(std::string_view name) const {
  std::vector<unsigned char> buffer;
  try {
    if (!archive_->read_file_entry(name, buffer)) return std::nullopt;
  } catch (const orcus::zip_error& error) {
    // The archive has no such entry, or one that cannot be inflated.
    const std::string message = error.what();
    if (message.find("not found") != std::string::npos) return std::nullopt;
    throw OfficeNeeded("the part " + std::string(name) + " cannot be read (" + message + ")");
  }
  return buffer;
}

void XlsxPackage::CheckEveryPart() const {
  std::optional<std::map<std::string, ZipEntry>> entries = ReadZipEntries(path_);
  if (!entries) throw OfficeNeeded("the package's directory cannot be read");
  for (const auto& [name, entry] : *entries) {
    if (name.ends_with('/')) continue;  // a folder
    std::optional<std::vector<unsigned char>> bytes = Part(name);
    // The zip layer ends what it inflates with a null character, past the part's size.
    if (!bytes || bytes->size() < entry.size ||
        crc32(0, bytes->data(), static_cast<uInt>(entry.size)) != entry.crc32) {
      throw OfficeNeeded("the part " + name + " is damaged");
    }
  }
}

std::string ResolveTarget(std::string_view source, std::string_view target) {
  std::vector<std::string> segments;
  if (!target.starts_with('/')) {
    const std::size_t slash = source.rfind('/');
    std::string_view folder = slash == std::string_view::npos ? "" : source.substr(0, slash);
    while (!folder.empty()) {
      const std::size_t next = folder.find('/');
      segments.emplace_back(folder.substr(0, next));
      folder = next == std::string_view::npos ? "" : folder.substr(next + 1);
    }
  }
  while (!target.empty()) {
    const std::size_t next = target.find('/');
    const std::string_view segment = target.substr(0, next);
    target = next == std::string_view::npos ? "" : target.substr(next + 1);
    if (segment.empty() || segment == ".") continue;
    if (segment == "..") {
      if (!segments.empty()) segments.pop_back();
      continue;
    }
    segments.emplace_back(segment);
  }
  std::string part;
  for (const std::string& segment : segments) {
    if (!part.empty()) part += '/';
    part += segment;
  }
  return part;
}

std::string RelationshipsPart(std::string_view part) {
  const std::size_t slash = part.rfind('/');
  if (slash == std::string_view::npos) return "_rels/" + std::string(part) + ".rels";
  return std::string(part.substr(0, slash)) + "/_rels/" + std::string(part.substr(slash + 1)) +
         ".rels";
}

}  // namespace tavlon::xlsx
